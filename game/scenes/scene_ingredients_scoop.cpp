// Scooping: the ice scoop and the ice-cream scoop are loaded at a supply
// that comes down from the top of the screen and emptied at the cup's rim,
// three times each.
#include "scenes/game.h"
#include "engine/engine.h"
#include "engine/console.h"
#include "scenes/scene_ingredients.h"
#include "utility/cupContents.h"

namespace scene_ingredients {

using game::H;
using game::W;

namespace {
constexpr double kComeDownMs = 400, kLeaveMs = 400;
constexpr int kLoads = 3;
// Compared with the finger's y, not the scoop's: a move at 487 still carries the load, one at 488
// empties it.
constexpr double kEmptyAtY = 488;
// What a load brings takes this long to show in the cup.
constexpr double kLoadInMs = 300, kScoopRiseMs = 400;


// The load rides in the scoop's bowl.
void seat(const eng::ObjectPtr& load, const eng::ObjectPtr& scoop) {
  // With the scoop at 400, 300 the load sits at 316, 329.
  load->x = scoop->x - 84;
  load->y = scoop->y + 29;
}
}  // namespace

// Brings down the supply for this scoop: the ice bucket for the key "ice", the flavor's ice cream
// for any other. The scoop stays paused until the supply has landed.
void Scene::scoopArrived(const eng::ObjectPtr& scoop) {
  eng::Engine& en = game_.engine();
  Ingredient& st = state(scoop);
  st.paused = true;
  eng::ObjectPtr source;
  if (st.key == "ice") {
    source = en.newImageRect(view_, "assets/images/ice/icebucket.png", 391, 487);
  } else {
    source = en.newImageRect(view_, flavor_.iceCream(), 500, 285);
  }
  source->name = st.key == "ice" ? "icebucket" : "supply";
  source->xScale = source->yScale = 0.5;
  source->x = W / 2;
  source->y = -H / 2;
  // Kept so that scoopTouch can send the supply away after the last load.
  source_ = source;
  eng::WeakObject weak = scoop, weakSource = source;
  en.tweens().to(source, {.y = kSourceY}, kComeDownMs, kTag, [weak, weakSource] {
    auto s = weak.lock();
    auto src = weakSource.lock();
    if (!s || !src) return;
    Ingredient& sst = state(s);
    sst.paused = false;
    // The target moves to the supply only now that it has landed. loadScoop and scoopTouch take
    // the x of their hint from this area.
    if (auto area = sst.targetArea.lock()) {
      area->x = src->x - 100;
      area->y = src->y;
    }
    sst.uses = kLoads;
    s->toFront();
  });
}

// Fills the scoop and turns its handler to the carrying half of the trip; scoopTouch turns it back
// after emptying. The two alternate until the loads are used up.
void Scene::loadScoop(const eng::ObjectPtr& scoop) {
  eng::Engine& en = game_.engine();
  Ingredient& st = state(scoop);
  setHandler(scoop, true);
  showHint();
  if (auto area = st.targetArea.lock()) showHint(eng::Point{area->x, kDropLineY});
  game_.engine().bus().dispatchEvent(eng::Event("scoop_sound"));
  eng::ObjectPtr load;
  if (st.key == "ice") {
    game_.engine().bus().dispatchEvent(eng::Event("pickup_sound"));
    load = en.newImage(view_, "assets/images/ice/ice" + std::to_string(game_.engine().random().nextInt(1, 3)) + ".png");
    load->xScale = load->yScale = 0.85;
  } else {
    game_.engine().bus().dispatchEvent(eng::Event("pop_sound"));
    load = en.newImageRect(view_, flavor_.iceCream(), 500, 285);
    load->xScale = load->yScale = 0.3;
  }
  load->name = "load";
  seat(load, scoop);
  load_ = load;
  eng::WeakObject weakScoop = scoop, weakLoad = load;
  // Keeps the load in the bowl when something other than a drag moves the scoop, such as the glide
  // back after an early release. The listener is tied to the load, so each load brings its own.
  en.frames().add(
      [weakScoop, weakLoad](double) {
        auto s = weakScoop.lock();
        auto l = weakLoad.lock();
        if (s && l) seat(l, s);
      },
      load);
  // `used` counts emptied loads, so the first of three prints as 1 of 3.
  game_.engine().print("loaded " + st.key + ": " + std::to_string(st.used + 1) + " of " + std::to_string(st.uses));
}

bool Scene::scoopTouch(const eng::ObjectPtr& scoop, const eng::TouchEvent& e) {
  eng::Engine& en = game_.engine();
  Ingredient& st = state(scoop);
  if (e.phase == eng::Phase::Began) {
    en.touch().setFocus(scoop);
    st.isFocus = true;
    if (auto area = st.targetArea.lock()) showHint(eng::Point{area->x, kDropLineY});
    follow(scoop, e);
    return true;
  }
  // Without a touch that began on the scoop, the later phases are swallowed and change nothing.
  if (!st.isFocus) return true;
  if (e.phase == eng::Phase::Moved) {
    follow(scoop, e);
    if (load_) seat(load_, scoop);
    if (e.y < kEmptyAtY) return true;
    // Cleared before the load is counted, so that further moves of the same drag cannot empty the
    // scoop twice.
    scoop->clearTouchListeners();
    ++st.used;
    if (load_) {
      game_.engine().bus().dispatchEvent(eng::Event(st.key == "ice" ? "clink_sound" : "plop_sound"));
      // Into the cup: an ice cube floats; ice cream fills it a little more.
      if (st.key == "ice") {
        if (load_->kind() == eng::Kind::Image)
          cupContents::addFloating(en, contents_, static_cast<const eng::Image&>(*load_).path, cupContents::kCubeSize,
                                   kLoadInMs);
      } else {
        cupContents::rise(en, contents_, cupContents::kScoopLevels, flavor_.iceCreamColor, kScoopRiseMs);
        cupContents::addFloating(en, contents_, flavor_.iceCream(), cupContents::kBallSize, kLoadInMs);
      }
      load_->removeSelf();
      load_.reset();
    }
    // After the first and second load `used` is 1 and 2 of 3 and the scoop goes back for more; at
    // 3 the code falls through to the ending.
    if (st.used < st.uses) {
      // Still holding the focus: straight back up for the next load.
      setHandler(scoop, false);
      return true;
    }
    releaseFocus(scoop);
    showHint();
    const int step = st.step;
    eng::WeakObject weak = scoop;
    eng::ObjectPtr source = source_;
    // With no supply to send off, the step ends at once.
    if (!source) {
      endStep(step);
      return true;
    }
    // The supply goes up first, then the scoop leaves to the right, and the step ends after 400 +
    // 400 = 800 ms.
    en.tweens().to(source, {.y = source->y - 300}, kLeaveMs, kTag, [this, weak, step] {
      auto s = weak.lock();
      if (!s) return;
      game_.engine().tweens().to(s, {.x = 1.5 * W}, kLeaveMs, kTag, [this, step] { endStep(step); });
    });
    return true;
  }
  if (e.phase == eng::Phase::Ended || e.phase == eng::Phase::Cancelled) {
    // The load rides back with it.
    releaseFocus(scoop);
    // Let go above the line, nothing is counted: the load stays in the scoop and can be carried
    // again.
    glideBack(scoop, -200);
  }
  return true;
}

}  // namespace scene_ingredients
