#pragma once
// Geometry through SDL_RenderGeometry: boxes with a texture (pictures and
// texts drawn the general way), and rectangles and rounded rectangles with
// their strokes. On SDL's software renderer the shapes that can be had so
// come out of copies instead, pixel for pixel as the triangles set them:
// an upright rectangle as a filled rectangle (opaque) or a
// copy of a texture of its colour (blended), and an opaque rounded
// rectangle from a picture of it drawn once by the same triangles, in
// pieces (copyPieces).

#include <SDL.h>

#include <cstdint>
#include <map>
#include <span>
#include <tuple>
#include <vector>

#include "engine/draw_list.h"
#include "pieces.h"

namespace eng::sdl {

// A colour at an opacity, as the renderer takes it.
inline SDL_Color vertexColor(const Color& c, double opacity) {
  return {channelByte(c.r), channelByte(c.g), channelByte(c.b), channelByte(c.a * opacity)};
}

inline SDL_BlendMode blendMode(Blend b) { return b == Blend::Opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND; }

class Shapes {
 public:
  explicit Shapes(SDL_Renderer* renderer);
  ~Shapes();
  Shapes(const Shapes&) = delete;
  Shapes& operator=(const Shapes&) = delete;

  // The frame about to be drawn: its number, and the pixels of the
  // screen's area, beyond which nothing shows.
  void beginFrame(long frame, const SDL_Rect& area);
  // Off: every shape through the triangles (to compare with).
  void setCopies(bool on) { copies_ = on; }
  // Gives back what the last few frames did not use; all of it on a new
  // window size.
  void release(bool all);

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

  // A see-through picture copied one to one (onto a tile, or with texts
  // on it): its texture (to be blended untinted), the pixels it takes and
  // what it is (its file and size: the same key, the same pixels).
  struct OnTile {
    SDL_Texture* texture = nullptr;
    SDL_Rect rect{};
    std::uint64_t key = 0;
  };
  // The tile entry e under m and the picture on it, when the picture lies
  // wholly on the tile's opaque pixels and the tile is copied from a
  // picture of itself: both from one picture of the two, kept while
  // frames ask for it (a drawer's cells, an icon on each tile). How many
  // of the two it drew: 0, or 1 (the tile: the picture is to be drawn
  // over it), or 2.
  int drawWithPicture(const DrawEntry& e, const Affine& m, const OnTile& on);
  // A text's box, (x0, y0)-(x1, y1) under m showing texture in colour c
  // and blend mode `mode`, as quad() draws it; key is what the text shows
  // (the same key, the same texture).
  struct TextOn {
    SDL_Texture* texture = nullptr;
    Affine m;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    SDL_Color c{};
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    std::uint64_t key = 0;
  };
  // A see-through picture copied one to one (in these pieces) with texts
  // on it, when each text lies wholly on the picture's opaque pixels: all
  // from one picture of them, kept while frames ask for it (a card with
  // its name). Whether it drew them; if not, nothing was drawn.
  bool drawWithTexts(const OnTile& picture, const std::vector<Piece>& pieces, std::span<const TextOn> texts);

 private:
  bool uprightRect(const DrawEntry& e, const Affine& m, SDL_Color fill);
  bool tileFromCopy(const DrawEntry& e, const Affine& m, SDL_Color fill, SDL_Color stroke,
                    const OnTile* on = nullptr, int* drawn = nullptr);
  void drawDirect(const DrawEntry& e, const Affine& m, SDL_Color fill, SDL_Color stroke);
  void piecewise(SDL_Texture* tex, const Affine& m, double x0, double y0, double x1, double y1, SDL_Color c, int nu,
                 int nv);
  void fillPolygon(const Affine& m, const std::vector<Point>& pts, Point centre, SDL_Color c);
  void ring(const Affine& m, const std::vector<Point>& outer, const std::vector<Point>& inner, SDL_Color c);

  struct Kept {
    SDL_Texture* texture = nullptr;  // null: asked for once so far
    long lastFrame = 0;
    int w = 0, h = 0;
    std::vector<Piece> pieces;  // a tile's (none: copied whole)
    SDL_Texture* opaque = nullptr;  // its opaque pieces' twin (opaqueTwin), if any
  };
  // A blended colour's texture, by its RGBA; a rounded rectangle's picture,
  // by its size in pixels, radius, stroke, colours and place within a pixel.
  using TileKey = std::tuple<std::uint64_t, int, int>;
  struct Batch {
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    SDL_BlendMode mode;
  };
  void submit();
  // What is blended on a base picture in a kept composite of them: a
  // picture copied one to one at `at`, or (with verts) a box of a texture
  // drawn as quad() draws it, the pixels it may touch in `at`; each on
  // opaque pixels of the base.
  struct Layer {
    SDL_Texture* texture = nullptr;
    SDL_Rect at{};
    std::vector<SDL_Vertex> verts;  // the corners, moved to the base's corner
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  };
  Kept* composite(std::uint64_t key, SDL_Texture* base, int w, int h, std::span<const Layer> layers);
  // Whether quad() draws the box in nu x nv pieces (none: nothing at all).
  bool inPieces(SDL_Texture* tex, const Affine& m, double x0, double y0, double x1, double y1, int& nu,
                int& nv) const;
  static bool opaqueUnder(const std::vector<Piece>& pieces, const SDL_Rect& r);
  bool capturing_ = false;
  std::vector<Batch> captured_;
  Kept* keptColour(Uint32 rgba, int w, int h);
  static void drop(Kept& k);

  SDL_Renderer* renderer_;
  bool software_ = false;
  bool copies_ = true;
  bool targets_ = false;  // the renderer draws into textures
  long frame_ = 0;
  SDL_Rect area_{0, 0, 0, 0};
  std::map<Uint32, Kept> colours_;
  std::map<TileKey, Kept> tiles_;
  // Composites, by a digest of the base and its layers and their size: a
  // tile with a picture on it, a picture with texts on it.
  std::map<TileKey, Kept> cells_;
  std::vector<Layer> layers_;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> indices_;
};

}  // namespace eng::sdl
