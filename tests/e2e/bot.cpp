/*
 * Plays the game through its own pointer input, standing in for a player: it finds objects by name
 * in the current scene, works out where they are and taps or drags there. Time passes only through
 * the frame hook, so waits, drags and polling all advance the game one frame at a time. A round is
 * a chain of stages, each expecting the scene the one before it led to and stopping the chain when
 * it returns false. The log gathers what was done, and the first failure is kept apart from it.
 */
#include "bot.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/screen.h"

namespace bot {

namespace {
constexpr double kFrameMs = 1000.0 / eng::kFramesPerSecond;

// Depth first, a parent before its children; fillCup() relies on this order when it takes the
// first match.
void walk(const eng::ObjectPtr& o, const std::function<void(const eng::ObjectPtr&)>& fn) {
  fn(o);
  if (o->isGroup())
    for (const auto& c : static_cast<const eng::Group&>(*o).children()) walk(c, fn);
}
}  // namespace

Bot::Bot(eng::Engine& en, Hooks hooks) : en_(en), hooks_(std::move(hooks)) {}

// Only the first failure is kept, with the scene it happened in, since later ones tend to follow
// from it; each is still logged. Returns false so that a stage can end with "return fail(...)".
bool Bot::fail(const std::string& why) {
  if (failure_.empty()) failure_ = why + " (on " + en_.scenes().currentName() + ")";
  note("FAILED: " + why);
  return false;
}

void Bot::note(const std::string& what) { log_.push_back(what); }

void Bot::moment(const std::string& name) {
  note("moment: " + name);
  if (hooks_.moment) hooks_.moment(name);
}

// Rounds up to whole frames and runs at least one, even for 0 ms. The 1e-9 keeps a quotient that
// lands a hair above a whole number from costing an extra frame.
void Bot::wait(double ms) {
  const int n = std::max(1, static_cast<int>(std::ceil(ms / kFrameMs - 1e-9)));
  for (int i = 0; i < n; ++i) hooks_.frame();
}

void Bot::press(eng::Point p) { en_.inputNow({eng::PointerInput::Type::Down, p.x, p.y, 0}); }
void Bot::moveTo(eng::Point p) { en_.inputNow({eng::PointerInput::Type::Move, p.x, p.y, 0}); }
void Bot::release(eng::Point p) { en_.inputNow({eng::PointerInput::Type::Up, p.x, p.y, 0}); }

void Bot::tap(eng::Point p) {
  press(p);
  hooks_.frame();
  release(p);
}

// A finger moves one step a frame, as a real one would.
void Bot::drag(eng::Point from, eng::Point to, int steps, bool up) {
  // With `up` false the finger stays down at `to`, and the caller must release it.
  press(from);
  for (int i = 1; i <= steps; ++i) {
    hooks_.frame();
    const double t = static_cast<double>(i) / steps;
    moveTo({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
  }
  if (up) release(to);
}

bool Bot::waitFor(const std::function<bool()>& ready, double maxMs, const std::string& what) {
  // The condition is tested before each frame, so one that already holds costs no time.
  for (double t = 0; t <= maxMs; t += kFrameMs) {
    if (ready()) return true;
    hooks_.frame();
  }
  return fail("waited " + std::to_string(static_cast<int>(maxMs)) + " ms for " + what);
}

bool Bot::waitForScene(const std::string& scene, double maxMs) {
  return waitFor([&] { return en_.scenes().currentName() == scene; }, maxMs, scene);
}

eng::ObjectPtr Bot::find(const std::string& name) const {
  auto view = en_.scenes().currentView();
  return view ? view->findByName(name) : nullptr;
}

std::vector<eng::ObjectPtr> Bot::findAll(const std::string& name) const {
  std::vector<eng::ObjectPtr> out;
  if (auto view = en_.scenes().currentView())
    walk(view, [&](const eng::ObjectPtr& o) {
      if (o->name == name) out.push_back(o);
    });
  return out;
}

eng::Point Bot::centre(const eng::ObjectPtr& o) {
  const eng::Bounds b = o->contentBounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

// The centre must lie strictly inside the screen, because that is the point the bot presses. Null
// is accepted and gives false.
bool Bot::touchable(const eng::ObjectPtr& o) const {
  if (!o || o->removed() || !o->isEffectivelyVisible() || o->effectiveAlpha() <= 0) return false;
  if (!o->hasTouchListeners() && !o->hasTapListeners()) return false;
  const eng::Point c = centre(o);
  return c.x > 0 && c.x < en_.width() && c.y > 0 && c.y < en_.height();
}

bool Bot::playMilkshake(const std::string& flavor) {
  note("milkshake: " + flavor);
  return menuToPicker() && chooseFlavor(flavor) && fillCup() && mixDrink() && decorate() && drinkAndGoHome();
}

bool Bot::menuToPicker() {
  if (!waitForScene("scene_menu")) return false;
  wait(300);
  moment("menu");
  auto play = find("play");
  if (!play) return fail("no play button");
  tap(centre(play));
  note("tapped play");
  return waitForScene("scene_flavors");
}

bool Bot::chooseFlavor(const std::string& flavor) {
  wait(1500);  // the cards slide in
  moment("picker");
  auto card = find(flavor);
  if (!card) return fail("no card for " + flavor);
  // The strip scrolls under a finger dragged across the empty lower part.
  for (int i = 0; i < 10; ++i) {
    const double x = centre(card).x;
    if (x > 100 && x < en_.width() - 100) break;
    // A step is at most 600 long and starts at 700 going left or at 68 going right, so the finger
    // stays between 100 and 668. On a screen 768 wide, a card at 1200 gives 384 - 1200 = -816, cut
    // to -600: a drag from 700 to 100.
    const double dx = std::clamp(en_.width() / 2 - x, -600.0, 600.0);
    const double from = dx < 0 ? 700 : 68;
    drag({from, 900}, {from + dx, 900}, 10);
    wait(100);
  }
  const eng::Point c = centre(card);
  if (c.x <= 0 || c.x >= en_.width()) return fail("card " + flavor + " out of reach");
  moment("picker scrolled to " + flavor);
  tap(c);
  note("chose " + flavor);
  return waitForScene("scene_ingredients");
}

// What a child would grab: the thing on stage that takes touches.
bool Bot::fillCup() {
  std::vector<std::string> seen;
  for (int rounds = 0; rounds < 400; ++rounds) {
    if (en_.scenes().currentName() != "scene_ingredients") break;
    eng::ObjectPtr item;
    if (auto view = en_.scenes().currentView())
      walk(view, [&](const eng::ObjectPtr& o) {
        // touchable() also accepts objects that only take taps, hence the separate test for touch
        // listeners.
        if (!item && o.get() != view.get() && o->hasTouchListeners() && touchable(o)) item = o;
      });
    if (!item) {
      hooks_.frame();
      continue;
    }
    const std::string key = item->name;
    if (std::find(seen.begin(), seen.end(), key) == seen.end()) {
      seen.push_back(key);
      moment("ingredient " + key + " arrived");
    }
    if (key == "ice" || key == "scoop") {
      if (!scoopThree(key)) return false;
      continue;
    }
    const eng::Point from = centre(item);
    // Straight down, with the finger held there through the wait and let go only after the moment
    // is reported.
    drag(from, {from.x, 620}, 8, false);
    note("dragged " + key + " into the cup");
    wait(700);
    moment("ingredient " + key + " used");
    release({from.x, 620});
    wait(100);
  }
  if (en_.scenes().currentName() == "scene_ingredients") return fail("the cup never filled");
  return waitForScene("scene_mix");
}

bool Bot::scoopThree(const std::string& key) {
  const std::string sourceName = key == "ice" ? "icebucket" : "supply";
  if (!waitFor(
          [&] {
            auto s = find(sourceName);
            return s && std::fabs(s->y - 140) < 0.5;
          },
          2000, sourceName + " to come down"))
    return false;
  wait(100);
  auto scoop = find(key);
  if (!touchable(scoop)) return fail(key + " scoop cannot be touched");
  eng::Point at = centre(scoop);
  press(at);
  // `at` is the finger's last position and changes only after the loop, so each step is measured
  // from the same start. One press lasts through all three loads.
  auto glide = [&](eng::Point to, int steps) {
    for (int i = 1; i <= steps; ++i) {
      hooks_.frame();
      moveTo({at.x + (to.x - at.x) * i / steps, at.y + (to.y - at.y) * i / steps});
    }
    at = to;
  };
  for (int load = 1; load <= 3; ++load) {
    glide({284, 150}, 8);
    if (load == 1) moment(key + " scoop loaded");
    glide({384, 540}, 8);
    note(key + " load " + std::to_string(load) + " emptied");
  }
  release(at);
  wait(900);  // the source rises, the scoop leaves
  return true;
}

bool Bot::mixDrink() { return fail("mixing is not played yet"); }
bool Bot::decorate() { return fail("decorating is not played yet"); }
bool Bot::drinkAndGoHome() { return fail("drinking is not played yet"); }

}  // namespace bot
