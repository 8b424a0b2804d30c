#include "engine/media_info.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace eng {

namespace {
std::vector<unsigned char> readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

uint32_t be32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t le32(const unsigned char* p) { return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]; }

std::optional<double> wavLength(const std::vector<unsigned char>& d) {
  if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0)
    return std::nullopt;
  uint32_t byteRate = 0;
  size_t pos = 12;
  while (pos + 8 <= d.size()) {
    const uint32_t len = le32(&d[pos + 4]);
    if (std::memcmp(&d[pos], "fmt ", 4) == 0 && pos + 8 + 16 <= d.size()) byteRate = le32(&d[pos + 16]);
    if (std::memcmp(&d[pos], "data", 4) == 0) {
      if (byteRate == 0) return std::nullopt;
      const size_t avail = std::min<size_t>(len, d.size() - pos - 8);
      return 1000.0 * static_cast<double>(avail) / byteRate;
    }
    pos += 8 + len + (len & 1);
  }
  return std::nullopt;
}

// Counts MPEG audio frames; a Xing/Info frame holds no audio, and its LAME
// tag tells how many padding samples the encoder added at both ends.
std::optional<double> mp3Length(const std::vector<unsigned char>& d) {
  size_t pos = 0;
  if (d.size() >= 10 && std::memcmp(d.data(), "ID3", 3) == 0) {
    const size_t sz = (d[6] & 0x7f) << 21 | (d[7] & 0x7f) << 14 | (d[8] & 0x7f) << 7 | (d[9] & 0x7f);
    pos = 10 + sz;
  }
  static const int kBitrates[2][16] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
                                       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};
  static const int kRates[3] = {44100, 48000, 32000};
  double samples = 0;
  int rate = 0;
  bool first = true;
  double trim = 0;
  while (pos + 4 <= d.size()) {
    if (d[pos] != 0xFF || (d[pos + 1] & 0xE0) != 0xE0) {
      ++pos;
      continue;
    }
    const int version = (d[pos + 1] >> 3) & 3;  // 3 = MPEG1, 2 = MPEG2, 0 = MPEG2.5
    const int layer = (d[pos + 1] >> 1) & 3;    // 1 = layer III
    const int bri = d[pos + 2] >> 4;
    const int sri = (d[pos + 2] >> 2) & 3;
    const int pad = (d[pos + 2] >> 1) & 1;
    if (version == 1 || layer != 1 || bri == 0 || bri == 15 || sri == 3) {
      ++pos;
      continue;
    }
    const bool mpeg1 = version == 3;
    int sr = kRates[sri];
    if (version == 2) sr /= 2;
    if (version == 0) sr /= 4;
    const int bitrate = kBitrates[mpeg1 ? 0 : 1][bri] * 1000;
    const int spf = mpeg1 ? 1152 : 576;
    const size_t len = static_cast<size_t>(spf / 8 * bitrate / sr + pad);
    if (len < 4) break;
    rate = sr;
    bool info = false;
    if (first) {
      const bool mono = (d[pos + 3] >> 6) == 3;
      const size_t side = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
      const size_t tag = pos + 4 + side;
      if (tag + 4 <= d.size() && (std::memcmp(&d[tag], "Xing", 4) == 0 || std::memcmp(&d[tag], "Info", 4) == 0)) {
        info = true;
        for (size_t p = tag; p + 24 < std::min(d.size(), pos + len); ++p) {
          if (std::memcmp(&d[p], "LAME", 4) == 0) {
            const unsigned char* q = &d[p + 21];
            const int delay = q[0] << 4 | q[1] >> 4;
            const int padding = (q[1] & 0x0F) << 8 | q[2];
            trim = delay + padding;
            break;
          }
        }
      }
      first = false;
    }
    if (!info) samples += spf;
    pos += len;
  }
  if (rate == 0 || samples == 0) return std::nullopt;
  return 1000.0 * std::max(0.0, samples - trim) / rate;
}
}  // namespace

std::optional<Size> pngSize(const std::string& fullPath) {
  std::ifstream in(fullPath, std::ios::binary);
  unsigned char h[24];
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::memcmp(h, sig, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return std::nullopt;
  const uint32_t w = be32(h + 16), hh = be32(h + 20);
  if (w == 0 || hh == 0) return std::nullopt;
  return Size{static_cast<double>(w), static_cast<double>(hh)};
}

std::optional<double> soundLengthMs(const std::string& fullPath) {
  auto d = readAll(fullPath);
  if (d.empty()) return std::nullopt;
  if (auto w = wavLength(d)) return w;
  return mp3Length(d);
}

}  // namespace eng
