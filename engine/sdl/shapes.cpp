#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace eng::sdl {

namespace {

constexpr double kMostPieces = 1 << 22;

SDL_Vertex vertex(const Affine& m, double x, double y, SDL_Color c, float u = 0, float v = 0) {
  const Point p = m.apply({x, y});
  SDL_Vertex out;
  out.position = {static_cast<float>(p.x), static_cast<float>(p.y)};
  out.color = c;
  out.tex_coord = {u, v};
  return out;
}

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
  if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

double Shapes::pieceSide(int texSide) {
  // A piece's triangle is at most half of a square of this side.
  return std::sqrt(kBlitterLimit / 4 / std::max(1, texSide));
}

void Shapes::quad(SDL_Texture* tex, const Affine& m, double x0, double y0, double x1, double y1, SDL_Color c) {
  const Point o = m.apply({x0, y0}), pu = m.apply({x1, y0}), pv = m.apply({x0, y1});
  const double ux = pu.x - o.x, uy = pu.y - o.y, vx = pv.x - o.x, vy = pv.y - o.y;
  int tw = 0, th = 0;
  // An upright box goes to the renderer's own copy, not to the triangles.
  const bool upright = (ux == 0 && vy == 0) || (uy == 0 && vx == 0);
  if (software_ && tex && !upright && SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) == 0) {
    const double side = pieceSide(std::max(tw, th));
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    if (4.0 * std::max(tw, th) * std::fabs(ux * vy - uy * vx) > kBlitterLimit) {
      const double nu = std::ceil(lu / side), nv = std::ceil(lv / side);
      // Beyond any window many times over: nothing the blitter could take.
      if (!(nu * nv <= kMostPieces)) return;
      piecewise(tex, m, x0, y0, x1, y1, c, static_cast<int>(nu), static_cast<int>(nv));
      return;
    }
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
  SDL_RenderGeometry(renderer_, nullptr, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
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
  SDL_RenderGeometry(renderer_, nullptr, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

void Shapes::draw(const DrawEntry& e, const Affine& m) {
  const Bounds& b = e.box;
  const double hw = b.width() / 2, hh = b.height() / 2;
  const Point c{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  const double r = e.cornerRadius;
  // Enough corner points for a smooth curve at the drawn size.
  const double pxScale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
  const double rPx = (r + e.strokeWidth / 2) * pxScale;
  const int seg = r > 0 ? std::clamp(static_cast<int>(std::ceil(rPx / 3)) + 2, 3, 24) : 0;
  const SDL_Color fill = vertexColor(e.tint, e.opacity);
  if (fill.a > 0) {
    SDL_SetRenderDrawBlendMode(renderer_, blendMode(e.blend));
    fillPolygon(m, outline(c.x, c.y, hw, hh, r, 0, seg), c, fill);
  }
  if (e.strokeWidth > 0) {
    const SDL_Color stroke = vertexColor(e.strokeColor, e.opacity);
    if (stroke.a > 0) {
      const double h = e.strokeWidth / 2;
      SDL_SetRenderDrawBlendMode(renderer_, blendMode(e.strokeBlend));
      ring(m, outline(c.x, c.y, hw, hh, r, h, seg),
           outline(c.x, c.y, std::max(hw - h, 0.0) + h, std::max(hh - h, 0.0) + h, r, -h, seg), stroke);
    }
  }
}

}  // namespace eng::sdl
