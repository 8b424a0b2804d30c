#pragma once
// The logical screen: a portrait area shown in the window at its own shape,
// and the frame rate of the engine's clock. Everything else takes them from
// here.

#include <algorithm>

#include "engine/geometry.h"

namespace eng {

inline constexpr double kLogicalWidth = 768;
inline constexpr double kLogicalHeight = 1136;
inline constexpr double kFramesPerSecond = 30;

// Where the logical screen lies in a window (or a picture) of another
// shape: the largest rectangle of the screen's shape that fits, centred,
// `scale` window units to a logical unit; the margins beside it show no
// game. One rule for drawing and for pointing.
struct ScreenFit {
  Size screen{kLogicalWidth, kLogicalHeight};
  double scale = 1;
  double x = 0, y = 0;  // the screen's top left corner in the window
  double width() const { return screen.width * scale; }
  double height() const { return screen.height * scale; }
  // A window point in logical units (outside the screen in a margin).
  Point toLogical(double wx, double wy) const { return {(wx - x) / scale, (wy - y) / scale}; }
  Point toWindow(Point p) const { return {x + p.x * scale, y + p.y * scale}; }
};

inline ScreenFit fitScreen(double windowW, double windowH, Size screen = {kLogicalWidth, kLogicalHeight}) {
  ScreenFit f;
  f.screen = screen;
  if (windowW <= 0 || windowH <= 0 || screen.width <= 0 || screen.height <= 0) return f;
  f.scale = std::min(windowW / screen.width, windowH / screen.height);
  f.x = (windowW - f.width()) / 2;
  f.y = (windowH - f.height()) / 2;
  return f;
}

}  // namespace eng
