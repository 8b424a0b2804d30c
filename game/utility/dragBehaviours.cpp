#include "utility/dragBehaviours.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"

namespace dragBehaviours {

namespace {

// The finger position at the last touch event any of the behaviours handled.
std::optional<eng::Point> g_finger;

void remember(const eng::TouchEvent& e) { g_finger = eng::Point{e.x, e.y}; }

// The finger's travel since the remembered position; remembers the new one.
eng::Point travel(const eng::TouchEvent& e) {
  eng::Point d;
  if (g_finger) d = {e.x - g_finger->x, e.y - g_finger->y};
  remember(e);
  return d;
}

bool isEnd(eng::Phase p) { return p == eng::Phase::Ended || p == eng::Phase::Cancelled; }

void send(const std::string& name, const eng::ObjectPtr& target) {
  eng::engine().bus().dispatchEvent(eng::Event(name).with("target", target));
}

void attachCloneResponse(const eng::GroupPtr& clone) {
  std::weak_ptr<eng::DisplayObject> weak = clone;
  clone->addTouchListener([weak](const eng::TouchEvent& e) {
    auto self = weak.lock();
    if (!self || self->removed()) return false;
    if (e.phase == eng::Phase::Moved) {
      const eng::Point d = travel(e);
      self->x += d.x;
      self->y += d.y;
      send("check_collision", self);
    } else if (isEnd(e.phase)) {
      send("stop_drag", self);
      eng::engine().touch().setFocus(nullptr);
      self->props.set("isFocus", false);
      self->removeSelf();
    }
    return true;
  });
}

}  // namespace

std::optional<eng::Point> rememberedFinger() { return g_finger; }

void resetDragState() { g_finger.reset(); }

void makeDraggable(const eng::GroupPtr& object) {
  std::weak_ptr<eng::DisplayObject> weak = object;
  object->addTouchListener([weak](const eng::TouchEvent& e) {
    auto self = weak.lock();
    if (!self) return false;
    eng::print(eng::phaseName(e.phase));
    eng::print("FERSED");
    if (self->props.flag("disabled")) return false;
    auto& touch = eng::engine().touch();
    switch (e.phase) {
      case eng::Phase::Began:
        touch.setFocus(self);
        self->props.set("isFocus", true);
        self->toFront();
        remember(e);
        // Sent before the jump: listeners see the object where it lay.
        send("began_drag", self);
        self->x = e.x;
        self->y = e.y;
        break;
      case eng::Phase::Moved:
        if (!self->props.flag("isFocus")) break;
        {
          const eng::Point d = travel(e);
          self->x += d.x;
          self->y += d.y;
        }
        send("check_collision", self);
        break;
      case eng::Phase::Ended:
      case eng::Phase::Cancelled:
        if (!self->props.flag("isFocus")) break;
        send("stop_drag", self);
        touch.setFocus(nullptr);
        self->props.set("isFocus", false);
        break;
    }
    return true;
  });
}

void makeSpawner(const eng::GroupPtr& spawner, CloneMaker makeClone) {
  std::weak_ptr<eng::DisplayObject> weak = spawner;
  spawner->addTouchListener([weak, makeClone = std::move(makeClone)](const eng::TouchEvent& e) {
    auto self = weak.lock();
    if (!self || e.phase != eng::Phase::Began || !makeClone) return false;
    eng::GroupPtr clone = makeClone(self);
    if (!clone) return false;
    auto& en = eng::engine();
    // Above everything on screen, outside the scene's group.
    en.topLayer()->insert(clone);
    en.touch().setFocus(clone);
    clone->props.set("isFocus", true);
    attachCloneResponse(clone);
    clone->x = e.x;
    clone->y = e.y;
    remember(e);
    send("began_drag", clone);
    // Not consumed: the clone holds the focus, so the rest of the touch is its.
    return false;
  });
}

void makeDirectional(const eng::GroupPtr& button) {
  std::weak_ptr<eng::DisplayObject> weak = button;
  button->addTouchListener([weak](const eng::TouchEvent& e) {
    auto self = weak.lock();
    if (!self) return false;
    auto& props = self->props;
    auto& touch = eng::engine().touch();
    const double ox = props.num("originalX", 0), oy = props.num("originalY", 0);
    switch (e.phase) {
      case eng::Phase::Began:
        touch.setFocus(self);
        props.set("isFocus", true);
        remember(e);
        send("began_directional", self);
        break;
      case eng::Phase::Moved: {
        if (!props.flag("isFocus")) break;
        const eng::Point d = travel(e);
        self->x += d.x;
        self->y += d.y;
        // Both tests of an axis are always made, so "right" wins over "left"
        // and "bottom" over "top" where the limits meet or cross.
        std::string horiz, vert;
        if (self->x <= ox + props.num("minX", 0)) {
          self->x = ox + props.num("minX", 0);
          horiz = "left";
        }
        if (self->x >= ox + props.num("maxX", 0)) {
          self->x = ox + props.num("maxX", 0);
          horiz = "right";
        }
        if (self->y <= oy + props.num("minY", 0)) {
          self->y = oy + props.num("minY", 0);
          vert = "top";
        }
        if (self->y >= oy + props.num("maxY", 0)) {
          self->y = oy + props.num("maxY", 0);
          vert = "bottom";
        }
        eng::engine().bus().dispatchEvent(
            eng::Event("moved_directional").with("target", self).with("horiz", horiz).with("vert", vert));
        break;
      }
      case eng::Phase::Ended:
      case eng::Phase::Cancelled:
        touch.setFocus(nullptr);
        props.set("isFocus", false);
        self->x = ox;
        self->y = oy;
        g_finger.reset();
        send("ended_directional", self);
        break;
    }
    return false;
  });
}

}  // namespace dragBehaviours
