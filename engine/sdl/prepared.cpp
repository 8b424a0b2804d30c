#include "prepared.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace eng::sdl {

namespace {
// Further off an axis than this many pixels, from one end of the picture
// to the other, is a turn that needs the general path.
constexpr double kAxisSlack = 0.02;
}  // namespace

PreparedCopies::PreparedCopies(SDL_Renderer* renderer, const FrameTime& time, Pictures& pictures)
    : renderer_(renderer), time_(time), pictures_(pictures) {
  SDL_RendererInfo info;
  if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

PreparedCopies::~PreparedCopies() { clear(); }

void PreparedCopies::drop(Copy& k) {
  if (k.texture) SDL_DestroyTexture(k.texture);
  if (k.opaque) SDL_DestroyTexture(k.opaque);
  if (k.uncut) SDL_FreeSurface(k.uncut);
  k.texture = nullptr;
  k.opaque = nullptr;
  k.uncut = nullptr;
}

void PreparedCopies::cutWhenDue(Copy& k) {
  if (!k.uncut || ++k.draws < kPiecesAfter) return;
  k.pieces = piecesOf(k.uncut->pixels, k.uncut->pitch, k.uncut->w, k.uncut->h);
  // Its opaque pieces' twin, within the budget.
  const size_t twin = static_cast<size_t>(k.uncut->w) * static_cast<size_t>(k.uncut->h) * 4;
  if (bytes_ + twin <= kBudget) {
    k.opaque = opaqueTwin(renderer_, formatForOpaque(), k.uncut->pixels, k.uncut->pitch, k.uncut->w, k.uncut->h,
                          k.pieces);
    if (k.opaque) {
      k.bytes += twin;
      bytes_ += twin;
    }
  }
  SDL_FreeSurface(k.uncut);
  k.uncut = nullptr;
}

void PreparedCopies::clear() {
  for (auto& [k, e] : copies_) drop(e);
  copies_.clear();
  bytes_ = 0;
}

std::optional<PreparedCopies::Upright> PreparedCopies::upright(const Affine& m, const Bounds& b) {
  const Point o = m.apply({b.xMin, b.yMin}), pu = m.apply({b.xMax, b.yMin}), pv = m.apply({b.xMin, b.yMax});
  const double ux = pu.x - o.x, uy = pu.y - o.y, vx = pv.x - o.x, vy = pv.y - o.y;
  Upright u;
  if (std::fabs(uy) <= kAxisSlack && std::fabs(vx) <= kAxisSlack) {
    u.flipU = ux < 0;
    u.flipV = vy < 0;
  } else if (std::fabs(ux) <= kAxisSlack && std::fabs(vy) <= kAxisSlack) {
    u.swap = true;
    u.flipU = uy < 0;
    u.flipV = vx < 0;
  } else {
    return std::nullopt;
  }
  const double x0 = o.x + std::min(0.0, ux) + std::min(0.0, vx), x1 = o.x + std::max(0.0, ux) + std::max(0.0, vx);
  const double y0 = o.y + std::min(0.0, uy) + std::min(0.0, vy), y1 = o.y + std::max(0.0, uy) + std::max(0.0, vy);
  constexpr double kFar = 1 << 24;  // beyond any window: the general path clips it
  if (!(std::fabs(x0) < kFar && std::fabs(x1) < kFar && std::fabs(y0) < kFar && std::fabs(y1) < kFar))
    return std::nullopt;
  // The size alone decides how many pixels it takes, wherever it stands,
  // so that copies of one picture at one size share one prepared copy.
  u.rect = {static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
            static_cast<int>(std::lround(x1 - x0)), static_cast<int>(std::lround(y1 - y0))};
  return u;
}

Uint32 PreparedCopies::formatForOpaque() {
  if (formatKnown_) return opaqueFormat_;
  formatKnown_ = true;
  opaqueFormat_ = opaqueFormatOf(renderer_);
  return opaqueFormat_;
}

// The picture stretched (linearly, as the renderer would) to the pixels it
// covers, turned and mirrored as it lies there, in the wanted format (an
// opaque one's is the window's own).
SDL_Surface* PreparedCopies::make(SDL_Surface* px, const Wanted& want) {
  if (!px) return nullptr;
  const Upright& u = want.upright;
  const int w = u.rect.w, h = u.rect.h;
  const int sw = u.swap ? h : w, sh = u.swap ? w : h;  // in the picture's own orientation
  // Where the wanted format keeps the colours where ARGB8888 does and has
  // no alpha (the window's own, for an opaque picture, is mostly such),
  // the pixels are stretched in it as they are: the colours come out as
  // stretching and then converting gives them, without the pass and the
  // copy that converting takes. Only the byte that format leaves unused
  // differs.
  const bool sameColours = want.format == SDL_PIXELFORMAT_RGB888;
  const Uint32 work = sameColours ? want.format : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* from = px;
  if (sameColours) {
    from = SDL_CreateRGBSurfaceWithFormatFrom(px->pixels, px->w, px->h, 32, px->pitch, work);
    if (!from) return nullptr;
  }
  SDL_Surface* stretched = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, work);
  int rc = -1;
  if (stretched && sw == from->w && sh == from->h) {
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    rc = SDL_BlitSurface(from, nullptr, stretched, nullptr);
  } else if (stretched) {
    rc = SDL_SoftStretchLinear(from, nullptr, stretched, nullptr);
  }
  if (from != px) SDL_FreeSurface(from);
  if (!stretched) return nullptr;
  SDL_Surface* out = stretched;
  if (rc == 0 && u.turn() != 0) {
    out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, work);
    if (out) {
      const auto* src = static_cast<const Uint8*>(stretched->pixels);
      for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < w; ++x) {
          int s = u.swap ? y : x, t = u.swap ? x : y;
          if (u.flipU) s = sw - 1 - s;
          if (u.flipV) t = sh - 1 - t;
          row[x] = reinterpret_cast<const Uint32*>(src + t * stretched->pitch)[s];
        }
      }
    }
    SDL_FreeSurface(stretched);
  }
  if (!out || rc != 0) {
    if (out) SDL_FreeSurface(out);
    return nullptr;
  }
  if (want.format != out->format->format) {
    if (SDL_Surface* conv = SDL_ConvertSurfaceFormat(out, want.format, 0)) {
      SDL_FreeSurface(out);
      out = conv;
    }
  }
  return out;
}

