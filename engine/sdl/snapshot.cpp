// The SDL backend's picture of the screen: a frame drawn whole into a
// texture of its own and read back as a PNG.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend_impl.h"
#include "engine/draw_list.h"
#include "engine/png_write.h"
#include "engine/screen.h"

namespace eng::sdl {

std::optional<std::string> SdlBackend::snapshot(const DrawList& frame, const Bounds& area) {
  Impl& im = *impl_;
  SDL_Renderer* r = im.renderer;
  if (!r || !area.valid) return std::nullopt;
  // Drawn at the size the window is drawn at, so that nothing prepared for
  // it has to be made again; then scaled to one pixel a unit.
  int w = im.viewW, h = im.viewH;
  if (w <= 0 || h <= 0) SDL_GetRendererOutputSize(r, &w, &h);
  if (w <= 0 || h <= 0) return std::nullopt;
  const ScreenFit fit = fitScreen(w, h, frame.screen());
  const int outW = static_cast<int>(std::lround(area.xMax - area.xMin));
  const int outH = static_cast<int>(std::lround(area.yMax - area.yMin));
  SDL_Rect rect{static_cast<int>(std::floor(fit.x + area.xMin * fit.scale)),
                static_cast<int>(std::floor(fit.y + area.yMin * fit.scale)), 0, 0};
  rect.x = std::clamp(rect.x, 0, w);
  rect.y = std::clamp(rect.y, 0, h);
  rect.w = std::clamp(static_cast<int>(std::ceil(fit.x + area.xMax * fit.scale)), rect.x, w) - rect.x;
  rect.h = std::clamp(static_cast<int>(std::ceil(fit.y + area.yMax * fit.scale)), rect.y, h) - rect.y;
  if (rect.w <= 0 || rect.h <= 0 || outW <= 0 || outH <= 0) return std::nullopt;
  SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target) {
    console().print("cannot take a picture of the screen:", SDL_GetError());
    return std::nullopt;
  }
  SDL_Texture* before = SDL_GetRenderTarget(r);
  const bool wasPlain = im.plain;
  // Whole, into a picture of its own: the window keeps what it shows.
  setPlainDrawing(true);
  SDL_SetRenderTarget(r, target);
  draw(frame, w, h);
  std::vector<std::uint8_t> shot(static_cast<size_t>(rect.w) * rect.h * 3);
  std::optional<std::string> png;
  if (SDL_RenderReadPixels(r, &rect, SDL_PIXELFORMAT_RGB24, shot.data(), rect.w * 3) == 0) {
    // Each pixel of the photo the nearest of the window's.
    std::vector<std::uint8_t> rgb(static_cast<size_t>(outW) * outH * 3);
    for (int y = 0; y < outH; ++y) {
      const int sy = std::min(rect.h - 1, static_cast<int>((y + 0.5) * rect.h / outH));
      for (int x = 0; x < outW; ++x) {
        const int sx = std::min(rect.w - 1, static_cast<int>((x + 0.5) * rect.w / outW));
        const std::uint8_t* from = &shot[(static_cast<size_t>(sy) * rect.w + sx) * 3];
        std::uint8_t* to = &rgb[(static_cast<size_t>(y) * outW + x) * 3];
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
      }
    }
    png = encodePng(outW, outH, rgb.data(), static_cast<size_t>(outW) * 3);
  }
  if (!png) console().print("cannot take a picture of the screen:", SDL_GetError());
  SDL_SetRenderTarget(r, before);
  SDL_DestroyTexture(target);
  setPlainDrawing(wasPlain);
  // What the window shows is not what was drawn last: the next frame is
  // drawn whole.
  im.wholeOnScreen = false;
  return png;
}

}  // namespace eng::sdl
