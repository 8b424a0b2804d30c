// Reads a window dump in X's xwd format (true colour, 24 or 32 bits a
// pixel), checks that it is not one flat colour and that given points have
// given colours, can save it as a PNG to look at, and measures it.
//
//   xwd_check DUMP.xwd [OUT.png] [FX,FY=RRGGBB ...] [frame=RRGGBB] [blob=FX,FY] [diff=OTHER.xwd]
//
// FX and FY are fractions of the width and height. The measures print a
// line each and judge nothing: "frame X Y W H", the box of what is not of
// the colour RRGGBB (a picture inside margins of that colour); "blob W H",
// the box of the patch of like colour around the point (a button's face);
// "differ N", the pixels that differ from those of another dump of the
// same size (diff=OTHER.xwd:FX0,FY0,FX1,FY1: within that box).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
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

int channelDiff(uint32_t a, uint32_t b) {
  int d = 0;
  for (int sh : {16, 8, 0})
    d = std::max(d, std::abs(static_cast<int>((a >> sh) & 0xFF) - static_cast<int>((b >> sh) & 0xFF)));
  return d;
}

// The box of the pixels unlike `margin`.
void printFrame(const Picture& pic, uint32_t margin) {
  int x0 = pic.w, y0 = pic.h, x1 = -1, y1 = -1;
  for (int y = 0; y < pic.h; ++y)
    for (int x = 0; x < pic.w; ++x)
      if (channelDiff(pic.rgb[static_cast<size_t>(y) * pic.w + x], margin) > 8) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  if (x1 < 0)
    std::printf("frame 0 0 0 0\n");
  else
    std::printf("frame %d %d %d %d\n", x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

// The box of the 4-connected patch of pixels within a few steps of the
// colour at (x, y).
void printBlob(const Picture& pic, int x, int y) {
  const uint32_t seed = pic.rgb[static_cast<size_t>(y) * pic.w + x];
  std::vector<char> seen(pic.rgb.size(), 0);
  std::vector<std::pair<int, int>> todo = {{x, y}};
  int x0 = x, y0 = y, x1 = x, y1 = y;
  while (!todo.empty()) {
    auto [cx, cy] = todo.back();
    todo.pop_back();
    if (cx < 0 || cy < 0 || cx >= pic.w || cy >= pic.h) continue;
    const size_t i = static_cast<size_t>(cy) * pic.w + cx;
    if (seen[i] || channelDiff(pic.rgb[i], seed) > 24) continue;
    seen[i] = 1;
    x0 = std::min(x0, cx);
    y0 = std::min(y0, cy);
    x1 = std::max(x1, cx);
    y1 = std::max(y1, cy);
    todo.push_back({cx + 1, cy});
    todo.push_back({cx - 1, cy});
    todo.push_back({cx, cy + 1});
    todo.push_back({cx, cy - 1});
  }
  std::printf("blob %d %d\n", x1 - x0 + 1, y1 - y0 + 1);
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
    if (std::sscanf(a.c_str(), "frame=%6x", &want) == 1) {
      printFrame(pic, want);
      continue;
    }
    if (std::sscanf(a.c_str(), "blob=%lf,%lf", &fx, &fy) == 2) {
      printBlob(pic, std::clamp(static_cast<int>(fx * pic.w), 0, pic.w - 1),
                std::clamp(static_cast<int>(fy * pic.h), 0, pic.h - 1));
      continue;
    }
    if (a.rfind("diff=", 0) == 0) {
      // diff=OTHER.xwd, or diff=OTHER.xwd:FX0,FY0,FX1,FY1 for a box of it.
      std::string file = a.substr(5);
      double b[4] = {0, 0, 1, 1};
      const size_t colon = file.rfind(':');
      if (colon != std::string::npos &&
          std::sscanf(file.c_str() + colon + 1, "%lf,%lf,%lf,%lf", &b[0], &b[1], &b[2], &b[3]) == 4)
        file.resize(colon);
      Picture other;
      if (!readXwd(file, other, err) || other.w != pic.w || other.h != pic.h) {
        std::fprintf(stderr, "%s: cannot compare (%s)\n", a.c_str(), err.empty() ? "another size" : err.c_str());
        ok = false;
        continue;
      }
      long n = 0;
      const int x0 = std::max(0, static_cast<int>(b[0] * pic.w)), y0 = std::max(0, static_cast<int>(b[1] * pic.h));
      const int x1 = std::min(pic.w, static_cast<int>(b[2] * pic.w)),
                y1 = std::min(pic.h, static_cast<int>(b[3] * pic.h));
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          const size_t k = static_cast<size_t>(y) * pic.w + x;
          n += channelDiff(pic.rgb[k], other.rgb[k]) > 24;
        }
      std::printf("differ %ld\n", n);
      continue;
    }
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
