// Reads a window dump in X's xwd format (true colour, 24 or 32 bits a
// pixel), checks that it is not one flat colour and that given points have
// given colours, and can save it as a PNG to look at.
//
//   xwd_check DUMP.xwd [OUT.png] [FX,FY=RRGGBB ...]
//
// FX and FY are fractions of the width and height.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

uint32_t be32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

int shiftOf(uint32_t mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}

struct Picture {
  int w = 0, h = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB
};

bool readXwd(const std::string& path, Picture& pic, std::string& err) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), {});
  if (d.size() < 100) return err = "too short for an xwd header", false;
  uint32_t f[25];
  for (int i = 0; i < 25; ++i) f[i] = be32(&d[4 * i]);
  const uint32_t headerSize = f[0], version = f[1], format = f[2], width = f[4], height = f[5];
  const uint32_t byteOrder = f[7], bpp = f[11], bytesPerLine = f[12], visual = f[13];
  const uint32_t rm = f[14], gm = f[15], bm = f[16], ncolors = f[19];
  if (version != 7 || format != 2) return err = "not a version 7 ZPixmap dump", false;
  if (visual != 4 && visual != 5) return err = "not a true-colour visual", false;
  if (bpp != 24 && bpp != 32) return err = "unsupported bits per pixel", false;
  const size_t start = headerSize + 12ull * ncolors;
  if (d.size() < start + static_cast<size_t>(bytesPerLine) * height) return err = "pixel data cut short", false;
  pic.w = static_cast<int>(width);
  pic.h = static_cast<int>(height);
  pic.rgb.resize(static_cast<size_t>(width) * height);
  const int bytes = static_cast<int>(bpp / 8);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const unsigned char* p = &d[start + static_cast<size_t>(y) * bytesPerLine + static_cast<size_t>(x) * bytes];
      uint32_t v = 0;
      for (int i = 0; i < bytes; ++i) {
        const int k = byteOrder == 0 ? bytes - 1 - i : i;  // 0: least significant byte first
        v = v << 8 | p[k];
      }
      const uint32_t r = (v & rm) >> shiftOf(rm), g = (v & gm) >> shiftOf(gm), b = (v & bm) >> shiftOf(bm);
      pic.rgb[static_cast<size_t>(y) * width + x] = r << 16 | g << 8 | b;
    }
  return true;
}

bool savePng(const Picture& pic, const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pic.w, pic.h, 32, SDL_PIXELFORMAT_XRGB8888);
  if (!s) return false;
  for (int y = 0; y < pic.h; ++y)
    for (int x = 0; x < pic.w; ++x)
      static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = pic.rgb[static_cast<size_t>(y) * pic.w + x];
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: xwd_check DUMP.xwd [OUT.png] [FX,FY=RRGGBB ...]\n");
    return 2;
  }
  Picture pic;
  std::string err;
  if (!readXwd(argv[1], pic, err)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], err.c_str());
    return 1;
  }
  std::set<uint32_t> colours(pic.rgb.begin(), pic.rgb.end());
  std::printf("%d x %d, %zu colours\n", pic.w, pic.h, colours.size());
  bool ok = colours.size() > 1;
  if (!ok) std::printf("the picture is one flat colour\n");
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    double fx = 0, fy = 0;
    unsigned want = 0;
    if (std::sscanf(a.c_str(), "%lf,%lf=%6x", &fx, &fy, &want) != 3) {
      if (!savePng(pic, a)) {
        std::fprintf(stderr, "cannot write %s\n", a.c_str());
        ok = false;
      }
      continue;
    }
    const int x = static_cast<int>(fx * pic.w), y = static_cast<int>(fy * pic.h);
    const uint32_t got = pic.rgb[static_cast<size_t>(y) * pic.w + x];
    bool match = true;
    for (int sh : {16, 8, 0})
      if (std::abs(static_cast<int>((got >> sh) & 0xFF) - static_cast<int>((want >> sh) & 0xFF)) > 8) match = false;
    std::printf("at %s (%d, %d): %06x, expected %06x%s\n", a.c_str(), x, y, got, want, match ? "" : "  WRONG");
    ok = ok && match;
  }
  return ok ? 0 : 1;
}
