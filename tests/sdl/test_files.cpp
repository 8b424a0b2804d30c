/*
 * Makes the folders, pictures, sounds and font copies that tests read, and sets up SDL to run
 * without a display. Both band writers go through one painter that differs only in the encoder
 * called at the end; the quarters have their own. Failures to create or save a picture are thrown
 * as exceptions. The environment has to be set before SDL_Init, since SDL picks its drivers from
 * it.
 */
#include "test_files.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <random>
#include <stdexcept>

namespace sdltest {

namespace fs = std::filesystem;

// create_directory returns false for a name already taken, so another random one is tried, up to
// 100 times. Only a folder created here is kept in path_, which matters because the destructor
// deletes it with its contents.
TempDir::TempDir() {
  std::random_device rd;
  for (int i = 0; i < 100 && path_.empty(); ++i) {
    fs::path p = fs::temp_directory_path() / ("ws_sdl_test_" + std::to_string(rd()));
    if (fs::create_directory(p)) path_ = p;
  }
  if (path_.empty()) throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
  // The error_code overload reports failure without throwing, as a destructor must not throw; the
  // result is ignored.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

namespace {
void writePicture(const std::string& path, int w, int h, const std::vector<Band>& bands, bool jpeg) {
  fs::create_directories(fs::path(path).parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!s) throw std::runtime_error(SDL_GetError());
  for (const Band& b : bands) {
    // Both edges are rounded alike, so neighbouring bands meet without gap or overlap: at w = 5, a
    // border at 0.5 becomes 3 for both, giving widths 3 and 2.
    const int x0 = static_cast<int>(std::lround(b.from * w)), x1 = static_cast<int>(std::lround(b.to * w));
    SDL_Rect r{x0, 0, x1 - x0, h};
    auto c = [](float v) { return static_cast<Uint8>(std::lround(v * 255)); };
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c(b.color.r), c(b.color.g), c(b.color.b), c(b.color.a)));
  }
  const int rc = jpeg ? IMG_SaveJPG(s, path.c_str(), 90) : IMG_SavePNG(s, path.c_str());
  // Freed before the result is checked, so the throw below does not leak the surface.
  SDL_FreeSurface(s);
  if (rc != 0) throw std::runtime_error(IMG_GetError());
}
}  // namespace

void writePng(const std::string& path, int w, int h, const std::vector<Band>& bands) {
  writePicture(path, w, h, bands, false);
}

void writeJpg(const std::string& path, int w, int h, const std::vector<Band>& bands) {
  writePicture(path, w, h, bands, true);
}

void writeQuarters(const std::string& path, int w, int h, eng::Color tl, eng::Color tr, eng::Color bl,
                   eng::Color br) {
  fs::create_directories(fs::path(path).parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!s) throw std::runtime_error(SDL_GetError());
  auto c = [](float v) { return static_cast<Uint8>(std::lround(v * 255)); };
  const eng::Color colors[4] = {tl, tr, bl, br};
  for (int q = 0; q < 4; ++q) {
    const int x0 = q % 2 ? w / 2 : 0, y0 = q / 2 ? h / 2 : 0;
    // The right and bottom quarters take the odd pixel: a width of 5 splits into 2 and 3.
    SDL_Rect r{x0, y0, q % 2 ? w - w / 2 : w / 2, q / 2 ? h - h / 2 : h / 2};
    const eng::Color& k = colors[q];
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c(k.r), c(k.g), c(k.b), c(k.a)));
  }
  const int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) throw std::runtime_error(IMG_GetError());
}

void writeWav(const std::string& path, double ms, int rate) {
  // For example, 100 ms at 22050 Hz gives 2205 frames and 4410 data bytes.
  const uint32_t frames = static_cast<uint32_t>(std::lround(ms * rate / 1000.0));
  const uint32_t dataBytes = frames * 2;
  std::ofstream out(path, std::ios::binary);
  // WAV numbers are little-endian; shifting out single bytes gives that order on any host.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](uint16_t v) {
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
  };
  out.write("RIFF", 4);
  // The size of all that follows this field: 4 for WAVE, 24 for the format chunk, 8 for the data
  // header, then the samples.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  // Each sample goes through int16_t first, because converting a negative double straight to an
  // unsigned type is undefined.
  for (uint32_t i = 0; i < frames; ++i)
    u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440.0 * i / rate))));
}

void writeBytes(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

void copyFonts(const fs::path& dir) {
  fs::create_directories(dir / "fonts");
  // Takes plain files only, without descending into subfolders; overwriting lets it be called
  // again on the same folder.
  for (const auto& e : fs::directory_iterator(WS_FONT_DIR))
    fs::copy_file(e.path(), dir / "fonts" / e.path().filename(), fs::copy_options::overwrite_existing);
}

void useOffscreenSdl() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace sdltest
