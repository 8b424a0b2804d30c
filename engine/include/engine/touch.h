#pragma once
// One touch at a time: hit testing front to back, consume or pass, focus,
// and tap recognition.

#include <functional>
#include <vector>

#include "engine/display.h"
#include "engine/live_list.h"

namespace eng {

struct PointerInput {
  enum class Type { Down, Move, Up, Cancel } type;
  double x = 0, y = 0;  // logical units
  int id = 0;           // mouse or finger
};

class TouchManager {
 public:
  // A press that never goes further than this from where it began makes a
  // tap when it is released, however long it was held; one that went
  // further is a drag, even if it comes back.
  static constexpr double kTapSlop = 24;

  // sceneSerial tells which scene is on screen (it changes with every
  // switch): a touch's tap is decided against the scene it began in.
  TouchManager(GroupPtr root, std::function<std::uint64_t()> sceneSerial)
      : root_(std::move(root)), sceneSerial_(std::move(sceneSerial)) {}
  void handle(const PointerInput& in, double now);

  // Whether the touch under way is still a tap in the making: it has not
  // gone further than kTapSlop from where it began. False with no touch.
  bool tapPossible() const { return active_ && !strayed_; }

  // Sends the rest of the current touch to obj alone; null gives it back.
  void setFocus(const ObjectPtr& obj);
  ObjectPtr focus() const { return focus_.lock(); }

  // Observers of every touch event (they cannot consume).
  ListenerId addGlobalListener(std::function<void(const TouchEvent&)> fn);
  void removeGlobalListener(ListenerId id);

  // Objects under p with touch (or tap) listeners, front first.
  std::vector<ObjectPtr> hitList(Point p, bool taps) const;

 private:
  void deliver(TouchEvent e);
  void deliverTap(const TapEvent& e);
  GroupPtr root_;
  std::function<std::uint64_t()> sceneSerial_;
  WeakObject focus_;
  bool active_ = false;
  int activeId_ = 0;
  double startX_ = 0, startY_ = 0;
  bool strayed_ = false;  // the touch went further than a tap may
  std::uint64_t startScene_ = 0;
  LiveList<std::function<void(const TouchEvent&)>> globals_;
};

}  // namespace eng