SDL_Texture* PreparedCopies::textureOf(SDL_Surface* out, bool opaque, size_t& bytes, SDL_Surface** uncut) {
  if (!out) return nullptr;
  const int across = out->w + (uncut && opaque && software_ && out->w % 2 == 0 ? 1 : 0);
  SDL_Texture* t = SDL_CreateTexture(renderer_, out->format->format, SDL_TEXTUREACCESS_STATIC, across, out->h);
  const SDL_Rect pixels{0, 0, out->w, out->h};
  if (t && SDL_UpdateTexture(t, &pixels, out->pixels, out->pitch) != 0) {
    SDL_DestroyTexture(t);
    t = nullptr;
  }
  if (t) bytes = static_cast<size_t>(across) * static_cast<size_t>(out->h) * 4;
  // A see-through one kept is cut into pieces a few draws on.
  if (t && uncut && !opaque && software_ && out->format->format == SDL_PIXELFORMAT_ARGB8888)
    *uncut = out;
  else
    SDL_FreeSurface(out);
  return t;
}

SDL_Texture* PreparedCopies::prepare(Picture& p, const Upright& u, bool opaque, size_t& bytes,
                                     SDL_Surface** uncut) {
  SDL_Surface* px = pictures_.pixelsOf(p);
  if (!px) return nullptr;
  const Wanted want{Key{}, u, opaque ? formatForOpaque() : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888), opaque};
  return textureOf(make(px, want), opaque, bytes, uncut);
}

std::optional<PreparedCopies::Wanted> PreparedCopies::wanted(const DrawEntry& e, const Affine& m, size_t pending) {
  if (!software_) return std::nullopt;
  const std::optional<Upright> u = upright(m, e.box);
  if (!u || u->rect.w <= 0 || u->rect.h <= 0) return std::nullopt;
  const size_t bytes = static_cast<size_t>(u->rect.w) * static_cast<size_t>(u->rect.h) * 4;
  if (bytes > kBudget / 4 || bytes_ + pending + bytes > kBudget) return std::nullopt;
  Key key{e.resolvedPath, u->rect.w, u->rect.h, u->turn()};
  if (auto it = copies_.find(key); it != copies_.end() && (it->second.texture || it->second.failed))
    return std::nullopt;
  const bool opaque = e.blend == Blend::Opaque;
  const Uint32 format = opaque ? formatForOpaque() : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
  return Wanted{std::move(key), *u, format, opaque};
}

