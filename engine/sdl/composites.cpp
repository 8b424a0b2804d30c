// The shapes' composites: a tile, or a see-through picture, and what is
// blended on it (a picture, texts) drawn as one kept picture of them.
#include "shapes.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "shape_geometry.h"

namespace eng::sdl {

namespace {

bool within(const SDL_Rect& outer, const SDL_Rect& r) {
  return r.x >= outer.x && r.y >= outer.y && r.x + r.w <= outer.x + outer.w && r.y + r.h <= outer.y + outer.h;
}

}  // namespace

int Shapes::drawWithPicture(const DrawEntry& e, const Affine& m, const OnTile& on) {
  if (!software_ || !copies_ || !on.texture || on.rect.w <= 0 || on.rect.h <= 0) return 0;
  const SDL_Color fill = vertexColor(e.tint, e.opacity);
  const SDL_Color stroke = e.strokeWidth > 0 ? vertexColor(e.strokeColor, e.opacity) : SDL_Color{0, 0, 0, 0};
  int drawn = 0;
  if (!tileFromCopy(e, m, fill, stroke, &on, &drawn)) return 0;
  return drawn;
}

bool Shapes::drawWithTexts(const OnTile& picture, const std::vector<Piece>& pieces, std::span<const TextOn> texts) {
  const SDL_Rect& r = picture.rect;
  if (!software_ || !copies_ || !targets_ || !picture.texture || pieces.empty() || texts.empty() || r.w <= 0 ||
      r.h <= 0 || r.w > 2048 || r.h > 2048)
    return false;
  // A text partly beyond the window or the screen's area is stretched
  // clipped there, which samples it otherwise: such texts are drawn so.
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  const SDL_Rect output{0, 0, ow, oh};
  SDL_Rect open{0, 0, 0, 0};
  if (!SDL_IntersectRect(&output, &area_, &open)) return false;
  layers_.resize(texts.size());
  std::uint64_t key = picture.key;
  auto mix = [&key](std::uint64_t v) { key = (key ^ v) * 0x100000001b3ull; };
  mix(2);
  for (size_t i = 0; i < texts.size(); ++i) {
    const TextOn& t = texts[i];
    int nu = 1, nv = 1;
    if (!t.texture || inPieces(t.texture, t.m, t.x0, t.y0, t.x1, t.y1, nu, nv)) return false;
    Layer& l = layers_[i];
    l.texture = t.texture;
    l.mode = t.mode;
    l.verts = {vertex(t.m, t.x0, t.y0, t.c, 0, 0), vertex(t.m, t.x1, t.y0, t.c, 1, 0),
               vertex(t.m, t.x1, t.y1, t.c, 1, 1), vertex(t.m, t.x0, t.y1, t.c, 0, 1)};
    // Moved to the picture's corner by whole pixels, which the renderer
    // takes exactly (the corners stay at or right of it and below it),
    // they set the pixels they set in the window, so moved.
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    for (SDL_Vertex& v : l.verts) {
      if (!(v.position.x >= r.x && v.position.y >= r.y && v.position.x <= r.x + r.w && v.position.y <= r.y + r.h))
        return false;
      v.position.x -= static_cast<float>(r.x);
      v.position.y -= static_cast<float>(r.y);
      minX = std::min(minX, v.position.x);
      minY = std::min(minY, v.position.y);
      maxX = std::max(maxX, v.position.x);
      maxY = std::max(maxY, v.position.y);
      // The renderer sets a corner at the whole pixel its position is
      // cut to, so a text moved by whole pixels within a few of them on
      // the picture, the last bits of its position rounded otherwise,
      // shows the same pixels.
      mix(static_cast<std::uint32_t>(static_cast<int>(v.position.x)) |
          (std::uint64_t{static_cast<std::uint32_t>(static_cast<int>(v.position.y))} << 32));
      mix(packed(v.color));
    }
    // (And a box copied upright takes the width and height cut so.)
    const std::vector<SDL_Vertex>& q = l.verts;
    mix(static_cast<std::uint32_t>(static_cast<int>(q[2].position.x - q[0].position.x)) |
        (std::uint64_t{static_cast<std::uint32_t>(static_cast<int>(q[2].position.y - q[0].position.y))} << 32));
    // The pixels it may touch: all on opaque pixels of the picture.
    const int ax = static_cast<int>(std::floor(minX)), ay = static_cast<int>(std::floor(minY));
    l.at = {ax, ay, static_cast<int>(std::ceil(maxX)) + 1 - ax, static_cast<int>(std::ceil(maxY)) + 1 - ay};
    SDL_Rect in{0, 0, 0, 0};
    const SDL_Rect whole{0, 0, r.w, r.h};
    SDL_IntersectRect(&l.at, &whole, &in);
    l.at = in;
    if (in.w > 0 && in.h > 0 && (!opaqueUnder(pieces, in) || !within(open, {in.x + r.x, in.y + r.y, in.w, in.h})))
      return false;
    mix(t.key);
    mix(static_cast<std::uint64_t>(t.mode));
  }
  Kept* cell = composite(key, picture.texture, r.w, r.h, layers_);
  if (!cell) return false;
  copyPieces(renderer_, cell->texture, cell->pieces, r.x, r.y, cell->opaque);
  return true;
}

// A base picture with layers blended on it, as the window has them drawn
// one after the other there: each layer lies on opaque pixels of the base
// alone, so each of its pixels is blended over the base's as it would be
// over the same pixel in the window. Kept by key, for what they all are.
Shapes::Kept* Shapes::composite(std::uint64_t key, SDL_Texture* base, int w, int h, std::span<const Layer> layers) {
  auto [it, fresh] = cells_.try_emplace(TileKey{key, w, h});
  Kept& cell = it->second;
  // Made the second frame in a row that asks for it: a drawer scrolled
  // by fractions of a pixel asks for each only once or twice.
  const bool askedBefore = !fresh && cell.lastFrame == frame_ - 1;
  if (!fresh && cell.lastFrame == frame_) return cell.texture ? &cell : nullptr;
  cell.lastFrame = frame_;
  if (cell.texture) return &cell;
  if (!askedBefore) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!t) return nullptr;
  std::vector<Uint32> px(static_cast<size_t>(w) * h);
  bool read = false;
  {
    IntoTexture into(renderer_, t);
    if (!into.ok()) {
      SDL_DestroyTexture(t);
      return nullptr;
    }
    SDL_SetTextureBlendMode(base, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, base, nullptr, nullptr);
    SDL_SetTextureBlendMode(base, SDL_BLENDMODE_BLEND);
    for (const Layer& l : layers) {
      SDL_SetTextureBlendMode(l.texture, l.mode);
      if (l.verts.empty()) {
        SDL_SetTextureColorMod(l.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(l.texture, 255);
        SDL_RenderCopy(renderer_, l.texture, nullptr, &l.at);
      } else {
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, l.texture, l.verts.data(), static_cast<int>(l.verts.size()), idx, 6);
      }
    }
    read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) == 0;
  }
  SDL_DestroyTexture(t);
  // Blending leaves an opaque pixel a step short of opaque now and then:
  // under the layers the base is opaque throughout, and so is the cell.
  const SDL_Rect whole{0, 0, w, h};
  t = read ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h) : nullptr;
  if (t) {
    for (const Layer& l : layers) {
      SDL_Rect in{0, 0, 0, 0};
      if (!SDL_IntersectRect(&l.at, &whole, &in)) continue;
      for (int y = in.y; y < in.y + in.h; ++y)
        for (int x = in.x; x < in.x + in.w; ++x) px[static_cast<size_t>(y) * w + x] |= 0xFF000000u;
    }
    if (SDL_UpdateTexture(t, nullptr, px.data(), w * 4) != 0) {
      SDL_DestroyTexture(t);
      t = nullptr;
    }
  }
  if (!t) {
    cells_.erase(it);
    return nullptr;
  }
  cell.pieces = piecesOf(px.data(), w * 4, w, h);
  cell.opaque = opaqueTwin(renderer_, opaqueFormatOf(renderer_), px.data(), w * 4, w, h, cell.pieces);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  cell.texture = t;
  cell.w = w;
  cell.h = h;
  return &cell;
}

bool Shapes::opaqueUnder(const std::vector<Piece>& pieces, const SDL_Rect& r) {
  if (pieces.empty()) return false;
  long covered = 0;
  for (const Piece& p : pieces) {
    SDL_Rect both{0, 0, 0, 0};
    if (p.opaque && SDL_IntersectRect(&p.src, &r, &both)) covered += static_cast<long>(both.w) * both.h;
  }
  return covered == static_cast<long>(r.w) * r.h;
}

}  // namespace eng::sdl
