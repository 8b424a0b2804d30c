/*
 * Turns 8-bit RGB pixels into a whole PNG held in memory. encodePng picks a filter for each row
 * and gathers the filtered bytes, deflate packs them as literals and runs, and chunk frames the
 * result with its length and checksum. The packer looks only for repeats of the byte just before,
 * so flat areas, which filter to equal bytes, shrink best.
 */
#include "engine/png_write.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace eng {

namespace {

std::uint32_t crc32(const std::string& bytes, std::size_t from) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = from; i < bytes.size(); ++i) c = table[(c ^ static_cast<std::uint8_t>(bytes[i])) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void put32(std::string& out, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void chunk(std::string& out, const char* type, const std::string& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  // Taken after the length is written, because a PNG checksum covers the type and data but not the
  // length.
  const std::size_t start = out.size();
  out.append(type, 4);
  out += data;
  put32(out, crc32(out, start));
}

// Deflate's bits, least significant first.
class Bits {
 public:
  // Bits fill acc_ from the bottom, and each full byte moves to out_. From empty, put(1, 1) then
  // put(1, 2) leaves acc_ at 3 with n_ at 3.
  void put(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
      acc_ |= ((value >> i) & 1u) << n_;
      if (++n_ == 8) flush();
    }
  }
  // A Huffman code, whose bits go most significant first.
  void code(std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) put((value >> i) & 1u, 1);
  }
  std::string finish() {
    // The last partial byte goes out with its unused high bits zero.
    if (n_ > 0) flush();
    return std::move(out_);
  }

 private:
  void flush() {
    out_ += static_cast<char>(acc_);
    acc_ = 0;
    n_ = 0;
  }
  std::string out_;
  std::uint32_t acc_ = 0;
  int n_ = 0;
};

// The fixed literal/length code of a symbol (0..287).
void symbol(Bits& b, int s) {
  if (s < 144) b.code(0x30 + s, 8);
  else if (s < 256) b.code(0x190 + (s - 144), 9);
  else if (s < 280) b.code(s - 256, 7);
  else b.code(0xC0 + (s - 280), 8);
}

constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

// A run of length (3..258) repeating the byte before, at distance 1.
void run(Bits& b, int length) {
  // Searches down for the largest base not above length; below 3 the index would run off the
  // table. Length 20 stops at base 19 (i = 12), giving symbol 269 and the value 1 in 2 extra bits.
  int i = 28;
  while (kLengthBase[static_cast<std::size_t>(i)] > length) --i;
  symbol(b, 257 + i);
  b.put(static_cast<std::uint32_t>(length - kLengthBase[static_cast<std::size_t>(i)]), kLengthExtra[static_cast<std::size_t>(i)]);
  b.code(0, 5);  // distance 1
}

std::string deflate(const std::vector<std::uint8_t>& data) {
  Bits b;
  b.put(1, 1);  // the last block
  b.put(1, 2);  // fixed codes
  std::size_t i = 0;
  while (i < data.size()) {
    // The first byte has none before it to repeat, so it goes out as a literal. Five equal bytes
    // become one literal and a run of 4; repeats shorter than 3 have no length code and stay
    // literals.
    if (i > 0) {
      std::size_t r = 0;
      while (r < 258 && i + r < data.size() && data[i + r] == data[i - 1]) ++r;
      if (r >= 3) {
        run(b, static_cast<int>(r));
        i += r;
        continue;
      }
    }
    symbol(b, data[i++]);
  }
  // Symbol 256 ends the block, and is needed even when data is empty.
  symbol(b, 256);
  return b.finish();
}

}  // namespace

// Rows start stride bytes apart, and bytes past width * 3 in a row are skipped.
std::string encodePng(int width, int height, const std::uint8_t* rgb, std::size_t stride) {
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  std::vector<std::uint8_t> raw;
  raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
  std::vector<std::uint8_t> candidate[3];
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = rgb + static_cast<std::size_t>(y) * stride;
    const std::uint8_t* up = y > 0 ? row - stride : nullptr;
    // Each filter's row; the one with the smallest sum of magnitudes wins.
    long best = -1;
    int bestFilter = 0;
    for (int f = 0; f < 3; ++f) {
      auto& c = candidate[f];
      c.resize(rowBytes);
      long sum = 0;
      for (std::size_t x = 0; x < rowBytes; ++x) {
        // Left is 3 bytes back, the same colour channel of the pixel before. Both neighbours come
        // from the source pixels, not filtered ones, and count as 0 outside the picture.
        const int left = x >= 3 ? row[x - 3] : 0, above = up ? up[x] : 0;
        const int pred = f == 0 ? 0 : f == 1 ? left : above;
        c[x] = static_cast<std::uint8_t>(row[x] - pred);
        // Read as signed, so a small step down costs little: 10 after 11 is stored as 255 but adds
        // 1.
        sum += std::abs(static_cast<int>(static_cast<std::int8_t>(c[x])));
      }
      // On a tie the lower filter number stays.
      if (best < 0 || sum < best) {
        best = sum;
        bestFilter = f;
      }
    }
    // Filter types: 0 none, 1 left ("Sub"), 2 up.
    raw.push_back(static_cast<std::uint8_t>(bestFilter));
    raw.insert(raw.end(), candidate[bestFilter].begin(), candidate[bestFilter].end());
  }
  std::string z = "\x78\x01";
  z += deflate(raw);
  // The zlib checksum (Adler-32) runs over the filtered bytes before packing, filter numbers
  // included. Reducing at each step keeps both sums within 16 bits.
  std::uint32_t a = 1, s2 = 0;
  for (std::uint8_t c : raw) {
    a = (a + c) % 65521;
    s2 = (s2 + a) % 65521;
  }
  put32(z, (s2 << 16) | a);

  std::string out = "\x89PNG\r\n\x1a\n";
  std::string head;
  put32(head, static_cast<std::uint32_t>(width));
  put32(head, static_cast<std::uint32_t>(height));
  // The explicit length keeps the zero bytes, at which a plain C string would end.
  head += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, adaptive filters, no interlace
  chunk(out, "IHDR", head);
  chunk(out, "IDAT", z);
  chunk(out, "IEND", "");
  return out;
}

}  // namespace eng
