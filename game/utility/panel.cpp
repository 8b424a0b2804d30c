/*
 * Builds a panel's controls from engine groups, rounded rectangles and text, and passes their taps
 * to handlers the caller supplies. A key is a box with a fitted label, while a switch keeps its
 * state on its own group, so setSwitch and switchIsOn need nothing but the object. Keys and
 * switches are only marked for press feedback here; the squash itself comes from the listener that
 * touchResponses::addPressFeedback installs.
 */
#include "utility/panel.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "utility/globals.h"
#include "utility/touchResponses.h"

namespace panel {

const eng::Color kPlum{0x3B / 255.f, 0x2A / 255.f, 0x3A / 255.f, 1};
const eng::Color kCream{1, 0.97f, 0.92f, 1};
const eng::Color kWhite{1, 1, 1, 1};
const eng::Color kKey{0.62f, 0.85f, 1, 1};
const eng::Color kOn{0.42f, 0.80f, 0.47f, 1};
const eng::Color kOff{0.79f, 0.76f, 0.83f, 1};
const eng::Color kWarn{1, 0.45f, 0.45f, 1};
const eng::Color kClose{1, 0.6f, 0.62f, 1};
const eng::Color kDim{0.1f, 0.05f, 0.1f, 0.6f};

namespace {
// Stored on the switch's group. The weak pointers do not keep the children alive, and setSwitch
// skips one that is gone.
struct SwitchState {
  bool on = false;
  std::weak_ptr<eng::Shape> pill, knob;
};
constexpr double kKnob = 64;
}  // namespace

eng::TextPtr label(eng::Engine& en, const eng::GroupPtr& g, const std::string& s, double x, double y, double size,
                   double boxWidth, const std::string& font) {
  eng::TextOptions o;
  o.font = font;
  o.text = s;
  o.x = x;
  o.y = y;
  o.fontSize = size;
  o.width = boxWidth;
  auto t = en.newText(g, o);
  t->tint = kPlum;
  return t;
}

void fitWidth(const eng::TextPtr& t, double maxWidth) {
  // The test for 0 guards the division below, since maxWidth can be negative: key passes w - 36.
  if (t->width <= maxWidth || t->width <= 0) return;
  // Rounded down so that the size never exceeds the ratio: size 40 at width 500 with a limit of
  // 330 gives 26, not 26.4.
  t->fontSize = std::floor(t->fontSize * maxWidth / t->width);
  t->remeasure();
}

eng::ShapePtr box(const eng::GroupPtr& g, double x, double y, double w, double h, eng::Color fill) {
  auto b = eng::newRoundedRect(g, x, y, w, h, std::min(w, h) * 0.3);
  b->tint = fill;
  b->strokeColor = kPlum;
  b->strokeWidth = 5;
  return b;
}

eng::GroupPtr key(eng::Engine& en, const eng::GroupPtr& parent, const std::string& name, double x, double y, double w,
                  double h, const std::string& text, double fontSize, eng::Color fill,
                  std::function<void(const eng::ObjectPtr&)> onTap) {
  auto k = eng::newGroup(parent);
  k->name = name;
  k->x = x;
  k->y = y;
  box(k, 0, 0, w, h, fill);
  if (!text.empty()) {
    auto t = label(en, k, text, 0, 0, fontSize);
    fitWidth(t, w - 36);
    // Scripts with tall lines (Arabic, Devanagari) are drawn smaller to keep
    // within the key's height.
    while (t->height > h - 16 && t->fontSize > 12) {
      // A step is taken only above 12, so the size ends above 10, and text still too tall then
      // stays as it is.
      t->fontSize -= 2;
      t->remeasure();
    }
  }
  touchResponses::squashOnPress(k);
  k->addTapListener([onTap = std::move(onTap)](const eng::TapEvent& e) {
    if (onTap) onTap(e.target);
    return true;
  });
  return k;
}

void setSwitch(const eng::ObjectPtr& sw, bool on) {
  auto& s = sw->fields<SwitchState>();
  s.on = on;
  if (auto p = s.pill.lock()) p->tint = on ? kOn : kOff;
  // With a width of 150 and a knob of 64 this is 75 - 32 - 10 = 33 to either side, leaving 10
  // between the knob and the pill's end.
  if (auto k = s.knob.lock()) k->x = (on ? 1 : -1) * (kSwitchW / 2 - kKnob / 2 - 10);
}

bool switchIsOn(const eng::ObjectPtr& sw) {
  // An object that was never given a switch's state reads as off.
  const auto* s = sw->findFields<SwitchState>();
  return s && s->on;
}

eng::GroupPtr switchControl(const eng::GroupPtr& parent, const std::string& name, double x, double y, bool on,
                            std::function<void(const eng::ObjectPtr&)> onTap) {
  auto g = eng::newGroup(parent);
  g->name = name;
  g->x = x;
  g->y = y;
  auto pill = eng::newRoundedRect(g, 0, 0, kSwitchW, kSwitchH, kSwitchH / 2);
  pill->strokeColor = kPlum;
  pill->strokeWidth = 5;
  auto knob = eng::newRoundedRect(g, 0, 0, kKnob, kKnob, kKnob / 2);
  knob->tint = kWhite;
  knob->strokeColor = kPlum;
  knob->strokeWidth = 4;
  auto& s = g->fields<SwitchState>();
  s.pill = pill;
  s.knob = knob;
  // Comes after the pointers are stored, because this call gives the pill its first tint and the
  // knob its place.
  setSwitch(g, on);
  touchResponses::squashOnPress(g);
  g->addTapListener([onTap = std::move(onTap)](const eng::TapEvent& e) {
    if (onTap) onTap(e.target);
    return true;
  });
  return g;
}

eng::ShapePtr backdrop(const eng::GroupPtr& g, eng::Color c, std::function<void(const eng::ObjectPtr&)> onTap) {
  auto dim = eng::newRect(g, game::W / 2, game::H / 2, game::W, game::H);
  dim->tint = c;
  dim->addTouchListener([](const eng::TouchEvent&) { return true; });
  dim->addTapListener([onTap = std::move(onTap)](const eng::TapEvent& e) {
    if (onTap) onTap(e.target);
    return true;
  });
  return dim;
}

eng::ObjectPtr enclosing(const eng::ObjectPtr& part, const std::string& name) {
  eng::ObjectPtr at = part;
  while (at && at->name != name) at = at->parentGroup();
  // The walk stops at the nearest match; if that one has been removed the answer is null, whatever
  // lies further up.
  return at && !at->removed() ? at : nullptr;
}

}  // namespace panel
