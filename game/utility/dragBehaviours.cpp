/*
 * Turns touches into movement of screen objects and into bus events about it. Each response moves
 * its object by the finger's travel between two touch events, so a press has to store the finger's
 * position before the moves that follow can be measured. A spawner's press goes another way: it
 * makes a clone, places and focuses it, and gives it a response of its own that lasts until the
 * touch ends. The isFocus field marks an object whose press was accepted; draggables and
 * directional buttons ignore moves without it.
 */
#include "utility/dragBehaviours.h"

#include <string>

#include "utility/events.h"
#include "engine/engine.h"
#include "engine/console.h"
#include "utility/fields.h"

namespace dragBehaviours {

namespace {

void remember(DragState& s, const eng::TouchEvent& e) { s.finger = eng::Point{e.x, e.y}; }

// The finger's travel since the remembered position; remembers the new one.
eng::Point travel(DragState& s, const eng::TouchEvent& e) {
  // With (100, 50) remembered and the event at (104, 47), the travel is (4, -3). The new position
  // is stored only after the subtraction, since storing it first would make each difference zero.
  eng::Point d;
  if (s.finger) d = {e.x - s.finger->x, e.y - s.finger->y};
  remember(s, e);
  return d;
}

bool isEnd(eng::Phase p) { return p == eng::Phase::Ended || p == eng::Phase::Cancelled; }

// The lambda copies the engine pointer and the shared drag state instead of holding the kit, which
// is only a reference here. It needs no isFocus test on a move, because makeSpawner focuses the
// clone before attaching this.
void attachCloneResponse(const game::Kit& kit, const eng::GroupPtr& clone) {
  eng::Engine* en = kit.engine;
  std::shared_ptr<DragState> drag = kit.drag;
  clone->addTouchListener([en, drag](const eng::TouchEvent& e) {
    const eng::ObjectPtr& self = e.target;
    if (!self || self->removed()) return false;
    if (e.phase == eng::Phase::Moved) {
      const eng::Point d = travel(*drag, e);
      self->x += d.x;
      self->y += d.y;
      en->bus().dispatchEvent(eng::Event("check_collision").withTarget(self));
    } else if (isEnd(e.phase)) {
      // Sent while the clone is still on screen and focused, so listeners can read where it was
      // dropped; removal has to come last.
      en->bus().dispatchEvent(eng::Event("stop_drag").withTarget(self));
      en->touch().setFocus(nullptr);
      factory::fields(self).isFocus = false;
      self->removeSelf();
    }
    return true;
  });
}

}  // namespace

void makeDraggable(const game::Kit& kit, const eng::GroupPtr& object) {
  eng::Engine* en = kit.engine;
  std::shared_ptr<DragState> drag = kit.drag;
  object->addTouchListener([en, drag](const eng::TouchEvent& e) {
    const eng::ObjectPtr& self = e.target;
    if (!self) return false;
    en->print(eng::phaseName(e.phase));
    en->print("FERSED");
    auto& f = factory::fields(self);
    if (f.disabled) return false;
    auto& touch = en->touch();
    switch (e.phase) {
      case eng::Phase::Began:
        touch.setFocus(self);
        f.isFocus = true;
        self->toFront();
        remember(*drag, e);
        // Sent before the jump: listeners see the object where it lay.
        en->bus().dispatchEvent(eng::Event("began_drag").withTarget(self));
        // The object's position now equals the remembered finger position, so adding each travel
        // keeps it under the finger: pressed at (300, 200) and moved to (310, 205), it stands at
        // (310, 205).
        self->x = e.x;
        self->y = e.y;
        break;
      case eng::Phase::Moved:
        // A move whose press was not accepted here changes nothing and sends no event, yet the
        // touch still counts as handled.
        if (!f.isFocus) break;
        {
          const eng::Point d = travel(*drag, e);
          self->x += d.x;
          self->y += d.y;
        }
        en->bus().dispatchEvent(eng::Event("check_collision").withTarget(self));
        break;
      case eng::Phase::Ended:
      case eng::Phase::Cancelled:
        if (!f.isFocus) break;
        en->bus().dispatchEvent(eng::Event("stop_drag").withTarget(self));
        touch.setFocus(nullptr);
        factory::fields(self).isFocus = false;
        break;
    }
    return true;
  });
}

void makeSpawner(const game::Kit& kit, const eng::GroupPtr& spawner, CloneMaker makeClone) {
  eng::Engine* en = kit.engine;
  std::shared_ptr<DragState> drag = kit.drag;
  spawner->addTouchListener([en, drag, makeClone = std::move(makeClone)](const eng::TouchEvent& e) {
    const eng::ObjectPtr& self = e.target;
    if (!self || e.phase != eng::Phase::Began || !makeClone) return false;
    eng::GroupPtr clone = makeClone(self);
    if (!clone) return false;
    // Above everything on screen, outside the scene's group.
    en->topLayer()->insert(clone);
    en->touch().setFocus(clone);
    factory::fields(clone).isFocus = true;
    attachCloneResponse({en, drag}, clone);
    // Unlike a draggable, the clone is placed before "began_drag" goes out, so listeners find it
    // under the finger already.
    clone->x = e.x;
    clone->y = e.y;
    // Without this the clone's first move would be measured from wherever an earlier drag left the
    // finger, and the clone would jump.
    remember(*drag, e);
    en->bus().dispatchEvent(eng::Event("began_drag").withTarget(clone));
    // Not consumed: the clone holds the focus, so the rest of the touch is its.
    return false;
  });
}

void makeDirectional(const game::Kit& kit, const eng::GroupPtr& button) {
  eng::Engine* en = kit.engine;
  std::shared_ptr<DragState> drag = kit.drag;
  button->addTouchListener([en, drag](const eng::TouchEvent& e) {
    const eng::ObjectPtr& self = e.target;
    if (!self) return false;
    auto& f = factory::fields(self);
    auto& touch = en->touch();
    // Read again at every event, so a change to these fields takes effect during a push. An origin
    // that was not set counts as 0.
    const double ox = f.originalX.value_or(0), oy = f.originalY.value_or(0);
    switch (e.phase) {
      case eng::Phase::Began:
        touch.setFocus(self);
        f.isFocus = true;
        remember(*drag, e);
        en->bus().dispatchEvent(eng::Event("began_directional").withTarget(self));
        break;
      case eng::Phase::Moved: {
        if (!f.isFocus) break;
        const eng::Point d = travel(*drag, e);
        self->x += d.x;
        self->y += d.y;
        // Both tests of an axis are always made, so "right" wins over "left"
        // and "bottom" over "top" where the limits meet or cross.
        std::string horiz, vert;
        // With originalX 200, minX -30 and maxX 30, a push to 245 is set back to 230 and reported
        // as "right". The finger's position was stored unclamped, so moving back by 5 brings the
        // button to 225 at once, however far past the limit the finger had gone.
        if (self->x <= ox + f.minX) {
          self->x = ox + f.minX;
          horiz = "left";
        }
        if (self->x >= ox + f.maxX) {
          self->x = ox + f.maxX;
          horiz = "right";
        }
        if (self->y <= oy + f.minY) {
          self->y = oy + f.minY;
          vert = "top";
        }
        if (self->y >= oy + f.maxY) {
          self->y = oy + f.maxY;
          vert = "bottom";
        }
        // Sent for each accepted move, at a limit or not; an axis that lies between its limits
        // reports an empty string.
        eng::Event moved("moved_directional", game::events::Directional{horiz, vert});
        moved.withTarget(self);
        en->bus().dispatchEvent(moved);
        break;
      }
      case eng::Phase::Ended:
      case eng::Phase::Cancelled:
        touch.setFocus(nullptr);
        f.isFocus = false;
        // Back at the origin before "ended_directional" is sent, so its listeners see the button
        // at rest.
        self->x = ox;
        self->y = oy;
        drag->finger.reset();
        en->bus().dispatchEvent(eng::Event("ended_directional").withTarget(self));
        break;
    }
    return false;
  });
}

}  // namespace dragBehaviours
