#include "utility/touchResponses.h"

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
}  // namespace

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
