#pragma once
// A see-through picture copied one to one in pieces: SDL's software
// renderer blends every pixel of a blended copy, the wholly clear ones and
// the wholly opaque ones too, at several times the cost of a plain copy.
// Cut into blocks, a picture is copied as the pieces where it is opaque
// (without blending: an opaque pixel blended comes out as the pixel
// itself), the pieces where it is partly see-through (blended), and
// nothing where it is clear, pixel for pixel as the whole blended copy.

#include <SDL.h>

#include <vector>

namespace eng::sdl {

struct Piece {
  SDL_Rect src{};  // within the picture
  bool opaque = false;
};

// The pieces of a picture of w x h pixels in SDL_PIXELFORMAT_ARGB8888,
// rows `pitch` bytes apart: bands of kPieceRows rows, each cut across into
// runs of columns wholly clear (left out), wholly opaque or neither, a run
// narrower than kPieceSide taken with its neighbours; a band cut as the one
// above lengthens that one's pieces. Nothing (copy it whole) when no run
// is clear or opaque.
inline constexpr int kPieceRows = 8;
inline constexpr int kPieceSide = 8;
std::vector<Piece> piecesOf(const void* pixels, int pitch, int w, int h);

// The format an opaque picture is best kept in for the renderer's window:
// the window's own where it has four bytes a pixel and no alpha and the
// renderer takes it for textures (SDL copies between alike formats as
// whole rows of memory, between unalike ones pixel by pixel, at several
// times the cost), else SDL_PIXELFORMAT_ARGB8888.
Uint32 opaqueFormatOf(SDL_Renderer* r);

// The opaque pieces' twin of a picture of pieces in SDL_PIXELFORMAT_ARGB8888
// (its pixels, rows `pitch` bytes apart): the same pixels in `format`
// (opaqueFormatOf), from which the opaque pieces are copied as the
// picture's own would be, only faster. Null where there is nothing to gain
// (the format is ARGB8888, no piece is opaque) or it cannot be made; the
// caller destroys it with the picture.
SDL_Texture* opaqueTwin(SDL_Renderer* r, Uint32 format, const void* pixels, int pitch, int w, int h,
                        const std::vector<Piece>& pieces);

// Copies t, a picture of pieces, one to one with its top left corner at
// (x, y), as a blended copy of all of it would draw (the texture's colour
// and alpha modulation must be none); its blend mode is left blended. The
// opaque pieces come from `opaque`, its twin, where it has one.
void copyPieces(SDL_Renderer* r, SDL_Texture* t, const std::vector<Piece>& pieces, int x, int y,
                SDL_Texture* opaque = nullptr);

}  // namespace eng::sdl