void PreparedCopies::adopt(const Wanted& w, SDL_Surface* made) {
  if (!made) return;
  auto [it, fresh] = copies_.try_emplace(w.key);
  Copy& k = it->second;
  // A new one counts as asked for by no frame before this one.
  if (fresh) k.lastDraw = time_.frame - 2;
  if (k.texture || k.failed) {
    SDL_FreeSurface(made);
    return;
  }
  k.texture = textureOf(made, w.opaque, k.bytes, &k.uncut);
  if (!k.texture) return;  // its draw makes one for itself, as it would have
  k.ahead = true;
  bytes_ += k.bytes;
}

bool PreparedCopies::draw(const DrawEntry& e, Picture& p, const Affine& m, SDL_Color c) {
  const std::optional<Upright> u = upright(m, e.box);
  if (!u) return false;
  if (u->rect.w <= 0 || u->rect.h <= 0) return true;  // covers no whole pixel
  const size_t bytes = static_cast<size_t>(u->rect.w) * static_cast<size_t>(u->rect.h) * 4;
  if (bytes > kBudget / 4) return false;
  const bool opaque = e.blend == Blend::Opaque;
  auto [it, fresh] = copies_.try_emplace(Key{e.resolvedPath, u->rect.w, u->rect.h, u->turn()});
  Copy& k = it->second;
  const bool askedLastDraw = !fresh && k.lastDraw == time_.frame - 1;
  k.lastDraw = time_.frame;
  k.lastMs = time_.now;
  if (k.failed) return false;  // the general path draws it from now on
  if (k.texture && k.ahead && askedLastDraw) k.ahead = false;
  if (!k.texture && askedLastDraw && bytes_ + bytes <= kBudget) {
    k.texture = prepare(p, *u, opaque, k.bytes, &k.uncut);
    if (!k.texture) {
      k.failed = true;
      return false;
    }
    bytes_ += k.bytes;
  }
  if (k.texture) {
    cutWhenDue(k);
    copy(k.texture, u->rect, c, opaque, &k.pieces, k.opaque);
    return true;
  }
  // Not kept (yet): on the software renderer a copy made for this draw
  // alone costs what stretching it would, and needs no texture at the
  // file's size. (That renderer also draws a quarter turn that is
  // mirrored as a half turn.)
  if (!software_) return false;
  size_t onceBytes = 0;
  SDL_Texture* once = prepare(p, *u, opaque, onceBytes);
  if (!once) return false;
  copy(once, u->rect, c, opaque);
  SDL_DestroyTexture(once);
  return true;
}

SDL_Texture* PreparedCopies::kept(const DrawEntry& e, const Affine& m, SDL_Color c, SDL_Rect& rect,
                                  std::uint64_t& key, const std::vector<Piece>** pieces) {
  if (!pieces_ || e.blend == Blend::Opaque || c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255) return nullptr;
  const std::optional<Upright> u = upright(m, e.box);
  if (!u || u->rect.w <= 0 || u->rect.h <= 0) return nullptr;
  auto it = copies_.find(Key{e.resolvedPath, u->rect.w, u->rect.h, u->turn()});
  if (it == copies_.end() || !it->second.texture) return nullptr;
  it->second.lastDraw = time_.frame;
  it->second.lastMs = time_.now;
  cutWhenDue(it->second);
  rect = u->rect;
  key = std::hash<std::string>{}(e.resolvedPath);
  for (int v : {u->rect.w, u->rect.h, u->turn()}) key = key * 0x100000001b3ull ^ static_cast<std::uint64_t>(v);
  if (pieces) *pieces = &it->second.pieces;
  return it->second.texture;
}

const std::vector<Piece>* PreparedCopies::keptPieces(const DrawEntry& e, const Affine& m, SDL_Color c,
                                                     SDL_Rect& rect) const {
  if (!pieces_ || e.blend == Blend::Opaque || c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255) return nullptr;
  const std::optional<Upright> u = upright(m, e.box);
  if (!u || u->rect.w <= 0 || u->rect.h <= 0) return nullptr;
  auto it = copies_.find(Key{e.resolvedPath, u->rect.w, u->rect.h, u->turn()});
  if (it == copies_.end() || !it->second.texture || it->second.pieces.empty()) return nullptr;
  rect = u->rect;
  return &it->second.pieces;
}

