#pragma once
// What the shapes' files share: a corner of SDL geometry under a
// transform, and a colour packed as an ARGB pixel.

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

}  // namespace eng::sdl
