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

// Copies t, a picture of pieces, one to one with its top left corner at
// (x, y), as a blended copy of all of it would draw (the texture's colour
// and alpha modulation must be none); its blend mode is left blended.
void copyPieces(SDL_Renderer* r, SDL_Texture* t, const std::vector<Piece>& pieces, int x, int y);

}  // namespace eng::sdl
