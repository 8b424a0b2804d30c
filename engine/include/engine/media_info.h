#pragma once
// What a picture or sound file holds, read from its headers without
// decoding it: the headless backend sizes pictures and times sounds with
// it, and the silent mixer times sounds on a machine without a device.
//
// Every reader comes in two forms: one takes a file's full path, the other
// (ending in "Of") the file's bytes in memory. Both give the same answer for
// the same bytes. A file that is missing, truncated or corrupt gives nothing:
// no reader ever reads past the end of the bytes it has, hangs or throws.
// Nothing is printed here; a caller that gets nothing tells the player's
// console what it could not use.

#include <optional>
#include <string>
#include <string_view>

#include "engine/geometry.h"

namespace eng {

// The longest side, in pixels, of a picture the game accepts. Larger ones
// are refused before anything is decoded.
inline constexpr int kMaxImageSide = 8192;
// Whether a picture of this many pixels is over kMaxImageSide on a side.
inline bool overImageLimit(const Size& pixels) {
  return pixels.width > kMaxImageSide || pixels.height > kMaxImageSide;
}
// The one console line that refuses such a picture (it is drawn as a
// placeholder).
// limit is the most a side may have (kMaxImageSide, or less where the
// renderer's textures are smaller).
std::string tooLargeLine(const std::string& path, const Size& claimed, int limit = kMaxImageSide);

// What a picture's header claims.
struct ImageHeader {
  // The pixel size the header gives, or nothing for a file that is not a
  // readable PNG or JPEG. It is set for a picture that is too large as well.
  std::optional<Size> size;
  // The size is over kMaxImageSide on at least one side.
  bool tooLarge = false;
  // No pixel can be see-through: a JPEG, or a PNG without an alpha channel
  // and without a transparent colour (a tRNS chunk before its first IDAT).
  // False whenever the header cannot tell.
  bool opaque = false;
};

// The header of a PNG (its IHDR chunk) or of a baseline or progressive JPEG
// (its first frame header, found by skipping the segments before it by their
// lengths). A JPEG whose frame header lies past the first 2 MiB gives
// nothing.
ImageHeader readImageHeader(const std::string& fullPath);
ImageHeader readImageHeaderOf(std::string_view bytes);

// Whether the bytes hold a PNG whole: its signature, then chunks, each of
// them within the bytes by its length, up to an IEND chunk. (A decoder
// handed less would say so on stderr by itself.)
bool pngWhole(std::string_view bytes);

// The pixel size of a PNG or JPEG picture; nothing for an unreadable one and
// for one that is too large (readImageHeader tells these apart).
std::optional<Size> imageFileSize(const std::string& fullPath);
std::optional<Size> imageSizeOf(std::string_view bytes);

// As imageFileSize, for PNG files alone.
std::optional<Size> pngSize(const std::string& fullPath);
std::optional<Size> pngSizeOf(std::string_view bytes);

// The length of one play of a WAV (PCM or any format whose "fmt " chunk
// gives a byte rate), MPEG layer III or Ogg Vorbis file, in ms. An MP3's
// encoder delay and padding, when its LAME tag gives them, are not counted;
// an Ogg Vorbis file's length is the sample position of its last page, as
// its decoders give it. Files over 256 MiB give nothing.
std::optional<double> soundLengthMs(const std::string& fullPath);
std::optional<double> soundLengthMsOf(std::string_view bytes);

// Whether a WAV, MP3 or Ogg file was cut off: its data chunk, its last MPEG
// frame, or its last Ogg page is longer than what the file holds. Decoders play such a file as
// far as it goes.
bool soundCutOff(const std::string& fullPath);
bool soundCutOffOf(std::string_view bytes);

// What soundLengthMs and soundCutOff say of a file, from one reading of it.
struct SoundFileCheck {
  std::optional<double> lengthMs;
  bool cutOff = false;
};
SoundFileCheck checkSoundFile(const std::string& fullPath);

}  // namespace eng
