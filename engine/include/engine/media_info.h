#pragma once
// What a picture or sound file holds, read from its headers without
// decoding it: the headless backend sizes pictures and times sounds with
// it, and the silent mixer times sounds on a machine without a device.

#include <optional>
#include <string>

#include "engine/geometry.h"

namespace eng {

// The pixel size from a PNG file's header.
std::optional<Size> pngSize(const std::string& fullPath);
// The length of one play of a WAV or MP3 file, in ms.
std::optional<double> soundLengthMs(const std::string& fullPath);

}  // namespace eng
