#include "utility/touchResponses.h"

#include <vector>

#include "utility/events.h"
#include "engine/engine.h"
#include "engine/console.h"
#include "utility/fields.h"

namespace touchResponses {

namespace {
std::string dispatchOf(const eng::ObjectPtr& obj) { return factory::fields(obj).dispatch.value_or(""); }

// What the push button's handler keeps on the button: its two pictures
// (its children) and whether the finger pressed it.
struct Push {
  std::weak_ptr<eng::Image> up, down;
  bool pressed = false;
};

// The mark of an object that squashes when pressed.
struct Pressable {};

// What a squashed thing keeps: its size at rest, and the spring back under
// way (0 when none).
struct Squash {
  double restX = 1, restY = 1;
  bool held = false;
  eng::TweenHandle spring = 0;
};

// What squashes when the object is pressed: the object itself, or each of
// the things a group holds.
std::vector<eng::ObjectPtr> squashed(const eng::ObjectPtr& obj) {
  if (!obj->isGroup()) return {obj};
  return static_cast<const eng::Group&>(*obj).children();
}

// The squash begins with the frame after the press, so that the touch that
// presses is delivered to the button at its full size.
void press(eng::Engine& en, const eng::ObjectPtr& obj) {
  for (const auto& part : squashed(obj)) {
    Squash& s = part->fields<Squash>();
    // Pressed again while it springs back, it keeps the size it rests at.
    if (!s.held && !en.tweens().isRunning(s.spring)) {
      s.restX = part->xScale;
      s.restY = part->yScale;
    }
    en.tweens().cancel(s.spring);
    s.held = true;
    s.spring = en.tweens().to(part, {.xScale = s.restX * kPressScale, .yScale = s.restY * kPressScale},
                              kPressInMs, kPressTag);
  }
}

// Back to its size at once, so that the tap that follows finds the button
// as it was, then a little past it and back over kSpringBackMs.
void springBack(eng::Engine& en, const eng::ObjectPtr& obj) {
  constexpr double kOvershoot = 1.04;
  for (const auto& part : squashed(obj)) {
    Squash& s = part->fields<Squash>();
    if (!s.held) continue;
    s.held = false;
    en.tweens().cancel(s.spring);
    part->xScale = s.restX;
    part->yScale = s.restY;
    eng::WeakObject weak = part;
    eng::Engine* e = &en;
    s.spring = en.tweens().to(part, {.xScale = s.restX * kOvershoot, .yScale = s.restY * kOvershoot},
                              kSpringBackMs / 2, kPressTag, [e, weak] {
                                auto p = weak.lock();
                                if (!p) return;
                                Squash& sq = p->fields<Squash>();
                                sq.spring = e->tweens().to(p, {.xScale = sq.restX, .yScale = sq.restY},
                                                           kSpringBackMs / 2, kPressTag);
                              });
  }
}

// The object a touch that begins at p presses, when it is marked.
eng::ObjectPtr pressedAt(eng::Engine& en, eng::Point p) {
  for (bool taps : {true, false}) {
    auto hits = en.touch().hitList(p, taps);
    if (!hits.empty()) return squashesOnPress(hits.front()) ? hits.front() : nullptr;
  }
  return nullptr;
}
}  // namespace

void squashOnPress(const eng::ObjectPtr& obj) {
  if (obj) obj->fields<Pressable>();
}

bool squashesOnPress(const eng::ObjectPtr& obj) { return obj && obj->findFields<Pressable>(); }

eng::ListenerId addPressFeedback(eng::Engine& engine) {
  eng::Engine* en = &engine;
  // The one object held down, for as long as the touch is still a tap.
  return engine.touch().addGlobalListener([en, held = eng::WeakObject()](const eng::TouchEvent& e) mutable {
    if (e.phase == eng::Phase::Began) {
      if (auto old = held.lock()) springBack(*en, old);
      held.reset();
      if (auto obj = pressedAt(*en, {e.x, e.y})) {
        press(*en, obj);
        held = obj;
      }
      return;
    }
    auto obj = held.lock();
    if (!obj) return;
    if (e.phase == eng::Phase::Moved && en->touch().tapPossible()) return;
    springBack(*en, obj);
    held.reset();
  });
}

void addInputNetTouch(eng::Engine& engine, const eng::ObjectPtr& obj) {
  eng::Engine* en = &engine;
  obj->addTouchListener([en](const eng::TouchEvent& e) {
    if (!e.target) return false;
    auto& touch = en->touch();
    if (e.phase == eng::Phase::Began) touch.setFocus(e.target);
    en->bus().dispatchEvent(
        eng::Event("inputNetTouched", game::events::InputNet{std::string(eng::phaseName(e.phase))}));
    if (e.phase == eng::Phase::Ended || e.phase == eng::Phase::Cancelled) touch.setFocus(nullptr);
    return true;
  });
}

void addInputNetTap(eng::Engine& engine, const eng::ObjectPtr& obj) {
  eng::Engine* en = &engine;
  obj->addTapListener([en](const eng::TapEvent&) {
    en->bus().dispatchEvent(eng::Event("inputNetTouched", game::events::InputNet{}));
    return true;
  });
}

void addButtonTap(eng::Engine& engine, const eng::ObjectPtr& obj) {
  squashOnPress(obj);
  eng::Engine* en = &engine;
  obj->addTapListener([en](const eng::TapEvent& tap) {
    if (!tap.target) return false;
    const std::string name = dispatchOf(tap.target);
    eng::Event e(name, game::events::ButtonHit{tap.x, tap.y, tap.time, tap.numTaps});
    e.withTarget(tap.target);
    en->bus().dispatchEvent(e);
    en->print(name);
    return true;
  });
}

void addPushResponse(eng::Engine& engine, const eng::GroupPtr& button, const eng::ImagePtr& up,
                     const eng::ImagePtr& down) {
  squashOnPress(button);
  eng::Engine* en = &engine;
  Push& push = button->fields<Push>();
  push.up = up;
  push.down = down;
  button->addTouchListener([en](const eng::TouchEvent& e) {
    if (!e.target) return false;
    Push& p = e.target->fields<Push>();
    auto upImg = p.up.lock();
    auto downImg = p.down.lock();
    if (!upImg || !downImg) return false;
    if (e.phase != eng::Phase::Began && !p.pressed) return false;  // a touch begun elsewhere
    auto& touch = en->touch();
    const bool over = upImg->coversPoint({e.x, e.y});
    auto show = [&](bool touched) {
      downImg->isVisible = touched;
      upImg->isVisible = !touched;
    };
    switch (e.phase) {
      case eng::Phase::Began:
        p.pressed = true;
        touch.setFocus(e.target);
        show(true);
        break;
      case eng::Phase::Moved:
        show(over);
        break;
      case eng::Phase::Ended:
      case eng::Phase::Cancelled: {
        p.pressed = false;
        show(false);
        touch.setFocus(nullptr);
        if (e.phase == eng::Phase::Ended && over) {
          const std::string name = dispatchOf(e.target);
          en->bus().dispatchEvent(eng::Event(name));
          en->print(name);
        }
        break;
      }
    }
    return true;
  });
}

void addToggleTap(eng::Engine& engine, const eng::GroupPtr& toggle) {
  squashOnPress(toggle);
  eng::Engine* en = &engine;
  toggle->addTapListener([en](const eng::TapEvent& tap) {
    const auto* f = factory::findFields(tap.target);
    if (!f || !f->toggleOn || !f->toggleOff) return false;
    const bool wasOn = !f->toggleOff->isVisible;
    f->toggleOff->isVisible = wasOn;
    f->toggleOn->isVisible = !wasOn;
    const std::string name = dispatchOf(tap.target);
    eng::Event e(name, game::events::Toggle{wasOn ? "off" : "on"});
    e.withTarget(tap.target);
    en->bus().dispatchEvent(e);
    en->print(name);
    return true;
  });
}

}  // namespace touchResponses
