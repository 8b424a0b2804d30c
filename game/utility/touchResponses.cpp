#include "utility/touchResponses.h"

#include "utility/events.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "utility/fields.h"

namespace touchResponses {

namespace {
std::string dispatchOf(const eng::ObjectPtr& obj) { return factory::fields(obj).dispatch.value_or(""); }
}  // namespace

void addInputNetTouch(eng::Engine& engine, const eng::ObjectPtr& obj) {
  eng::Engine* en = &engine;
  std::weak_ptr<eng::DisplayObject> weak = obj;
  obj->addTouchListener([en, weak](const eng::TouchEvent& e) {
    auto self = weak.lock();
    if (!self) return false;
    auto& touch = en->touch();
    if (e.phase == eng::Phase::Began) touch.setFocus(self);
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
  std::weak_ptr<eng::DisplayObject> weak = obj;
  obj->addTapListener([en, weak](const eng::TapEvent& tap) {
    auto self = weak.lock();
    if (!self) return false;
    const std::string name = dispatchOf(self);
    eng::Event e(name, game::events::ButtonHit{tap.x, tap.y, tap.time, tap.numTaps});
    e.withTarget(self);
    en->bus().dispatchEvent(e);
    en->print(name);
    return true;
  });
}

void addPushResponse(eng::Engine& engine, const eng::GroupPtr& button, const eng::ImagePtr& up,
                     const eng::ImagePtr& down) {
  eng::Engine* en = &engine;
  std::weak_ptr<eng::DisplayObject> weak = button;
  std::weak_ptr<eng::Image> weakUp = up, weakDown = down;
  auto pressed = std::make_shared<bool>(false);
  button->addTouchListener([en, weak, weakUp, weakDown, pressed](const eng::TouchEvent& e) {
    auto self = weak.lock();
    auto upImg = weakUp.lock();
    auto downImg = weakDown.lock();
    if (!self || !upImg || !downImg) return false;
    if (e.phase != eng::Phase::Began && !*pressed) return false;  // a touch begun elsewhere
    auto& touch = en->touch();
    const bool over = upImg->coversPoint({e.x, e.y});
    auto show = [&](bool touched) {
      downImg->isVisible = touched;
      upImg->isVisible = !touched;
    };
    switch (e.phase) {
      case eng::Phase::Began:
        *pressed = true;
        touch.setFocus(self);
        show(true);
        break;
      case eng::Phase::Moved:
        show(over);
        break;
      case eng::Phase::Ended:
      case eng::Phase::Cancelled: {
        *pressed = false;
        show(false);
        touch.setFocus(nullptr);
        if (e.phase == eng::Phase::Ended && over) {
          const std::string name = dispatchOf(self);
          en->bus().dispatchEvent(eng::Event(name));
          en->print(name);
        }
        break;
      }
    }
    return true;
  });
}

void addToggleTap(eng::Engine& engine, const eng::GroupPtr& toggle, const eng::ImagePtr& on, const eng::ImagePtr& off) {
  eng::Engine* en = &engine;
  std::weak_ptr<eng::DisplayObject> weak = toggle;
  std::weak_ptr<eng::Image> weakOn = on, weakOff = off;
  toggle->addTapListener([en, weak, weakOn, weakOff](const eng::TapEvent&) {
    auto self = weak.lock();
    auto onImg = weakOn.lock();
    auto offImg = weakOff.lock();
    if (!self || !onImg || !offImg) return false;
    const bool wasOn = !offImg->isVisible;
    offImg->isVisible = wasOn;
    onImg->isVisible = !wasOn;
    const std::string name = dispatchOf(self);
    eng::Event e(name, game::events::Toggle{wasOn ? "off" : "on"});
    e.withTarget(self);
    en->bus().dispatchEvent(e);
    en->print(name);
    return true;
  });
}

}  // namespace touchResponses
