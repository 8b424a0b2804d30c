#pragma once

#include <functional>
#include <memory>
#include <string>

namespace eng {

class DisplayObject;

enum class Phase { Began, Moved, Ended, Cancelled };
const char* phaseName(Phase p);

struct TouchEvent {
  Phase phase = Phase::Began;
  double x = 0, y = 0;            // logical units
  double xStart = 0, yStart = 0;  // where the touch began
  double time = 0;                // engine clock, ms
  int id = 0;
  std::shared_ptr<DisplayObject> target;  // the object receiving it
};

struct TapEvent {
  double x = 0, y = 0;
  double time = 0;
  int numTaps = 1;
  std::shared_ptr<DisplayObject> target;
};

// Handlers return true to consume the touch (the objects beneath never see
// it) and false to pass it on.
using TouchHandler = std::function<bool(const TouchEvent&)>;
using TapHandler = std::function<bool(const TapEvent&)>;

}  // namespace eng
