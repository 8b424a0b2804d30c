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
  struct Run {
    int x0, x1;
    Cover c;
    bool operator==(const Run&) const = default;
  };
  std::vector<Cover> column(static_cast<size_t>(w));
  std::vector<std::uint8_t> lo(static_cast<size_t>(w)), hi(static_cast<size_t>(w));
  std::vector<Run> runs, lastRuns;
  size_t lastStart = 0;
  bool anyPlain = false;  // a run copied or left out, not blended
  for (int y0 = 0; y0 < h; y0 += kPieceRows) {
    const int y1 = std::min(h, y0 + kPieceRows);
    // Each column of the band: clear, opaque or neither all the way down,
    // from the least and the most alpha in it (a loop the compiler runs
    // many pixels at a time).
    std::fill(lo.begin(), lo.end(), std::uint8_t{255});
    std::fill(hi.begin(), hi.end(), std::uint8_t{0});
    for (int y = y0; y < y1; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels) +
                                                               static_cast<std::ptrdiff_t>(y) * pitch);
      for (int x = 0; x < w; ++x) {
        const auto a = static_cast<std::uint8_t>(row[x] >> 24);
        lo[static_cast<size_t>(x)] = std::min(lo[static_cast<size_t>(x)], a);
        hi[static_cast<size_t>(x)] = std::max(hi[static_cast<size_t>(x)], a);
      }
    }
    for (int x = 0; x < w; ++x)
      column[static_cast<size_t>(x)] = hi[static_cast<size_t>(x)] == 0    ? Cover::Clear
                                       : lo[static_cast<size_t>(x)] == 255 ? Cover::Opaque
                                                                           : Cover::Mixed;
    // Runs of alike columns; a clear or opaque one narrower than kPieceSide
    // is blended with its neighbours (as exact, and fewer copies), but for
    // a clear one at either side, which leaves out pixels at no copy more.
    runs.clear();
    for (int x = 0; x < w;) {
      int end = x + 1;
      while (end < w && column[static_cast<size_t>(end)] == column[static_cast<size_t>(x)]) ++end;
      Cover c = column[static_cast<size_t>(x)];
      const bool side = x == 0 || end == w;
      if (c != Cover::Mixed && end - x < kPieceSide && !(x == 0 && end == w) && !(c == Cover::Clear && side))
        c = Cover::Mixed;
      if (!runs.empty() && runs.back().c == c)
        runs.back().x1 = end;
      else
        runs.push_back(Run{x, end, c});
      x = end;
    }
    if (y0 > 0 && runs == lastRuns) {
      for (size_t i = lastStart; i < out.size(); ++i) out[i].src.h = y1 - out[i].src.y;
      continue;
    }
    lastStart = out.size();
    for (const Run& r : runs) {
      if (r.c != Cover::Mixed) anyPlain = true;
      if (r.c != Cover::Clear) out.push_back(Piece{SDL_Rect{r.x0, y0, r.x1 - r.x0, y1 - y0}, r.c == Cover::Opaque});
    }
    lastRuns = runs;
  }
  if (!anyPlain) return {};
  // A picture with nothing in it still has a piece, so that "none" keeps
  // meaning "copy it whole".
  if (out.empty()) out.push_back(Piece{SDL_Rect{0, 0, 0, 0}, false});
  return out;
}

Uint32 opaqueFormatOf(SDL_Renderer* r) {
  constexpr Uint32 kArgb = SDL_PIXELFORMAT_ARGB8888;
  SDL_Window* win = r ? SDL_RenderGetWindow(r) : nullptr;
  SDL_RendererInfo info;
  if (!win || SDL_GetRendererInfo(r, &info) != 0) return kArgb;
  const Uint32 want = SDL_GetWindowPixelFormat(win);
  if (SDL_BYTESPERPIXEL(want) != 4 || SDL_ISPIXELFORMAT_ALPHA(want) || SDL_ISPIXELFORMAT_FOURCC(want)) return kArgb;
  for (Uint32 i = 0; i < info.num_texture_formats; ++i)
    if (info.texture_formats[i] == want) return want;
  return kArgb;
}

SDL_Texture* opaqueTwin(SDL_Renderer* r, Uint32 format, const void* pixels, int pitch, int w, int h,
                        const std::vector<Piece>& pieces) {
  if (format == SDL_PIXELFORMAT_ARGB8888 || !pixels || w <= 0 || h <= 0) return nullptr;
  if (std::none_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.opaque; })) return nullptr;
  // Converted as SDL converts them when it copies the picture's opaque
  // pixels into the window: the bytes the window keeps are the same.
  std::vector<std::uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
  if (SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, pixels, pitch, format, px.data(), w * 4) != 0) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STATIC, w, h);
  if (t && SDL_UpdateTexture(t, nullptr, px.data(), w * 4) != 0) {
    SDL_DestroyTexture(t);
    t = nullptr;
  }
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  return t;
}

void copyPieces(SDL_Renderer* r, SDL_Texture* t, const std::vector<Piece>& pieces, int x, int y,
                SDL_Texture* opaqueTwin) {
  for (const bool opaque : {true, false}) {
    SDL_Texture* from = opaque && opaqueTwin ? opaqueTwin : t;
    SDL_SetTextureBlendMode(from, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    for (const Piece& p : pieces) {
      if (p.opaque != opaque || p.src.w <= 0 || p.src.h <= 0) continue;
      const SDL_Rect dst{x + p.src.x, y + p.src.y, p.src.w, p.src.h};
      SDL_RenderCopy(r, from, &p.src, &dst);
    }
  }
}

}  // namespace eng::sdl
