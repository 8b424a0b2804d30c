#pragma once
// Writes pictures as PNG files, for the photos the game takes: 8-bit RGB,
// each row filtered as suits it best (none, left or up), compressed with
// deflate's fixed codes and runs of a repeated byte. The game's pictures
// are flat colours with soft edges, which this shrinks several times over;
// it needs no library, so the desktop and the browser write the same file.

#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {

// The bytes of a PNG file of a width x height picture; rgb holds 3 bytes a
// pixel, row after row, each row stride bytes from the one before.
std::string encodePng(int width, int height, const std::uint8_t* rgb, std::size_t stride);

}  // namespace eng
