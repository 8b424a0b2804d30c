#include "shapes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cfloat>
#include <cstdint>
#include <cstring>

#include "shape_geometry.h"

namespace eng::sdl {

namespace {

constexpr double kMostPieces = 1 << 22;

// A colour's texture is made when it is asked for a second time within
// this many frames (not for each step of a fade); it and a tile's picture
// are kept while the frames go on asking for them.
constexpr long kIdleFrames = 30;
// A composite (a cell, a card with its name) is kept for longer: a strip
// dragged to and fro leaves a card out of view for a second or two.
constexpr long kCellIdleFrames = 90;

// The outline of a box with rounded corners, offset outwards by off (an
// exact offset: corners of radius r + off, sharp once that reaches 0).
// Each corner has seg + 1 points whatever the offset, so an inner and an
// outer outline pair up point by point.
std::vector<Point> outline(double cx, double cy, double hw, double hh, double r, double off, int seg) {
  std::vector<Point> pts;
  const double sx[4] = {1, 1, -1, -1}, sy[4] = {-1, 1, 1, -1};
  const double start[4] = {-90, 0, 90, 180};
  for (int k = 0; k < 4; ++k) {
    const double ccx = cx + sx[k] * (hw - r), ccy = cy + sy[k] * (hh - r);
    const double rr = r + off;
    for (int i = 0; i <= seg; ++i) {
      if (r <= 0 || rr <= 0) {
        pts.push_back({ccx + sx[k] * rr, ccy + sy[k] * rr});
      } else {
        const double a = (start[k] + 90.0 * i / seg) * M_PI / 180.0;
        pts.push_back({ccx + rr * std::cos(a), ccy + rr * std::sin(a)});
      }
    }
  }
  return pts;
}

}  // namespace

Shapes::Shapes(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info;
  if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    targets_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
  }
}

Shapes::~Shapes() { release(true); }

void Shapes::drop(Kept& k) {
  if (k.texture) SDL_DestroyTexture(k.texture);
  if (k.opaque) SDL_DestroyTexture(k.opaque);
  k.texture = nullptr;
  k.opaque = nullptr;
}

void Shapes::beginFrame(long frame, const SDL_Rect& area) {
  frame_ = frame;
  area_ = area;
}

void Shapes::release(bool all) {
  // The kept textures not drawn for a while (or all of them) go.
  auto prune = [&](auto& kept, long idle) {
    for (auto it = kept.begin(); it != kept.end();) {
      if (all || frame_ - it->second.lastFrame > idle) {
        drop(it->second);
        it = kept.erase(it);
      } else {
        ++it;
      }
    }
  };
  prune(colours_, kIdleFrames);
  prune(cells_, kCellIdleFrames);
  prune(tiles_, kIdleFrames);
}

double Shapes::pieceSide(int texSide) {
  // A piece's triangle is at most half of a square of this side.
  return std::sqrt(kBlitterLimit / 4 / std::max(1, texSide));
}

bool Shapes::inPieces(SDL_Texture* tex, const Affine& m, double x0, double y0, double x1, double y1, int& nu,
                      int& nv) const {
  const Point o = m.apply({x0, y0}), pu = m.apply({x1, y0}), pv = m.apply({x0, y1});
  const double ux = pu.x - o.x, uy = pu.y - o.y, vx = pv.x - o.x, vy = pv.y - o.y;
  int tw = 0, th = 0;
  // An upright box goes to the renderer's own copy, not to the triangles.
  const bool upright = (ux == 0 && vy == 0) || (uy == 0 && vx == 0);
  nu = nv = 1;
  if (software_ && tex && !upright && SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) == 0) {
    const double side = pieceSide(std::max(tw, th));
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    if (4.0 * std::max(tw, th) * std::fabs(ux * vy - uy * vx) > kBlitterLimit) {
      const double du = std::ceil(lu / side), dv = std::ceil(lv / side);
      // Beyond any window many times over: nothing the blitter could take.
      nu = nv = 0;
      if (du * dv <= kMostPieces) {
        nu = static_cast<int>(du);
        nv = static_cast<int>(dv);
      }
      return true;
    }
  }
  return false;
}

