/*
 * Plain value types for 2D positions, sizes, colours and transforms. Affine maps points between
 * coordinate systems, and Bounds grows around the points it is given, so transformed corners added
 * one by one yield their axis-aligned box.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

namespace eng {

struct Point {
  double x = 0, y = 0;
};

struct Size {
  double width = 0, height = 0;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// An axis-aligned box in screen units.
struct Bounds {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  // Setting the edges alone leaves the box empty: this must be true too.
  bool valid = false;
  bool contains(Point p) const { return valid && p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
  void add(Point p) {
    // The first point replaces the zero edges; taking min and max with them would stretch the box
    // to the origin.
    if (!valid) {
      xMin = xMax = p.x;
      yMin = yMax = p.y;
      valid = true;
      return;
    }
    xMin = std::min(xMin, p.x);
    xMax = std::max(xMax, p.x);
    yMin = std::min(yMin, p.y);
    yMax = std::max(yMax, p.y);
  }
  void add(const Bounds& b) {
    if (!b.valid) return;
    add(Point{b.xMin, b.yMin});
    add(Point{b.xMax, b.yMax});
  }
  double width() const { return valid ? xMax - xMin : 0; }
  double height() const { return valid ? yMax - yMin : 0; }
};

// x' = a x + c y + tx ; y' = b x + d y + ty
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Degrees, clockwise on a screen whose y grows downwards.
  static Affine rotate(double degrees) {
    const double r = degrees * M_PI / 180.0;
    const double cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
  // The right operand applies first: translate(10, 0) * scale(2, 2) takes x = 3 to 16, the reverse
  // order to 26.
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  std::optional<Affine> inverse() const {
    const double det = a * d - b * c;
    // A transform that flattens the plane, such as a zero scale, cannot be undone.
    if (std::fabs(det) < 1e-12) return std::nullopt;
    const double id = 1.0 / det;
    Affine r{d * id, -b * id, -c * id, a * id, 0, 0};
    // The offset goes back through the inverted linear part: scale 2 with tx 10 gives -5,
    // returning 16 to 3.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
  }
};

}  // namespace eng
