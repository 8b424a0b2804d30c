#include "engine/media_info.h"

#include <algorithm>
#include <cstdint>

#include "engine/in_file.h"

namespace eng {

namespace {
// Every number read from a file is taken as untrusted: positions are only
// moved on after checking, by subtraction from the size (which cannot wrap),
// that the bytes they step over are there.

constexpr size_t kImageHeaderWindow = size_t(2) << 20;
constexpr size_t kMaxSoundFileBytes = size_t(256) << 20;

// The start of a file, at most limit + 1 bytes (so that a caller sees when a
// file is over its limit); nothing when the file cannot be opened.
std::optional<std::string> readStart(const std::string& path, size_t limit) {
  InFile in(path);
  if (!in) return std::nullopt;
  return in.readUpTo(limit + 1);
}

uint8_t u8(std::string_view d, size_t p) { return static_cast<uint8_t>(d[p]); }
uint32_t be16(std::string_view d, size_t p) { return uint32_t(u8(d, p)) << 8 | u8(d, p + 1); }
uint32_t be32(std::string_view d, size_t p) { return be16(d, p) << 16 | be16(d, p + 2); }
uint32_t le16(std::string_view d, size_t p) { return uint32_t(u8(d, p + 1)) << 8 | u8(d, p); }
uint32_t le32(std::string_view d, size_t p) { return le16(d, p + 2) << 16 | le16(d, p); }
uint64_t le64(std::string_view d, size_t p) { return uint64_t(le32(d, p + 4)) << 32 | le32(d, p); }
// Whether d holds tag at p (p may lie anywhere, even past the end).
bool has(std::string_view d, size_t p, std::string_view tag) {
  return p <= d.size() && d.size() - p >= tag.size() && d.substr(p, tag.size()) == tag;
}

ImageHeader claimed(uint32_t width, uint32_t height) {
  ImageHeader h;
  h.size = Size{static_cast<double>(width), static_cast<double>(height)};
  h.tooLarge = overImageLimit(*h.size);
  return h;
}

std::optional<Size> usable(const ImageHeader& h) {
  if (h.tooLarge) return std::nullopt;
  return h.size;
}

constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

// Whether a PNG of a colour type without alpha (grey, truecolour or
// palette) has no transparent colour either: its chunks after IHDR, walked
// by their lengths, reach the first IDAT without a tRNS. A walk that runs
// out of bytes cannot tell.
bool pngWithoutTransparency(std::string_view d) {
  size_t pos = 8 + 8 + 13 + 4;  // signature, IHDR's length, name, data and CRC
  while (d.size() >= pos && d.size() - pos >= 8) {
    if (has(d, pos + 4, "IDAT")) return true;
    if (has(d, pos + 4, "tRNS")) return false;
    const uint32_t len = be32(d, pos);
    if (len > d.size() - pos - 8 || d.size() - pos - 8 - len < 4) return false;
    pos += 8 + size_t(len) + 4;
  }
  return false;
}

// Signature, then the IHDR chunk: its length (13), its name, width, height
// and five one-byte fields (bit depth, colour type, ...).
ImageHeader pngHeader(std::string_view d) {
  if (d.size() < 8 + 8 + 13 || !has(d, 0, kPngSignature) || be32(d, 8) != 13 || !has(d, 12, "IHDR")) return {};
  const uint32_t w = be32(d, 16), h = be32(d, 20);
  // PNG sizes are at most 2^31 - 1.
  if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return {};
  ImageHeader header = claimed(w, h);
  const uint8_t colourType = u8(d, 25);  // 4 and 6 carry alpha
  header.opaque = (colourType == 0 || colourType == 2 || colourType == 3) && pngWithoutTransparency(d);
  return header;
}

bool isJpegFrameHeader(uint8_t marker) {
  // SOF0..SOF15 but DHT (C4), JPG (C8) and DAC (CC).
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the marker segments from the start of image to the first frame
// header. A scan, the end of the image or anything that is not a marker
// before it means the file is unreadable.
ImageHeader jpegHeader(std::string_view d) {
  d = d.substr(0, std::min(d.size(), kImageHeaderWindow));
  if (d.size() < 2 || u8(d, 0) != 0xFF || u8(d, 1) != 0xD8) return {};
  size_t pos = 2;
  while (true) {
    if (pos >= d.size() || u8(d, pos) != 0xFF) return {};
    while (pos < d.size() && u8(d, pos) == 0xFF) ++pos;  // fill bytes
    if (pos >= d.size()) return {};
    const uint8_t marker = u8(d, pos++);
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length follows
    if (marker == 0x00 || marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return {};
    if (d.size() - pos < 2) return {};
    const uint32_t len = be16(d, pos);  // counts its own two bytes
    if (len < 2 || len > d.size() - pos) return {};
    if (isJpegFrameHeader(marker)) {
      // Precision, height, width, component count, then three bytes a component.
      if (len < 8) return {};
      const uint32_t h = be16(d, pos + 3), w = be16(d, pos + 5), components = u8(d, pos + 7);
      if (w == 0 || h == 0 || components == 0 || len < 8 + 3 * components) return {};
      ImageHeader header = claimed(w, h);
      header.opaque = true;  // JPEG has no alpha
      return header;
    }
    pos += len;
  }
}

// RIFF chunks, each an id, a 32-bit length and the body, padded to an even
// length. The "fmt " chunk gives the byte rate, the "data" chunk the bytes.
std::optional<double> wavLength(std::string_view d) {
  uint32_t byteRate = 0;
  size_t pos = 12;
  while (d.size() - pos >= 8) {
    const uint64_t len = le32(d, pos + 4);
    const size_t body = pos + 8;
    if (len > d.size() - body) return std::nullopt;  // a chunk longer than the file
    if (has(d, pos, "fmt ")) {
      if (len < 16) return std::nullopt;
      const uint32_t channels = le16(d, body + 2), sampleRate = le32(d, body + 4);
      byteRate = le32(d, body + 8);
      if (channels == 0 || sampleRate == 0 || byteRate == 0) return std::nullopt;
    } else if (has(d, pos, "data")) {
      if (byteRate == 0) return std::nullopt;
      return 1000.0 * static_cast<double>(len) / byteRate;
    }
    const uint64_t step = len + (len & 1);
    if (step >= d.size() - body) break;  // the last chunk (its pad byte may be missing)
    pos = body + static_cast<size_t>(step);
  }
  return std::nullopt;
}

struct MpegFrame {
  int version = 0;  // 3 = MPEG1, 2 = MPEG2, 0 = MPEG2.5
  int rateIndex = 0;
  int sampleRate = 0;
  int samples = 0;    // per frame
  size_t length = 0;  // in bytes, header included
  bool mono = false;
  bool crc = false;
  bool sameStream(const MpegFrame& o) const { return version == o.version && rateIndex == o.rateIndex; }
};

// The MPEG layer III frame whose header starts at pos, if one does; the
// header alone is read.
std::optional<MpegFrame> mpegFrameAt(std::string_view d, size_t pos) {
  if (pos > d.size() || d.size() - pos < 4) return std::nullopt;
  const uint8_t b1 = u8(d, pos + 1), b2 = u8(d, pos + 2), b3 = u8(d, pos + 3);
  if (u8(d, pos) != 0xFF || (b1 & 0xE0) != 0xE0) return std::nullopt;
  MpegFrame f;
  f.version = (b1 >> 3) & 3;
  const int layer = (b1 >> 1) & 3;  // 1 = layer III
  const int bitrateIndex = b2 >> 4;
  f.rateIndex = (b2 >> 2) & 3;
  const int emphasis = b3 & 3;
  // Reserved values, free format (bitrate index 0) and the other layers.
  if (f.version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || f.rateIndex == 3 || emphasis == 2)
    return std::nullopt;
  static const int kBitrates[2][16] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
                                       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};
  static const int kRates[3] = {44100, 48000, 32000};
  const bool mpeg1 = f.version == 3;
  f.sampleRate = kRates[f.rateIndex] >> (mpeg1 ? 0 : f.version == 2 ? 1 : 2);
  f.samples = mpeg1 ? 1152 : 576;
  const int bitrate = kBitrates[mpeg1 ? 0 : 1][bitrateIndex] * 1000;
  // At most 144 * 320000 / 32000 + 1: no overflow.
  f.length = static_cast<size_t>(f.samples / 8 * bitrate / f.sampleRate + ((b2 >> 1) & 1));
  f.mono = (b3 >> 6) == 3;
  f.crc = (b1 & 1) == 0;
  return f;
}

// Encoder delay and padding, in samples, from the LAME tag of a Xing or Info
// frame (nothing when the frame is an audio frame); 0 when no tag gives them.
std::optional<int> infoFrameTrim(std::string_view d, size_t pos, const MpegFrame& f) {
  const std::string_view frame = d.substr(pos, f.length);
  const size_t side = f.version == 3 ? (f.mono ? 17 : 32) : (f.mono ? 9 : 17);
  const size_t tag = 4 + (f.crc ? 2 : 0) + side;
  if (!has(frame, tag, "Xing") && !has(frame, tag, "Info")) return std::nullopt;
  if (frame.size() - tag < 8) return 0;
  const uint32_t flags = be32(frame, tag + 4);
  // Frame count, byte count, table of contents and quality, when present.
  const size_t encoder = tag + 8 + (flags & 1 ? 4 : 0) + (flags & 2 ? 4 : 0) + (flags & 4 ? 100 : 0) + (flags & 8 ? 4 : 0);
  if (encoder > frame.size() || frame.size() - encoder < 24) return 0;
  if (!has(frame, encoder, "LAME") && !has(frame, encoder, "Lavc") && !has(frame, encoder, "Lavf")) return 0;
  const size_t q = encoder + 21;
  const int delay = u8(frame, q) << 4 | u8(frame, q + 1) >> 4;
  const int padding = (u8(frame, q + 1) & 0x0F) << 8 | u8(frame, q + 2);
  return delay + padding;
}

// Counts MPEG audio frames after an ID3v2 tag. A frame found by searching
// (not right after the one before) counts only when a frame of the same
// stream follows it or the file ends with it, so stray sync bytes in other
// data count nothing. A Xing/Info first frame holds no audio.
// Where the audio starts: after an ID3v2 tag, if there is one.
std::optional<size_t> afterId3(std::string_view d) {
  if (!has(d, 0, "ID3")) return 0;
  if (d.size() < 10) return std::nullopt;
  uint32_t size = 0;
  for (size_t i = 6; i < 10; ++i) {
    if (u8(d, i) & 0x80) return std::nullopt;  // sizes are 7 bits a byte
    size = size << 7 | u8(d, i);
  }
  const size_t footer = (u8(d, 5) & 0x10) ? 10 : 0;
  if (size > d.size() - 10 || footer > d.size() - 10 - size) return std::nullopt;
  return 10 + size + footer;
}

std::optional<double> mp3Length(std::string_view d, bool* cutOff = nullptr) {
  auto start = afterId3(d);
  if (!start) return std::nullopt;
  size_t pos = *start;
  std::optional<MpegFrame> first;
  bool contiguous = false;
  double samples = 0;
  double trim = 0;
  while (d.size() - pos >= 4) {
    auto f = mpegFrameAt(d, pos);
    bool ok = f && (!first || f->sameStream(*first));
    if (ok && f->length > d.size() - pos) {
      if (contiguous) {  // a cut-off last frame
        if (cutOff) *cutOff = true;
        break;
      }
      ok = false;
    }
    if (ok && !contiguous && f->length != d.size() - pos) {
      auto next = mpegFrameAt(d, pos + f->length);
      ok = next && next->sameStream(*f);
    }
    if (!ok) {
      ++pos;
      contiguous = false;
      continue;
    }
    if (!first) {
      first = f;
      if (auto t = infoFrameTrim(d, pos, *f)) {
        trim = *t;
      } else {
        samples += f->samples;
      }
    } else {
      samples += f->samples;
    }
    pos += f->length;
    contiguous = true;
  }
  if (!first || samples == 0) return std::nullopt;
  return 1000.0 * std::max(0.0, samples - trim) / first->sampleRate;
}
// Ogg pages: "OggS", version 0, a flags byte, the 64-bit granule position,
// the stream's serial number, a sequence number and a checksum, then the
// number of segments, their lengths, and the segments. The first page holds
// the Vorbis identification header (its sample rate at byte 12 of the
// packet); the granule position of the stream's last page that has one is
// the number of samples, the end trimmed, that a decoder gives.
// cutOff, when given, is set when the stream ends in a cut-off page.
std::optional<double> oggLength(std::string_view d, bool* cutOff = nullptr) {
  constexpr size_t kPageHeader = 27;
  constexpr uint64_t kNoPosition = ~uint64_t(0);
  if (d.size() < kPageHeader || u8(d, 4) != 0) return std::nullopt;
  const size_t firstBody = kPageHeader + u8(d, 26);
  if (!has(d, firstBody, std::string_view("\x01vorbis", 7)) || d.size() - firstBody < 16) return std::nullopt;
  const uint32_t rate = le32(d, firstBody + 12);
  if (rate == 0) return std::nullopt;
  const uint32_t serial = le32(d, 14);
  std::optional<uint64_t> samples;
  size_t pos = 0;
  bool cut = false;
  while (d.size() - pos >= kPageHeader && has(d, pos, "OggS")) {
    const size_t segments = u8(d, pos + 26);
    if (d.size() - pos - kPageHeader < segments) {  // a cut-off segment table
      cut = true;
      break;
    }
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += u8(d, pos + kPageHeader + i);
    const size_t length = kPageHeader + segments + body;
    if (length > d.size() - pos) {  // a cut-off last page
      cut = true;
      break;
    }
    const uint64_t granule = le64(d, pos + 6);
    if (le32(d, pos + 14) == serial && granule != kNoPosition) samples = granule;
    pos += length;
  }
  // No stream of the game's is hours long; a position past 2^53 samples is
  // a corrupt one.
  if (!samples || *samples > (uint64_t(1) << 53)) return std::nullopt;
  if (cutOff) *cutOff = cut;
  return 1000.0 * static_cast<double>(*samples) / rate;
}
}  // namespace

std::string tooLargeLine(const std::string& path, const Size& claimed, int limit) {
  // Pixel sizes are whole numbers.
  auto whole = [](double v) { return std::to_string(static_cast<long long>(v)); };
  return "picture too large: " + path + " claims " + whole(claimed.width) + " x " + whole(claimed.height) +
         " pixels, at most " + whole(limit) + " a side; drawn as a placeholder";
}

ImageHeader readImageHeaderOf(std::string_view bytes) {
  if (has(bytes, 0, kPngSignature)) return pngHeader(bytes);
  return jpegHeader(bytes);
}

bool pngWhole(std::string_view d) {
  if (!has(d, 0, kPngSignature)) return false;
  for (size_t pos = kPngSignature.size(); d.size() - pos >= 12;) {
    const uint64_t len = be32(d, pos);
    if (len > d.size() - pos - 12) return false;  // runs past the end
    if (has(d, pos + 4, "IEND")) return true;
    pos += 12 + static_cast<size_t>(len);
  }
  return false;
}

ImageHeader readImageHeader(const std::string& fullPath) {
  auto bytes = readStart(fullPath, kImageHeaderWindow);
  if (!bytes) return {};
  return readImageHeaderOf(*bytes);
}

std::optional<Size> imageSizeOf(std::string_view bytes) { return usable(readImageHeaderOf(bytes)); }

std::optional<Size> imageFileSize(const std::string& fullPath) { return usable(readImageHeader(fullPath)); }

std::optional<Size> pngSizeOf(std::string_view bytes) { return usable(pngHeader(bytes)); }

std::optional<Size> pngSize(const std::string& fullPath) {
  auto bytes = readStart(fullPath, 64);
  if (!bytes) return std::nullopt;
  return pngSizeOf(*bytes);
}

std::optional<double> soundLengthMsOf(std::string_view bytes) {
  if (bytes.size() > kMaxSoundFileBytes) return std::nullopt;
  if (has(bytes, 0, "RIFF") && has(bytes, 8, "WAVE")) return wavLength(bytes);
  if (has(bytes, 0, "OggS")) return oggLength(bytes);
  return mp3Length(bytes);
}

std::optional<double> soundLengthMs(const std::string& fullPath) {
  auto bytes = readStart(fullPath, kMaxSoundFileBytes);
  if (!bytes) return std::nullopt;
  return soundLengthMsOf(*bytes);
}

bool soundCutOffOf(std::string_view d) {
  if (d.size() > kMaxSoundFileBytes) return false;
  if (has(d, 0, "RIFF") && has(d, 8, "WAVE")) {
    for (size_t pos = 12; d.size() - pos >= 8;) {
      const uint64_t len = le32(d, pos + 4);
      const size_t body = pos + 8;
      if (has(d, pos, "data")) return len > d.size() - body;
      if (len > d.size() - body) return true;
      pos = body + static_cast<size_t>(len + (len & 1));
      if (pos >= d.size()) break;
    }
    return false;
  }
  bool cut = false;
  if (has(d, 0, "OggS")) return oggLength(d, &cut) && cut;
  return mp3Length(d, &cut) && cut;
}

bool soundCutOff(const std::string& fullPath) {
  auto bytes = readStart(fullPath, kMaxSoundFileBytes);
  return bytes && soundCutOffOf(*bytes);
}

SoundFileCheck checkSoundFile(const std::string& fullPath) {
  auto bytes = readStart(fullPath, kMaxSoundFileBytes);
  if (!bytes) return {};
  return {soundLengthMsOf(*bytes), soundCutOffOf(*bytes)};
}

}  // namespace eng