void Shapes::quad(SDL_Texture* tex, const Affine& m, double x0, double y0, double x1, double y1, SDL_Color c) {
  int nu = 1, nv = 1;
  if (inPieces(tex, m, x0, y0, x1, y1, nu, nv)) {
    if (nu > 0) piecewise(tex, m, x0, y0, x1, y1, c, nu, nv);
    return;
  }
  const SDL_Vertex v[4] = {vertex(m, x0, y0, c, 0, 0), vertex(m, x1, y0, c, 1, 0), vertex(m, x1, y1, c, 1, 1),
                           vertex(m, x0, y1, c, 0, 1)};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, tex, v, 4, idx, 6);
}

// The box in nu x nv pieces sharing their corners; those wholly outside
// the window are left out (the blitter takes positions in ints too).
void Shapes::piecewise(SDL_Texture* tex, const Affine& m, double x0, double y0, double x1, double y1, SDL_Color c,
                       int nu, int nv) {
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  verts_.clear();
  indices_.clear();
  const double du = (x1 - x0) / nu, dv = (y1 - y0) / nv;
  for (int j = 0; j < nv; ++j) {
    for (int i = 0; i < nu; ++i) {
      const double ax = x0 + du * i, bx = i + 1 == nu ? x1 : x0 + du * (i + 1);
      const double ay = y0 + dv * j, by = j + 1 == nv ? y1 : y0 + dv * (j + 1);
      const SDL_Vertex p[4] = {
          vertex(m, ax, ay, c, static_cast<float>(double(i) / nu), static_cast<float>(double(j) / nv)),
          vertex(m, bx, ay, c, static_cast<float>(double(i + 1) / nu), static_cast<float>(double(j) / nv)),
          vertex(m, bx, by, c, static_cast<float>(double(i + 1) / nu), static_cast<float>(double(j + 1) / nv)),
          vertex(m, ax, by, c, static_cast<float>(double(i) / nu), static_cast<float>(double(j + 1) / nv))};
      float minX = p[0].position.x, maxX = minX, minY = p[0].position.y, maxY = minY;
      for (const SDL_Vertex& q : p) {
        minX = std::min(minX, q.position.x);
        maxX = std::max(maxX, q.position.x);
        minY = std::min(minY, q.position.y);
        maxY = std::max(maxY, q.position.y);
      }
      if (maxX < 0 || maxY < 0 || minX > ow || minY > oh) continue;
      const int k = static_cast<int>(verts_.size());
      verts_.insert(verts_.end(), p, p + 4);
      indices_.insert(indices_.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
    }
    // In batches, so that a huge box needs no huge buffer.
    if (verts_.size() >= 4096 || j + 1 == nv) {
      if (!indices_.empty())
        SDL_RenderGeometry(renderer_, tex, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
      verts_.clear();
      indices_.clear();
    }
  }
}

void Shapes::fillPolygon(const Affine& m, const std::vector<Point>& pts, Point centre, SDL_Color c) {
  verts_.clear();
  indices_.clear();
  verts_.push_back(vertex(m, centre.x, centre.y, c));
  for (auto& p : pts) verts_.push_back(vertex(m, p.x, p.y, c));
  const int n = static_cast<int>(pts.size());
  for (int i = 0; i < n; ++i) {
    indices_.push_back(0);
    indices_.push_back(1 + i);
    indices_.push_back(1 + (i + 1) % n);
  }
  submit();
}

void Shapes::ring(const Affine& m, const std::vector<Point>& outer, const std::vector<Point>& inner, SDL_Color c) {
  // The two triangles of each piece are not sent one after the other:
  // SDL's software renderer draws such a pair, when it makes an upright
  // rectangle, as a filled rectangle whose rounding leaves a seam beside
  // the triangles next to it.
  verts_.clear();
  indices_.clear();
  const int n = static_cast<int>(outer.size());
  for (int i = 0; i < n; ++i) {
    verts_.push_back(vertex(m, outer[i].x, outer[i].y, c));
    verts_.push_back(vertex(m, inner[i].x, inner[i].y, c));
  }
  for (int half = 0; half < 2; ++half)
    for (int i = 0; i < n; ++i) {
      const int j = (i + 1) % n;
      const int o0 = 2 * i, i0 = 2 * i + 1, o1 = 2 * j, i1 = 2 * j + 1;
      if (half == 0)
        indices_.insert(indices_.end(), {o0, o1, i1});
      else
        indices_.insert(indices_.end(), {o0, i1, i0});
    }
  submit();
}

void Shapes::draw(const DrawEntry& e, const Affine& m) {
  const SDL_Color fill = vertexColor(e.tint, e.opacity);
  const SDL_Color stroke =
      e.strokeWidth > 0 ? vertexColor(e.strokeColor, e.opacity) : SDL_Color{0, 0, 0, 0};
  if (software_ && copies_) {
    if (stroke.a == 0 && e.cornerRadius <= 0 && uprightRect(e, m, fill)) return;
    if (tileFromCopy(e, m, fill, stroke)) return;
  }
  drawDirect(e, m, fill, stroke);
}

// An upright rectangle without a stroke. SDL's software renderer sets a
// triangle's corners on whole pixels, cutting off the fraction of their
// position, so the triangles of the rectangle set the pixels of the
// rectangle so cut: an opaque colour as a filled rectangle does, a blended
// one as a copy of a texture of that colour does (the two blend alike). A
// colour's texture is made the second time it is asked for within
// kIdleFrames.
bool Shapes::uprightRect(const DrawEntry& e, const Affine& m, SDL_Color fill) {
  if (fill.a == 0) return true;
  if (m.b != 0 || m.c != 0) return false;
  const Bounds& b = e.box;
  const Point p0 = m.apply({b.xMin, b.yMin}), p1 = m.apply({b.xMax, b.yMax});
  const double ax0 = area_.x, ay0 = area_.y, ax1 = area_.x + area_.w, ay1 = area_.y + area_.h;
  // Beyond the area nothing shows; within it, the corners as cut.
  auto cut = [](double v, double lo, double hi) {
    if (v <= lo) return static_cast<int>(lo);
    if (v >= hi) return static_cast<int>(hi);
    return static_cast<int>(static_cast<float>(v));
  };
  const int x0 = cut(std::min(p0.x, p1.x), ax0, ax1), x1 = cut(std::max(p0.x, p1.x), ax0, ax1);
  const int y0 = cut(std::min(p0.y, p1.y), ay0, ay1), y1 = cut(std::max(p0.y, p1.y), ay0, ay1);
  const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
  if (r.w <= 0 || r.h <= 0) return true;
  if (e.blend == Blend::Opaque || fill.a == 255) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, fill.r, fill.g, fill.b, fill.a);
    SDL_RenderFillRect(renderer_, &r);
    return true;
  }
  Kept* k = keptColour(packed(fill), area_.w, area_.h);
  if (!k || !k->texture || r.w > k->w || r.h > k->h) return false;
  const SDL_Rect src{0, 0, r.w, r.h};
  SDL_RenderCopy(renderer_, k->texture, &src, &r);
  return true;
}

