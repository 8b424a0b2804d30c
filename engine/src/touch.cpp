#include "engine/touch.h"

#include <algorithm>
#include <cmath>

namespace eng {

const char* phaseName(Phase p) {
  switch (p) {
    case Phase::Began: return "began";
    case Phase::Moved: return "moved";
    case Phase::Ended: return "ended";
    case Phase::Cancelled: return "cancelled";
  }
  return "";
}

namespace {
// Walks obj's subtree front to back. Objects that take the event are
// appended to out; returns whether any content under p was found, so that
// a group with listeners is asked after the children it holds. Whether an
// object is drawn plays no part: hidden objects and those at opacity 0
// take nothing, and everything else takes touches, drawn or not. Where
// neither an object nor any group holding it takes the event, whether the
// point is on it changes nothing, and is not worked out.
// The walk carries each group's transform to the screen down to what it
// holds, as drawing does, instead of each object working its own out
// from the stage.
bool collect(const ObjectPtr& obj, const Affine& parentWorld, Point p, bool taps, bool heldByTaker,
             std::vector<ObjectPtr>& out) {
  if (!obj->isVisible || obj->alpha <= 0) return false;
  const bool wants = taps ? obj->hasTapListeners() : obj->hasTouchListeners();
  if (obj->isGroup()) {
    const auto& kids = static_cast<const Group&>(*obj).children();
    if (kids.empty()) return false;
    const Affine world = parentWorld * obj->localTransform();
    bool any = false;
    for (size_t i = kids.size(); i-- > 0;)
      if (collect(kids[i], world, p, taps, heldByTaker || wants, out)) any = true;
    if (any && wants) out.push_back(obj);
    return any;
  }
  if (!wants && !heldByTaker) return false;
  const bool inside = obj->coversPoint(p, parentWorld * obj->localTransform());
  if (inside && wants) out.push_back(obj);
  return inside;
}
}  // namespace

std::vector<ObjectPtr> TouchManager::hitList(Point p, bool taps) const {
  std::vector<ObjectPtr> out;
  const DisplayObject* above = root_->parent();
  collect(root_, above ? above->worldTransform() : Affine{}, p, taps, false, out);
  return out;
}

void TouchManager::setFocus(const ObjectPtr& obj) { focus_ = obj; }

ListenerId TouchManager::addGlobalListener(std::function<void(const TouchEvent&)> fn) {
  return globals_.add(std::move(fn));
}

void TouchManager::removeGlobalListener(ListenerId id) { globals_.remove(id); }

void TouchManager::deliver(TouchEvent e) {
  globals_.deliver([&](const std::function<void(const TouchEvent&)>& fn) { fn(e); });

  ObjectPtr f = focus_.lock();
  if (f && f->removed()) {
    focus_.reset();
    f.reset();
  }
  if (f) {
    e.target = f;
    f->deliverTouch(e);
    return;
  }
  for (auto& obj : hitList({e.x, e.y}, false)) {
    if (obj->removed()) continue;
    e.target = obj;
    if (obj->deliverTouch(e)) return;
    // A handler that took the focus owns the rest of the touch.
    if (focus_.lock()) return;
  }
}

void TouchManager::deliverTap(const TapEvent& tap) {
  for (auto& obj : hitList({tap.x, tap.y}, true)) {
    if (obj->removed()) continue;
    TapEvent e = tap;
    e.target = obj;
    if (obj->deliverTap(e)) return;
  }
}

void TouchManager::handle(const PointerInput& in, double now) {
  using T = PointerInput::Type;
  TouchEvent e;
  e.x = in.x;
  e.y = in.y;
  e.time = now;
  e.id = in.id;
  if (in.type == T::Down) {
    if (active_) return;  // one touch at a time: a second finger is ignored
    active_ = true;
    activeId_ = in.id;
    startX_ = in.x;
    startY_ = in.y;
    strayed_ = false;
    startScene_ = sceneSerial_ ? sceneSerial_() : 0;
    focus_.reset();
    e.phase = Phase::Began;
    e.xStart = in.x;
    e.yStart = in.y;
    deliver(e);
    return;
  }
  if (!active_ || in.id != activeId_) return;
  e.xStart = startX_;
  e.yStart = startY_;
  if (std::hypot(in.x - startX_, in.y - startY_) > kTapSlop) strayed_ = true;
  if (in.type == T::Move) {
    e.phase = Phase::Moved;
    deliver(e);
    return;
  }
  e.phase = in.type == T::Up ? Phase::Ended : Phase::Cancelled;
  active_ = false;
  deliver(e);
  focus_.reset();
  // A release that changed the scene taps nothing of the new one. A slow
  // press is a tap like a quick one: a small child holds a button down.
  const bool sameScene = !sceneSerial_ || sceneSerial_() == startScene_;
  if (e.phase == Phase::Ended && sameScene && !strayed_) {
    TapEvent tap;
    tap.x = in.x;
    tap.y = in.y;
    tap.time = now;
    deliverTap(tap);
  }
}

}  // namespace eng