void PreparedCopies::keep(const DrawEntry& e, const Picture& p, const Affine& m) {
  std::optional<Key> key;
  if (const std::optional<Upright> u = upright(m, e.box)) {
    key = Key{e.resolvedPath, u->rect.w, u->rect.h, u->turn()};
  } else if (p.w > 0 && p.h > 0) {
    const Bounds& b = e.box;
    const Point o = m.apply({b.xMin, b.yMin}), pu = m.apply({b.xMax, b.yMin}), pv = m.apply({b.xMin, b.yMax});
    const double lu = std::hypot(pu.x - o.x, pu.y - o.y), lv = std::hypot(pv.x - o.x, pv.y - o.y);
    if (lu < p.w || lv < p.h)
      key = Key{e.resolvedPath, std::clamp(static_cast<int>(std::lround(lu)), 1, p.w),
                std::clamp(static_cast<int>(std::lround(lv)), 1, p.h), Upright::kAnyTurn};
  }
  if (!key) return;
  auto it = copies_.find(*key);
  if (it == copies_.end()) return;
  it->second.lastDraw = time_.frame;
  it->second.lastMs = time_.now;
  if (it->second.texture) cutWhenDue(it->second);
}

bool PreparedCopies::copiesOneToOne(const DrawEntry& e, const Affine& m) const {
  const std::optional<Upright> u = upright(m, e.box);
  if (!u) return false;
  return static_cast<size_t>(std::max(u->rect.w, 0)) * static_cast<size_t>(std::max(u->rect.h, 0)) * 4 <= kBudget / 4;
}

SDL_Texture* PreparedCopies::turned(const DrawEntry& e, Picture& p, const Affine& m, SDL_Texture*& once) {
  once = nullptr;
  if (!software_ || p.w <= 0 || p.h <= 0) return nullptr;
  const Bounds& b = e.box;
  const Point o = m.apply({b.xMin, b.yMin}), pu = m.apply({b.xMax, b.yMin}), pv = m.apply({b.xMin, b.yMax});
  const double lu = std::hypot(pu.x - o.x, pu.y - o.y), lv = std::hypot(pv.x - o.x, pv.y - o.y);
  if (!(lu < p.w || lv < p.h)) return nullptr;  // as large as the file or larger (or not a number)
  Upright u;
  u.rect.w = std::clamp(static_cast<int>(std::lround(lu)), 1, p.w);
  u.rect.h = std::clamp(static_cast<int>(std::lround(lv)), 1, p.h);
  const bool opaque = e.blend == Blend::Opaque;
  const size_t bytes = static_cast<size_t>(u.rect.w) * static_cast<size_t>(u.rect.h) * 4;
  auto [it, fresh] = copies_.try_emplace(Key{e.resolvedPath, u.rect.w, u.rect.h, Upright::kAnyTurn});
  Copy& k = it->second;
  const bool askedLastDraw = !fresh && k.lastDraw == time_.frame - 1;
  k.lastDraw = time_.frame;
  k.lastMs = time_.now;
  if (!k.texture && !k.failed && askedLastDraw && bytes <= kBudget / 4 && bytes_ + bytes <= kBudget) {
    k.texture = prepare(p, u, opaque, k.bytes);
    if (k.texture)
      bytes_ += k.bytes;
    else
      k.failed = true;
  }
  if (k.texture) return k.texture;
  if (k.failed) return nullptr;
  // Not kept (yet): made for this draw alone, as an upright one is.
  size_t onceBytes = 0;
  once = prepare(p, u, opaque, onceBytes);
  return once;
}

void PreparedCopies::copy(SDL_Texture* t, const SDL_Rect& rect, SDL_Color c, bool opaque,
                          const std::vector<Piece>* pieces, SDL_Texture* opaqueTwin) {
  SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t, c.a);
  // Untinted at full opacity, its opaque pixels are themselves.
  if (pieces_ && pieces && !pieces->empty() && !opaque && c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255) {
    copyPieces(renderer_, t, *pieces, rect.x, rect.y, opaqueTwin);
    return;
  }
  SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // One to one, from its pixels (a kept one may be a column wider).
  const SDL_Rect pixels{0, 0, rect.w, rect.h};
  SDL_RenderCopy(renderer_, t, &pixels, &rect);
}

void PreparedCopies::release() {
  for (auto it = copies_.begin(); it != copies_.end();) {
    Copy& k = it->second;
    // A copy made ahead goes with the first frame that does not draw it.
    const bool stale = !k.texture ? k.lastDraw < time_.frame - 1
                       : k.ahead  ? k.lastDraw != time_.frame
                                  : k.lastDraw != time_.frame && time_.now - k.lastMs >= Pictures::kIdleMs;
    if (stale) {
      drop(k);
      bytes_ -= k.bytes;
      it = copies_.erase(it);
    } else {
      ++it;
    }
  }
}

size_t PreparedCopies::count() const {
  size_t n = 0;
  for (auto& [k, e] : copies_)
    if (e.texture) ++n;
  return n;
}

}  // namespace eng::sdl