Shapes::Kept* Shapes::keptColour(Uint32 rgba, int w, int h) {
  if (w <= 0 || h <= 0) return nullptr;
  auto [it, fresh] = colours_.try_emplace(rgba);
  Kept& k = it->second;
  const bool askedBefore = !fresh && k.lastFrame >= frame_ - kIdleFrames;
  k.lastFrame = frame_;
  if (k.texture && (k.w < w || k.h < h)) drop(k);
  if (!k.texture && askedBefore) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) {
      SDL_FillRect(s, nullptr, rgba);
      k.texture = SDL_CreateTextureFromSurface(renderer_, s);
      SDL_FreeSurface(s);
      if (k.texture) SDL_SetTextureBlendMode(k.texture, SDL_BLENDMODE_BLEND);
      k.w = w;
      k.h = h;
    }
  }
  return &k;
}

// Untextured triangles: drawn, or kept for a tile while one is captured.
void Shapes::submit() {
  if (capturing_) {
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer_, &mode);
    captured_.push_back(Batch{verts_, indices_, mode});
    return;
  }
  SDL_RenderGeometry(renderer_, nullptr, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

// An opaque rounded rectangle (fill and stroke each opaque or absent),
// upright, about the screen's area: SDL's software renderer sets a
// triangle's corners on whole pixels (cutting off the fraction of its
// position), so a rounded rectangle whose corners, so cut, lie as those of
// one drawn before, moved by whole pixels, comes out as that one moved.
// Such a picture is drawn once into a see-through texture (which costs
// what drawing it does) and copied one to one from then on: a drawer that
// scrolls meets a few dozen of them, and draws each once.
bool Shapes::tileFromCopy(const DrawEntry& e, const Affine& m, SDL_Color fill, SDL_Color stroke, const OnTile* on,
                          int* drawn) {
  if (!targets_ || e.cornerRadius <= 0) return false;
  if ((fill.a != 0 && fill.a != 255) || (stroke.a != 0 && stroke.a != 255)) return false;
  if (m.b != 0 || m.c != 0) return false;
  capturing_ = true;
  captured_.clear();
  drawDirect(e, m, fill, stroke);
  capturing_ = false;
  // The corners as the triangles take them, and the box they lie in.
  int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
  bool inside = true;
  for (Batch& b : captured_)
    for (SDL_Vertex& v : b.verts) {
      // Partly beyond the area (a tile scrolled half out of the window) is
      // as good: the copy is cut where the triangles would be.
      constexpr float kBeyond = 2048;
      if (!(v.position.x >= area_.x - kBeyond && v.position.y >= area_.y - kBeyond &&
            v.position.x < area_.x + area_.w + kBeyond && v.position.y < area_.y + area_.h + kBeyond)) {
        inside = false;
        break;
      }
      const int x = static_cast<int>(v.position.x), y = static_cast<int>(v.position.y);
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  auto direct = [&] {
    if (drawn) *drawn = 1;  // the picture is drawn over it
    for (Batch& b : captured_) {
      SDL_SetRenderDrawBlendMode(renderer_, b.mode);
      SDL_RenderGeometry(renderer_, nullptr, b.verts.data(), static_cast<int>(b.verts.size()), b.indices.data(),
                         static_cast<int>(b.indices.size()));
    }
    return true;
  };
  if (!inside || captured_.empty() || x1 - x0 > 1024 || y1 - y0 > 1024) return direct();
  // What the picture is made of, from its corner: a digest of the corners
  // moved there, the triangles and their colours and blending.
  std::uint64_t h = 0xcbf29ce484222325ull;
  auto mix = [&h](std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= (v >> (8 * i)) & 0xFF;
      h *= 0x100000001b3ull;
    }
  };
  for (const Batch& b : captured_) {
    mix(static_cast<std::uint64_t>(b.mode));
    mix(b.verts.size());
    for (const SDL_Vertex& v : b.verts) {
      mix(static_cast<std::uint64_t>(static_cast<int>(v.position.x) - x0) |
          (static_cast<std::uint64_t>(static_cast<int>(v.position.y) - y0) << 32));
      mix(packed(v.color));
    }
    for (int i : b.indices) mix(static_cast<std::uint64_t>(i));
  }
  const int w = x1 - x0 + 3, hgt = y1 - y0 + 3;
  auto [it, fresh] = tiles_.try_emplace(TileKey{h, w, hgt});
  Kept& k = it->second;
  k.lastFrame = frame_;
  if (!k.texture) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, hgt);
    if (!t) return direct();
    IntoTexture into(renderer_, t);
    if (!into.ok()) {
      SDL_DestroyTexture(t);
      return direct();
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // The same corners, on whole pixels, a pixel in from the texture's.
    for (Batch& b : captured_) {
      for (SDL_Vertex& v : b.verts) {
        v.position.x = static_cast<float>(static_cast<int>(v.position.x) - x0 + 1);
        v.position.y = static_cast<float>(static_cast<int>(v.position.y) - y0 + 1);
      }
      SDL_SetRenderDrawBlendMode(renderer_, b.mode);
      SDL_RenderGeometry(renderer_, nullptr, b.verts.data(), static_cast<int>(b.verts.size()), b.indices.data(),
                         static_cast<int>(b.indices.size()));
    }
    std::vector<Uint32> px(static_cast<size_t>(w) * hgt);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) == 0) {
      k.pieces = piecesOf(px.data(), w * 4, w, hgt);
      k.opaque = opaqueTwin(renderer_, opaqueFormatOf(renderer_), px.data(), w * 4, w, hgt, k.pieces);
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    k.texture = t;
    k.w = w;
    k.h = hgt;
  }
  if (on) {
    // Where the picture lies on the tile: all of it on opaque pixels of
    // the tile, else the two are drawn one after the other.
    const SDL_Rect at{on->rect.x - (x0 - 1), on->rect.y - (y0 - 1), on->rect.w, on->rect.h};
    if (opaqueUnder(k.pieces, at)) {
      const Layer layer{on->texture, at, {}, SDL_BLENDMODE_BLEND};
      std::uint64_t key = std::get<0>(it->first);
      for (std::uint64_t v : {std::uint64_t{1}, on->key, static_cast<std::uint64_t>(at.x), static_cast<std::uint64_t>(at.y)})
        key = (key ^ v) * 0x100000001b3ull;
      if (Kept* cell = composite(key, k.texture, k.w, k.h, {&layer, 1})) {
        copyPieces(renderer_, cell->texture, cell->pieces, x0 - 1, y0 - 1, cell->opaque);
        *drawn = 2;
        return true;
      }
    }
    *drawn = 1;  // the tile alone, below
  }
  if (!k.pieces.empty()) {
    copyPieces(renderer_, k.texture, k.pieces, x0 - 1, y0 - 1, k.opaque);
    return true;
  }
  const SDL_Rect dst{x0 - 1, y0 - 1, k.w, k.h};
  SDL_RenderCopy(renderer_, k.texture, nullptr, &dst);
  return true;
}

