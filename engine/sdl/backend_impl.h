#pragma once
// The SDL backend's own state, shared by its files: what it draws with,
// the frame on screen and the layer kept beneath it. The entries are
// drawn in backend.cpp, the frames painted in frame.cpp.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/console.h"
#include "engine/draw_list.h"
#include "engine/fonts.h"
#include "engine/sdl/backend.h"
#include "pictures.h"
#include "prepared.h"
#include "shapes.h"
#include "texts.h"

namespace eng::sdl {

// From an entry's local units to the window's pixels: the screen's fit
// after its own transform, and for an entry drawn at whole pixels (it, or
// a group around it, is so marked) the little move that puts that
// object's origin on a whole step of pixels.
Affine pixelTransform(const DrawEntry& e, const Affine& toPixels);

struct SdlBackend::Impl {
  // Faults go to console, the backend's own (which follows the engine's).
  Impl(SDL_Renderer* r, FontTable fonts, const Console& console)
      : renderer(r),
        texts(r, std::move(fonts), console),
        pictures(r, time, console),
        prepared(r, time, pictures),
        shapes(r) {
    SDL_RendererInfo info;
    software = r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    targets = software && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
  }
  ~Impl() { dropLayer(); }

  SDL_Renderer* renderer;
  std::function<double()> clock = [] { return static_cast<double>(SDL_GetTicks64()); };
  FrameTime time;
  int viewW = 0, viewH = 0;  // the pixels of the window drawn last
  Texts texts;
  Pictures pictures;
  PreparedCopies prepared;
  Shapes shapes;
  // SDL's software renderer draws into a surface that keeps its pixels
  // from frame to frame (the window's own, or the one it was made on), so
  // a frame can be drawn where it changed alone; the others' output is
  // undefined after a present and is drawn whole.
  bool software = false;
  bool plain = false;  // every frame whole, every shape through the triangles
  bool wholeOnScreen = false;  // the output holds a whole frame at viewW x viewH
  bool lastPartial = false;    // the last draw drew only the areas in dirty
  bool lastNothing = false;    // and those were none: its pixels were on screen
  std::vector<std::uint64_t> shownPixels;  // the pixel digests of the frame on screen
  std::vector<SDL_Rect> dirty;
  std::vector<char> drawnThisFrame;
  // The bottom of the picture, kept: the first entries of a frame drawn
  // into a texture of the window's size and pixel format, from the second
  // frame in a row that draws them unchanged beneath something that
  // changed (the screen under an open drawer that scrolls). Frames that
  // begin with the same entries copy it in place of drawing them.
  bool targets = false;
  SDL_Texture* layer = nullptr;
  std::vector<std::uint64_t> layerDigests;  // the entries it holds, bottom first
  std::vector<std::uint64_t> lastDigests;   // the frame drawn last
  long layerUsed = 0;
  long layerMade = 0;  // the frame that made it
  std::vector<Shapes::TextOn> textsOn;  // drawWithTexts's, from one draw to the next

  // The entries drawn (backend.cpp).
  void releaseUnused();
  void drawPicture(const DrawEntry& e, const Affine& m);
  static Bounds textBox(const DrawEntry& e, const Texts::Texture& t);
  void drawText(const DrawEntry& e, const Affine& m);
  bool drawWithTexts(std::span<const DrawEntry> entries, const Affine& toPixels);
  void decodeNew(const DrawList& frame, const Affine& toPixels);
  void drawEntry(const DrawEntry& e, const Affine& m);
  size_t drawAt(std::span<const DrawEntry> entries, size_t i, const Affine& toPixels);
  void keep(const DrawEntry& e, const Affine& m);

  // The frame painted: the layer, and the areas drawn again (frame.cpp).
  void dropLayer();
  size_t layerFor(const DrawList& frame) const;
  bool firstCovers(const DrawList& frame, const Affine& toPixels, const SDL_Rect& r) const;
  bool partsAsWhole(const DrawEntry& e, const Affine& m) const;
  static SDL_Rect pixelsOf(const Bounds& b, const Affine& toPixels, const SDL_Rect& area);
  static bool contains(const SDL_Rect& outer, const SDL_Rect& inner);
  // What entry i paints within r over whatever lies beneath it: rectangles
  // of its own opaque pixels, which nothing beneath need be drawn in.
  struct Cover {
    size_t entry;
    SDL_Rect rect;
  };
  void coversOf(const DrawEntry& e, const Affine& m, size_t i, const SDL_Rect& r, std::vector<Cover>& out) const;
  // The parts of r that the covers of entry `from` on leave open, in open.
  void uncovered(const SDL_Rect& r, size_t from);
  std::vector<Cover> covers;
  std::vector<SDL_Rect> open;
  static void merge(std::vector<SDL_Rect>& rs);
  bool partialAreas(const DrawList& frame, const Affine& toPixels, const SDL_Rect& area);
};

}  // namespace eng::sdl
