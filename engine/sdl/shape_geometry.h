#pragma once
// What the shapes' files share: a corner of SDL geometry under a
// transform, a colour packed as an ARGB pixel, and drawing into a texture
// for a while.

#include <SDL.h>

#include "engine/draw_list.h"

namespace eng::sdl {

inline SDL_Vertex vertex(const Affine& m, double x, double y, SDL_Color c, float u = 0, float v = 0) {
  const Point p = m.apply({x, y});
  SDL_Vertex out;
  out.position = {static_cast<float>(p.x), static_cast<float>(p.y)};
  out.color = c;
  out.tex_coord = {u, v};
  return out;
}

inline Uint32 packed(SDL_Color c) {
  return (Uint32{c.a} << 24) | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | Uint32{c.b};
}

// Drawing into a texture while this lives: then the renderer draws where
// it drew before, with the clip it had (SDL keeps the window's alone).
// Nothing is changed where the texture cannot be drawn into (!ok()).
class IntoTexture {
 public:
  IntoTexture(SDL_Renderer* r, SDL_Texture* t)
      : renderer_(r), before_(SDL_GetRenderTarget(r)), clipped_(SDL_RenderIsClipEnabled(r)) {
    if (clipped_) SDL_RenderGetClipRect(r, &clip_);
    ok_ = SDL_SetRenderTarget(r, t) == 0;
  }
  ~IntoTexture() {
    if (!ok_) return;
    SDL_SetRenderTarget(renderer_, before_);
    SDL_RenderSetClipRect(renderer_, clipped_ ? &clip_ : nullptr);
  }
  IntoTexture(const IntoTexture&) = delete;
  IntoTexture& operator=(const IntoTexture&) = delete;
  bool ok() const { return ok_; }

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* before_;
  SDL_Rect clip_{0, 0, 0, 0};
  bool clipped_;
  bool ok_ = false;
};

}  // namespace eng::sdl
