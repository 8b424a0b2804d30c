#pragma once
// The SDL backend: images through SDL_image, texts through SDL_ttf, and
// drawing of the display tree through SDL_Renderer geometry.

#include <memory>
#include <optional>
#include <string>

#include "engine/backend.h"
#include "engine/display.h"

struct SDL_Renderer;

namespace eng::sdl {

// The logical screen on a renderer's pixels, each axis stretched on its own
// (no borders, nothing cut off).
struct Viewport {
  double logicalW = 768, logicalH = 1136;
  int pixelW = 768, pixelH = 1136;
  double sx() const { return pixelW / logicalW; }
  double sy() const { return pixelH / logicalH; }
  // Texts are rendered at this many pixels a unit so that they stay crisp.
  double textScale() const { return sx() > sy() ? sx() : sy(); }
};

class SdlBackend : public Backend {
 public:
  // TTF_Init and SDL video must be up while the backend lives; renderer may
  // be null for a backend that only measures.
  SdlBackend(SDL_Renderer* renderer, std::unique_ptr<Audio> audio);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  std::optional<Size> imageSize(const std::string& fullPath) override;
  Size measureText(const std::string& text, const std::string& fontFile, double size, double boxWidth) override;
  Audio& audio() override { return *audio_; }
  bool openURL(const std::string& url) override;

  // Draws root, with its place in the tree, and everything it holds.
  void draw(const DisplayObject& root, const Viewport& view);

  // Textures kept: one per image file, one per distinct text.
  size_t imageTextureCount() const;
  size_t textTextureCount() const;

 private:
  struct Impl;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng::sdl