void Shapes::drawDirect(const DrawEntry& e, const Affine& m, SDL_Color fill, SDL_Color stroke) {
  const Bounds& b = e.box;
  const double hw = b.width() / 2, hh = b.height() / 2;
  const Point c{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  const double r = e.cornerRadius;
  // Enough corner points for a smooth curve at the drawn size.
  const double pxScale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
  const double rPx = (r + e.strokeWidth / 2) * pxScale;
  const int seg = r > 0 ? std::clamp(static_cast<int>(std::ceil(rPx / 3)) + 2, 3, 24) : 0;
  if (fill.a > 0) {
    SDL_SetRenderDrawBlendMode(renderer_, blendMode(e.blend));
    fillPolygon(m, outline(c.x, c.y, hw, hh, r, 0, seg), c, fill);
  }
  if (e.strokeWidth > 0 && stroke.a > 0) {
    const double h = e.strokeWidth / 2;
    SDL_SetRenderDrawBlendMode(renderer_, blendMode(e.strokeBlend));
    ring(m, outline(c.x, c.y, hw, hh, r, h, seg),
         outline(c.x, c.y, std::max(hw - h, 0.0) + h, std::max(hh - h, 0.0) + h, r, -h, seg), stroke);
  }
}

}  // namespace eng::sdl
