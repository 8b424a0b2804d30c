#include "utility/dragBehaviours.h"

#include <string>

#include "app/app.h"
#include "app/events.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "utility/fields.h"

namespace dragBehaviours {

namespace {

void remember(DragState& s, const eng::TouchEvent& e) { s.finger = eng::Point{e.x, e.y}; }

// The finger's travel since the remembered position; remembers the new one.
eng::Point travel(DragState& s, const eng::TouchEvent& e) {
  eng::Point d;
  if (s.finger) d = {e.x - s.finger->x, e.y - s.finger->y};
  remember(s, e);
  return d;
}

bool isEnd(eng::Phase p) { return p == eng::Phase::Ended || p == eng::Phase::Cancelled; }

void send(game::Game& g, const std::string& name, const eng::ObjectPtr& target) {
  eng::Event e(name);
  e.withTarget(target);
  g.engine().bus().dispatchEvent(e);
}

void attachCloneResponse(game::Game& game, const eng::GroupPtr& clone) {
  std::weak_ptr<game::Game> weakGame = game.weak_from_this();
  std::weak_ptr<eng::DisplayObject> weak = clone;
  clone->addTouchListener([weakGame, weak](const eng::TouchEvent& e) {
    auto g = weakGame.lock();
    auto self = weak.lock();
    if (!g || !self || self->removed()) return false;
    if (e.phase == eng::Phase::Moved) {
      const eng::Point d = travel(g->drag(), e);
      self->x += d.x;
      self->y += d.y;
      send(*g, "check_collision", self);
    } else if (isEnd(e.phase)) {
      send(*g, "stop_drag", self);
      g->engine().touch().setFocus(nullptr);
      factory::fields(self).isFocus = false;
      self->removeSelf();
    }
    return true;
  });
}

}  // namespace

std::optional<eng::Point> rememberedFinger() {
  auto* g = game::current();
  return g ? g->drag().finger : std::nullopt;
}

void resetDragState() {
  if (auto* g = game::current()) g->drag().finger.reset();
}

void makeDraggable(game::Game& game, const eng::GroupPtr& object) {
  std::weak_ptr<game::Game> weakGame = game.weak_from_this();
  std::weak_ptr<eng::DisplayObject> weak = object;
  object->addTouchListener([weakGame, weak](const eng::TouchEvent& e) {
    auto g = weakGame.lock();
    auto self = weak.lock();
    if (!g || !self) return false;
    eng::print(eng::phaseName(e.phase));
    eng::print("FERSED");
    auto& f = factory::fields(self);
    if (f.disabled) return false;
    auto& touch = g->engine().touch();
    switch (e.phase) {
      case eng::Phase::Began:
        touch.setFocus(self);
        f.isFocus = true;
        self->toFront();
        remember(g->drag(), e);
        // Sent before the jump: listeners see the object where it lay.
        send(*g, "began_drag", self);
        self->x = e.x;
        self->y = e.y;
        break;
      case eng::Phase::Moved:
        if (!f.isFocus) break;
        {
          const eng::Point d = travel(g->drag(), e);
          self->x += d.x;
          self->y += d.y;
        }
        send(*g, "check_collision", self);
        break;
      case eng::Phase::Ended:
      case eng::Phase::Cancelled:
        if (!f.isFocus) break;
        send(*g, "stop_drag", self);
        touch.setFocus(nullptr);
        factory::fields(self).isFocus = false;
        break;
    }
    return true;
  });
}

void makeSpawner(game::Game& game, const eng::GroupPtr& spawner, CloneMaker makeClone) {
  std::weak_ptr<game::Game> weakGame = game.weak_from_this();
  std::weak_ptr<eng::DisplayObject> weak = spawner;
  spawner->addTouchListener([weakGame, weak, makeClone = std::move(makeClone)](const eng::TouchEvent& e) {
    auto g = weakGame.lock();
    auto self = weak.lock();
    if (!g || !self || e.phase != eng::Phase::Began || !makeClone) return false;
    eng::GroupPtr clone = makeClone(self);
    if (!clone) return false;
    auto& en = g->engine();
    // Above everything on screen, outside the scene's group.
    en.topLayer()->insert(clone);
    en.touch().setFocus(clone);
    factory::fields(clone).isFocus = true;
    attachCloneResponse(*g, clone);
    clone->x = e.x;
    clone->y = e.y;
    remember(g->drag(), e);
    send(*g, "began_drag", clone);
    // Not consumed: the clone holds the focus, so the rest of the touch is its.
    return false;
  });
}

void makeDirectional(game::Game& game, const eng::GroupPtr& button) {
  std::weak_ptr<game::Game> weakGame = game.weak_from_this();
  std::weak_ptr<eng::DisplayObject> weak = button;
  button->addTouchListener([weakGame, weak](const eng::TouchEvent& e) {
    auto g = weakGame.lock();
    auto self = weak.lock();
    if (!g || !self) return false;
    auto& f = factory::fields(self);
    auto& touch = g->engine().touch();
    const double ox = f.originalX.value_or(0), oy = f.originalY.value_or(0);
    switch (e.phase) {
      case eng::Phase::Began:
        touch.setFocus(self);
        f.isFocus = true;
        remember(g->drag(), e);
        send(*g, "began_directional", self);
        break;
      case eng::Phase::Moved: {
        if (!f.isFocus) break;
        const eng::Point d = travel(g->drag(), e);
        self->x += d.x;
        self->y += d.y;
        // Both tests of an axis are always made, so "right" wins over "left"
        // and "bottom" over "top" where the limits meet or cross.
        std::string horiz, vert;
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
        eng::Event moved("moved_directional", game::events::Directional{horiz, vert});
        moved.withTarget(self);
        g->engine().bus().dispatchEvent(moved);
        break;
      }
      case eng::Phase::Ended:
      case eng::Phase::Cancelled:
        touch.setFocus(nullptr);
        f.isFocus = false;
        self->x = ox;
        self->y = oy;
        g->drag().finger.reset();
        send(*g, "ended_directional", self);
        break;
    }
    return false;
  });
}

}  // namespace dragBehaviours
