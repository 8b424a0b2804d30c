// Every media header reader on one input, in memory. Besides the crashes,
// hangs and bad reads that the sanitizers catch, an answer that breaks the
// readers' promises stops the run.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/media_info.h"

namespace {
void require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "media reader broke its promise: %s\n", what);
  std::abort();
}
bool within(const eng::Size& s, double limit) {
  return s.width >= 1 && s.height >= 1 && s.width <= limit && s.height <= limit;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const eng::ImageHeader header = eng::readImageHeaderOf(bytes);
  const auto image = eng::imageSizeOf(bytes);
  const auto png = eng::pngSizeOf(bytes);
  require(!header.tooLarge || header.size, "too large without a claimed size");
  require(!header.opaque || header.size, "opaque without a claimed size");
  if (header.size) {
    require(within(*header.size, 2147483647.0), "claimed size out of range");
    require(header.tooLarge == !within(*header.size, eng::kMaxImageSide), "too large flag disagrees with the size");
  }
  require(image.has_value() == (header.size && !header.tooLarge), "image size disagrees with the header");
  if (image) require(within(*image, eng::kMaxImageSide), "image size over the limit");
  if (png) require(image && png->width == image->width && png->height == image->height, "png size disagrees");
  // A whole PNG starts with the signature (and so is read as a PNG).
  if (eng::pngWhole(bytes)) require(bytes.substr(0, 4) == "\x89PNG", "whole PNG without its signature");

  if (const auto ms = eng::soundLengthMsOf(bytes)) require(std::isfinite(*ms) && *ms >= 0, "sound length not finite");
  return 0;
}
