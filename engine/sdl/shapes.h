#pragma once
// Geometry through SDL_RenderGeometry: boxes with a texture (pictures and
// texts drawn the general way), and rectangles and rounded rectangles with
// their strokes.

#include <SDL.h>

#include <vector>

#include "engine/draw_list.h"

namespace eng::sdl {

// A colour at an opacity, as the renderer takes it.
inline SDL_Color vertexColor(const Color& c, double opacity) {
  return {channelByte(c.r), channelByte(c.g), channelByte(c.b), channelByte(c.a * opacity)};
}

inline SDL_BlendMode blendMode(Blend b) { return b == Blend::Opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND; }

class Shapes {
 public:
  explicit Shapes(SDL_Renderer* renderer);

  // The box (x0, y0)-(x1, y1) under m, the transform to the window's
  // pixels, showing tex (or nothing but colour c) across it. On the
  // software renderer a turned box is cut into pieces small enough for its
  // triangle blitter (see kBlitterLimit).
  void quad(SDL_Texture* tex, const Affine& m, double x0, double y0, double x1, double y1, SDL_Color c);

  // SDL 2's software triangle blitter multiplies a texel coordinate by
  // eight times the triangle's area in pixels (twice the area, on a grid
  // of half pixels) in a 32-bit int: a triangle whose texture side times
  // that passes 2^31 is drawn as streaks or crashes. Pieces stay under
  // half of it.
  static constexpr double kBlitterLimit = double(1u << 30);
  // The largest on-screen side of a square piece of a texture whose
  // longer side is texSide pixels.
  static double pieceSide(int texSide);
  // A rectangle or rounded rectangle entry under m.
  void draw(const DrawEntry& e, const Affine& m);

 private:
  void piecewise(SDL_Texture* tex, const Affine& m, double x0, double y0, double x1, double y1, SDL_Color c, int nu,
                 int nv);
  void fillPolygon(const Affine& m, const std::vector<Point>& pts, Point centre, SDL_Color c);
  void ring(const Affine& m, const std::vector<Point>& outer, const std::vector<Point>& inner, SDL_Color c);

  SDL_Renderer* renderer_;
  bool software_ = false;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> indices_;
};

}  // namespace eng::sdl
