#pragma once
// Files the SDL tests make for themselves: a resource folder in a fresh
// temporary directory, pictures written with SDL_image, short tones as WAV.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace sdltest {

// A temporary folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& relative) const { return (path_ / relative).string(); }

 private:
  std::filesystem::path path_;
};

struct Band {
  double from, to;  // fractions of the width
  eng::Color color;
};

// A PNG of w x h pixels in vertical bands of colour, left to right.
void writePng(const std::string& path, int w, int h, const std::vector<Band>& bands);
// The same as a JPEG.
void writeJpg(const std::string& path, int w, int h, const std::vector<Band>& bands);
// A PNG of w x h pixels in four quarters of colour: top left, top right,
// bottom left, bottom right.
void writeQuarters(const std::string& path, int w, int h, eng::Color tl, eng::Color tr, eng::Color bl,
                   eng::Color br);
// A mono 16-bit tone of ms milliseconds.
void writeWav(const std::string& path, double ms, int rate = 22050);
void writeBytes(const std::string& path, const std::string& bytes);
// Copies the game's fonts into dir/fonts.
void copyFonts(const std::filesystem::path& dir);
// SDL with no display and no sound card: the offscreen video driver, the
// software renderer without OpenGL behind the window, the dummy audio driver.
void useOffscreenSdl();

}  // namespace sdltest
