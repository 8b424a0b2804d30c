#include "utility/touchResponses.h"

#include "app/app.h"
#include "app/events.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "utility/fields.h"

namespace touchResponses {

namespace {
std::string dispatchOf(const eng::ObjectPtr& obj) { return factory::fields(obj).dispatch.value_or(""); }
}  // namespace

void addInputNetTouch(game::Game& game, const eng::ObjectPtr& obj) {
  std::weak_ptr<game::Game> weakGame = game.weak_from_this();
  std::weak_ptr<eng::DisplayObject> weak = obj;
  obj->addTouchListener([weakGame, weak](const eng::TouchEvent& e) {
    auto g = weakGame.lock();
    auto self = weak.lock();
    if (!g || !self) return false;
    auto& touch = g->engine().touch();
    if (e.phase == eng::Phase::Began) touch.setFocus(self);
    g->engine().bus().dispatchEvent(
        eng::Event("inputNetTouched", game::events::InputNet{std::string(eng::phaseName(e.phase))}));
    if (e.phase == eng::Phase::Ended || e.phase == eng::Phase::Cancelled) touch.setFocus(nullptr);
    return true;
  });
}

void addInputNetTap(game::Game& game, const eng::ObjectPtr& obj) {
  std::weak_ptr<game::Game> weakGame = game.weak_from_this();
  obj->addTapListener([weakGame](const eng::TapEvent&) {
    auto g = weakGame.lock();
    if (!g) return false;
    g->engine().bus().dispatchEvent(eng::Event("inputNetTouched", game::events::InputNet{}));
    return true;
  });
}

void addButtonTap(game::Game& game, const eng::ObjectPtr& obj) {
  std::weak_ptr<game::Game> weakGame = game.weak_from_this();
  std::weak_ptr<eng::DisplayObject> weak = obj;
  obj->addTapListener([weakGame, weak](const eng::TapEvent& tap) {
    auto g = weakGame.lock();
    auto self = weak.lock();
    if (!g || !self) return false;
    const std::string name = dispatchOf(self);
    eng::Event e(name, game::events::ButtonHit{tap.x, tap.y, tap.time, tap.numTaps});
    e.withTarget(self);
    g->engine().bus().dispatchEvent(e);
    eng::print(name);
    return true;
  });
}

void addPushResponse(game::Game& game, const eng::GroupPtr& button, const eng::ImagePtr& up,
                     const eng::ImagePtr& down) {
  std::weak_ptr<game::Game> weakGame = game.weak_from_this();
  std::weak_ptr<eng::DisplayObject> weak = button;
  std::weak_ptr<eng::Image> weakUp = up, weakDown = down;
  auto pressed = std::make_shared<bool>(false);
  button->addTouchListener([weakGame, weak, weakUp, weakDown, pressed](const eng::TouchEvent& e) {
    auto g = weakGame.lock();
    auto self = weak.lock();
    auto upImg = weakUp.lock();
    auto downImg = weakDown.lock();
    if (!g || !self || !upImg || !downImg) return false;
    if (e.phase != eng::Phase::Began && !*pressed) return false;  // a touch begun elsewhere
    auto& touch = g->engine().touch();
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
          g->engine().bus().dispatchEvent(eng::Event(name));
          eng::print(name);
        }
        break;
      }
    }
    return true;
  });
}

void addToggleTap(game::Game& game, const eng::GroupPtr& toggle, const eng::ImagePtr& on, const eng::ImagePtr& off) {
  std::weak_ptr<game::Game> weakGame = game.weak_from_this();
  std::weak_ptr<eng::DisplayObject> weak = toggle;
  std::weak_ptr<eng::Image> weakOn = on, weakOff = off;
  toggle->addTapListener([weakGame, weak, weakOn, weakOff](const eng::TapEvent&) {
    auto g = weakGame.lock();
    auto self = weak.lock();
    auto onImg = weakOn.lock();
    auto offImg = weakOff.lock();
    if (!g || !self || !onImg || !offImg) return false;
    const bool wasOn = !offImg->isVisible;
    offImg->isVisible = wasOn;
    onImg->isVisible = !wasOn;
    const std::string name = dispatchOf(self);
    eng::Event e(name, game::events::Toggle{wasOn ? "off" : "on"});
    e.withTarget(self);
    g->engine().bus().dispatchEvent(e);
    eng::print(name);
    return true;
  });
}

}  // namespace touchResponses
