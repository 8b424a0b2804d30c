#include "bot.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/screen.h"
#include "scenes/scene_ingredients.h"
#include "utility/flavors.h"

namespace bot {

namespace {
constexpr double kFrameMs = 1000.0 / eng::kFramesPerSecond;

void walk(const eng::ObjectPtr& o, const std::function<void(const eng::ObjectPtr&)>& fn) {
  fn(o);
  if (o->isGroup())
    for (const auto& c : static_cast<const eng::Group&>(*o).children()) walk(c, fn);
}
}  // namespace

Bot::Bot(eng::Engine& en, Hooks hooks) : en_(en), hooks_(std::move(hooks)) {}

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

void Bot::wait(double ms) {
  const int n = std::max(1, static_cast<int>(std::ceil(ms / kFrameMs - 1e-9)));
  for (int i = 0; i < n; ++i) hooks_.frame();
}

void Bot::input(eng::PointerInput::Type type, eng::Point p) {
  en_.inputNow({type, p.x, p.y, 0});
  if (hooks_.afterInput) hooks_.afterInput();
}
void Bot::press(eng::Point p) { input(eng::PointerInput::Type::Down, p); }
void Bot::moveTo(eng::Point p) { input(eng::PointerInput::Type::Move, p); }
void Bot::release(eng::Point p) { input(eng::PointerInput::Type::Up, p); }

void Bot::tap(eng::Point p) {
  press(p);
  hooks_.frame();
  release(p);
}

// A finger moves one step a frame, as a real one would.
void Bot::drag(eng::Point from, eng::Point to, int steps, bool up) {
  press(from);
  for (int i = 1; i <= steps; ++i) {
    hooks_.frame();
    const double t = static_cast<double>(i) / steps;
    moveTo({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
  }
  if (up) release(to);
}

bool Bot::within(const std::function<bool()>& ready, double maxMs) {
  for (double t = 0; t <= maxMs; t += kFrameMs) {
    if (ready()) return true;
    hooks_.frame();
  }
  return false;
}

bool Bot::waitFor(const std::function<bool()>& ready, double maxMs, const std::string& what) {
  if (within(ready, maxMs)) return true;
  return fail("waited " + std::to_string(static_cast<int>(maxMs)) + " ms for " + what);
}

bool Bot::waitForScene(const std::string& scene, double maxMs) {
  return waitFor([&] { return en_.scenes().currentName() == scene; }, maxMs, scene);
}

// The whole screen: the scene and what lies above it (the grown-ups check,
// the drawers).
eng::ObjectPtr Bot::find(const std::string& name) const { return en_.stage()->findByName(name); }

std::vector<eng::ObjectPtr> Bot::findAll(const std::string& name) const {
  std::vector<eng::ObjectPtr> out;
  walk(en_.stage(), [&](const eng::ObjectPtr& o) {
    if (o->name == name) out.push_back(o);
  });
  return out;
}

eng::Point Bot::centre(const eng::ObjectPtr& o) {
  const eng::Bounds b = o->contentBounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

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

bool Bot::finishMilkshake(const std::string& flavor) {
  // Whatever a touch left half done settles first.
  release({1, 1});
  wait(1000);
  const std::string scene = en_.scenes().currentName();
  note("finishing from " + scene);
  if (scene == "scene_menu") {
    closeGate();
    return true;
  }
  if (scene == "scene_flavors")
    return chooseFlavor(flavor) && fillCup() && mixDrink() && decorate() && drinkAndGoHome();
  if (scene == "scene_ingredients") return fillCup() && mixDrink() && decorate() && drinkAndGoHome();
  if (scene == "scene_mix") return mixDrink() && decorate() && drinkAndGoHome();
  if (scene == "scene_decorate") return decorate() && drinkAndGoHome();
  return fail("an unknown screen");
}

// A grown-ups check, the grown-ups' corner or the shelf of photos left open
// is closed as a child would: by its cross or the shelf's home button (a
// photo shown large first goes back to the shelf).
void Bot::closeGate() {
  for (const char* name : {"gateClose", "cornerClose", "shelfLargePhoto", "shelfHome"}) {
    if (auto close = find(name); close && touchable(close)) {
      tap(centre(close));
      wait(300);
    }
  }
}

bool Bot::menuToPicker() {
  if (!waitForScene("scene_menu")) return false;
  wait(300);
  closeGate();
  moment("menu");
  auto play = find("play");
  if (!play) return fail("no play button");
  tap(centre(play));
  note("tapped play");
  if (!within([&] { return en_.scenes().currentName() == "scene_flavors"; }, 1000)) {
    // The tap may have been taken by something left over the button.
    tap(centre(play));
    return waitForScene("scene_flavors");
  }
  return true;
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
    drag(from, {from.x, 620}, 8, false);
    note("dragged " + key + " into the cup");
    release({from.x, 620});
    // A picture once the pour is well under way, or the drop has landed.
    const auto* spec = scene_ingredients::ingredientSpec(key);
    const bool pours = spec && !spec->isGroup && spec->use != flavors::Use::Drop;
    wait(pours ? 1300 : 300);
    moment("ingredient " + key + " used");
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

// Taps the object, at other places of it when something lies over its
// middle, until `done` holds.
// Something dragged over it (a decoration) is dragged away, as a child
// would.
void Bot::uncover(const eng::ObjectPtr& o) {
  for (int i = 0; i < 6; ++i) {
    const eng::Point c = centre(o);
    auto hits = en_.touch().hitList(c, false);
    auto taps = en_.touch().hitList(c, true);
    const bool covered = !taps.empty() && taps.front() != o && !hits.empty() && hits.front() != o;
    if (!covered) break;
    note("dragged " + hits.front()->name + " off " + o->name);
    drag(c, {384, 760}, 8);
    wait(100);
  }
}

bool Bot::tapUntil(const eng::ObjectPtr& o, const std::function<bool()>& done, double settleMs, bool clear) {
  if (!touchable(o)) return false;
  if (clear) uncover(o);
  const eng::Bounds bb = o->contentBounds();
  const double fx[] = {0.5, 0.3, 0.7, 0.5, 0.5, 0.25, 0.75, 0.25, 0.75};
  const double fy[] = {0.5, 0.5, 0.5, 0.3, 0.7, 0.25, 0.25, 0.75, 0.75};
  for (int i = 0; i < 9; ++i) {
    tap({bb.xMin + fx[i] * (bb.xMax - bb.xMin), bb.yMin + fy[i] * (bb.yMax - bb.yMin)});
    if (within(done, settleMs)) return true;
  }
  return false;
}

// The light that blinks shows the button to press; the machine's steps are
// read off the screen, so a half-made drink is taken up where it stands.
bool Bot::mixDrink() {
  if (!waitForScene("scene_mix")) return false;
  auto cup = find("cup");
  if (!cup) return fail("no cup");
  const char* buttons[] = {"button_power", "button_mix", "button_whip"};
  bool placedMoment = false;
  for (int rounds = 0; rounds < 60 && en_.scenes().currentName() == "scene_mix"; ++rounds) {
    if (cup->hasTouchListeners() && cup->x < 318) {
      moment("mix: place the cup");
      const eng::Point c = centre(cup);
      drag(c, {400, c.y}, 10);
      note("put the cup into the machine");
      wait(600);
      continue;
    }
    if (cup->hasTouchListeners()) {
      moment("mix: take the cup out");
      const eng::Point c = centre(cup);
      drag(c, {c.x, 980}, 10, false);
      wait(100);
      moment("mix: the cup coming out");
      release({c.x, 980});
      note("took the cup out");
      if (within([&] { return en_.scenes().currentName() != "scene_mix"; }, 2000)) break;
      continue;
    }
    // Watch the lights for a blink.
    // A blink rises and falls; a light going out only falls.
    double last[3] = {-1, -1, -1};
    bool rose[3] = {}, fell[3] = {};
    for (double t = 0; t < 1000; t += kFrameMs) {
      for (int i = 0; i < 3; ++i)
        if (auto light = find(std::string(buttons[i]) + "_flash")) {
          if (last[i] >= 0 && light->alpha > last[i] + 1e-6) rose[i] = true;
          if (last[i] >= 0 && light->alpha < last[i] - 1e-6) fell[i] = true;
          last[i] = light->alpha;
        }
      hooks_.frame();
    }
    int blinking = -1;
    for (int i = 0; i < 3; ++i)
      if (rose[i] && fell[i]) blinking = i;
    if (blinking < 0) continue;  // blending, or the cup on its way
    if (!placedMoment) {
      moment("mix: the cup in the machine");
      placedMoment = true;
    }
    auto button = find(buttons[blinking]);
    auto light = find(std::string(buttons[blinking]) + "_flash");
    const size_t before = log_.size();
    // Pressed, its light stops blinking: it stays on, or goes out.
    tapUntil(
        button,
        [&] {
          const double a = light->alpha;
          wait(2 * kFrameMs);
          return std::fabs(light->alpha - a) < 1e-9;
        },
        300);
    if (log_.size() == before) note(std::string("tapped ") + buttons[blinking]);
    wait(300);
    moment(blinking == 0 ? "mix: power on" : blinking == 1 ? "mix: blending" : "mix: whipped topping");
  }
  return waitForScene("scene_decorate");
}

// Opens a drawer by its button and picks the item at `place` among those
// shown (0 the first).
bool Bot::pickFromDrawer(const std::string& category, size_t place) {
  auto button = find(category);
  auto drawer = find(category + "Drawer");
  if (!drawer) return fail("no " + category + " drawer");
  if (!tapUntil(button, [&] { return drawer->isEffectivelyVisible(); }, 100)) {
    std::string over;
    if (button)
      for (const auto& o : en_.touch().hitList(centre(button), true)) over += " " + o->name;
    return fail("the " + category + " drawer did not open (a tap there reaches:" + over + ")");
  }
  moment("drawer " + category + " open");
  wait(300);  // a look at what is in it; a tap at once would be taken for a double tap
  std::vector<eng::ObjectPtr> items;
  walk(drawer, [&](const eng::ObjectPtr& o) {
    if (o->isGroup() && o->hasTapListeners() && touchable(o) && o->name != category + "Drawer") items.push_back(o);
  });
  if (items.empty()) return fail("nothing to pick in the " + category + " drawer");
  tap(centre(items[std::min(place, items.size() - 1)]));
  note("picked from " + category);
  wait(200);
  if (drawer->isEffectivelyVisible()) return fail("the " + category + " drawer stayed open");
  return true;
}

// Back to the decorate controls with every drawer closed, from whatever
// a hand left open.
void Bot::backToDecorating() {
  for (int tries = 0; tries < 8; ++tries) {
    eng::ObjectPtr open;
    for (const auto& child : en_.topLayer()->children())
      if (child->isVisible && child->name.size() > 6 && child->name.rfind("Drawer") == child->name.size() - 6)
        open = child;
    if (!open) break;
    // A tap on the backdrop beside the items closes it.
    const eng::Point corners[] = {{8, 8}, {760, 8}, {8, 1128}, {760, 1128}, {384, 8}, {384, 1128}};
    tap(corners[tries % 6]);
    wait(150);
  }
  // In drinking mode decorations let touches through: nothing to uncover.
  if (auto back = find("back"); touchable(back))
    tapUntil(back, [&] { return !touchable(back); }, 100, false);
}

bool Bot::decorate() {
  if (!waitForScene("scene_decorate")) return false;
  moment("decorate: the drink filling");
  backToDecorating();
  wait(1800);
  moment("decorate: the drink full");
  auto undo = find("undo");
  if (!pickFromDrawer("whip", 0) || !pickFromDrawer("toppings", 3) || !pickFromDrawer("straws", 2) ||
      !pickFromDrawer("extras", 5))
    return false;
  moment("decorate: decorated");
  if (!touchable(undo)) return fail("no undo button");
  uncover(undo);
  tap(centre(undo));
  note("undid the newest");
  wait(200);
  moment("decorate: after undo");
  if (!pickFromDrawer("stickers", 1)) return false;
  wait(200);
  moment("decorate: the decorated drink");
  return toDrinking();
}

bool Bot::toDrinking() {
  auto forward = find("forward");
  auto drinkButton = find("drink");
  if (!forward || !drinkButton) return fail("no forward arrow or drink button");
  if (touchable(drinkButton)) return true;
  if (!tapUntil(forward, [&] { return touchable(drinkButton); }, 100, true))
    return fail("the forward arrow did not bring the drink controls");
  wait(100);
  return true;
}

bool Bot::drinkAndGoHome() {
  if (en_.scenes().currentName() != "scene_decorate") return fail("not on the decorating screen");
  // Drinking mode may already be on.
  if (!toDrinking()) return false;
  auto drinkButton = find("drink");
  auto fill = find("drinkFill");
  if (!touchable(drinkButton) || !fill) return fail("no drink button");
  moment("drink: ready");
  const eng::Point at = centre(drinkButton);
  press(at);
  wait(5000);
  moment("drink: half drunk");
  if (!within([&] { return fill->y >= 1700 - 1e-6; }, 15000)) {
    release(at);
    return fail("the drink never emptied");
  }
  wait(300);
  release(at);
  note("drank it all");
  moment("drink: the empty glass");
  auto refill = find("refill");
  if (!touchable(refill)) return fail("no refill button");
  if (!tapUntil(refill, [&] { return fill->y < 1700 - 1e-6; }, 200, false)) return fail("the refill did not start");
  wait(500);
  moment("drink: refilling");
  wait(800);
  moment("drink: refilled");
  auto home = find("home");
  if (!touchable(home)) return fail("no home button");
  wait(600);  // a refill under way leaves the buttons inert
  if (!tapUntil(home, [&] { return en_.scenes().currentName() == "scene_menu"; }, 300, false))
    return fail("home did not lead to the menu");
  note("went home");
  return true;
}

}  // namespace bot
