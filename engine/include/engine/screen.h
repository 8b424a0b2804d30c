#pragma once
// The logical screen: a portrait area stretched to fill the window, and the
// frame rate of the engine's clock. Everything else takes them from here.

namespace eng {

inline constexpr double kLogicalWidth = 768;
inline constexpr double kLogicalHeight = 1136;
inline constexpr double kFramesPerSecond = 30;

}  // namespace eng
