#include "pieces.h"

#include <algorithm>
#include <cstdint>

namespace eng::sdl {

namespace {

enum class Cover : char { Clear, Opaque, Mixed };

}  // namespace

std::vector<Piece> piecesOf(const void* pixels, int pitch, int w, int h) {
  std::vector<Piece> out;
  if (!pixels || w <= 0 || h <= 0) return out;
  const int bw = (w + kPieceSide - 1) / kPieceSide, bh = (h + kPieceSide - 1) / kPieceSide;
  std::vector<Cover> cover(static_cast<size_t>(bw) * bh, Cover::Clear);
  for (int by = 0; by < bh; ++by) {
    const int y0 = by * kPieceSide, y1 = std::min(h, y0 + kPieceSide);
    for (int bx = 0; bx < bw; ++bx) {
      const int x0 = bx * kPieceSide, x1 = std::min(w, x0 + kPieceSide);
      bool anyClear = false, anyOpaque = false, anyPart = false;
      for (int y = y0; y < y1 && !anyPart; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * pitch);
        for (int x = x0; x < x1; ++x) {
          const std::uint32_t a = row[x] >> 24;
          if (a == 0)
            anyClear = true;
          else if (a == 255)
            anyOpaque = true;
          else
            anyPart = true;
        }
      }
      cover[static_cast<size_t>(by) * bw + bx] =
          anyPart || (anyClear && anyOpaque) ? Cover::Mixed : anyOpaque ? Cover::Opaque : Cover::Clear;
    }
  }
  if (std::all_of(cover.begin(), cover.end(), [](Cover c) { return c == Cover::Mixed; })) return out;
  // Runs along each row of blocks; a row of runs like the row above
  // lengthens that row's pieces.
  size_t rowStart = 0, lastRowStart = 0, lastRowEnd = 0;
  std::vector<Cover> lastRow;
  for (int by = 0; by < bh; ++by) {
    const Cover* row = &cover[static_cast<size_t>(by) * bw];
    const int y0 = by * kPieceSide, y1 = std::min(h, y0 + kPieceSide);
    if (by > 0 && std::equal(row, row + bw, lastRow.begin())) {
      for (size_t i = lastRowStart; i < lastRowEnd; ++i) out[i].src.h = y1 - out[i].src.y;
      continue;
    }
    rowStart = out.size();
    for (int bx = 0; bx < bw;) {
      const Cover c = row[bx];
      int end = bx + 1;
      while (end < bw && row[end] == c) ++end;
      if (c != Cover::Clear) {
        const int x0 = bx * kPieceSide, x1 = std::min(w, end * kPieceSide);
        out.push_back(Piece{SDL_Rect{x0, y0, x1 - x0, y1 - y0}, c == Cover::Opaque});
      }
      bx = end;
    }
    lastRow.assign(row, row + bw);
    lastRowStart = rowStart;
    lastRowEnd = out.size();
  }
  // A picture with nothing in it still has a piece, so that "none" keeps
  // meaning "copy it whole".
  if (out.empty()) out.push_back(Piece{SDL_Rect{0, 0, 0, 0}, false});
  return out;
}

void copyPieces(SDL_Renderer* r, SDL_Texture* t, const std::vector<Piece>& pieces, int x, int y) {
  for (const bool opaque : {true, false}) {
    SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    for (const Piece& p : pieces) {
      if (p.opaque != opaque || p.src.w <= 0 || p.src.h <= 0) continue;
      const SDL_Rect dst{x + p.src.x, y + p.src.y, p.src.w, p.src.h};
      SDL_RenderCopy(r, t, &p.src, &dst);
    }
  }
}

}  // namespace eng::sdl
