#include "utility/hintHand.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/engine.h"
#include "engine/screen.h"

namespace hintHand {

namespace {
// How an object blinks: plain values, copied into each half.
struct Blink {
  double first, second, halfMs;
  std::string tag;
};

// One half of the blink, owned by the object; its end starts the other
// half. Its completion holds the engine, whose tween list it lives in, and
// the object weakly.
void half(eng::Engine& en, const eng::WeakObject& weak, const Blink& b, bool toFirst) {
  auto o = weak.lock();
  if (!o) return;
  en.tweens().to(o, {.alpha = toFirst ? b.first : b.second}, b.halfMs, b.tag,
                 [&en, weak, b, toFirst] { half(en, weak, b, !toFirst); });
}
}  // namespace

namespace {
constexpr eng::Color kGlow{1.0f, 0.87f, 0.3f, 1.0f};
constexpr double kGlowMargin = 16, kGlowAlpha = 0.6, kGlowGrowth = 1.12;
constexpr double kGlowMs = 900, kGlowRestMs = 300;
constexpr double kWiggleMs = 220;

// One swell of the glow, then a rest, then the next; owned by the glow.
void swell(eng::Engine& en, const eng::WeakObject& weak, const std::string& tag) {
  auto g = weak.lock();
  if (!g) return;
  g->alpha = kGlowAlpha;
  g->xScale = g->yScale = 1;
  en.tweens().to(g, {.xScale = kGlowGrowth, .yScale = kGlowGrowth, .alpha = 0.0}, kGlowMs, tag, [&en, weak, tag] {
    if (auto gg = weak.lock()) en.tweens().wait(gg, kGlowRestMs, tag, [&en, weak, tag] { swell(en, weak, tag); });
  });
}

// What a wiggling object keeps: whether it goes on, and the swing under way.
struct Wiggle {
  bool on = false;
  double degrees = 0;
  eng::TweenHandle swing = 0;
};

void swing(eng::Engine& en, const eng::WeakObject& weak, int side, const std::string& tag) {
  auto o = weak.lock();
  if (!o) return;
  Wiggle& w = o->fields<Wiggle>();
  if (!w.on) return;
  w.swing = en.tweens().to(o, {.rotation = side * w.degrees}, kWiggleMs, tag,
                           [&en, weak, side, tag] { swing(en, weak, -side, tag); });
}
}  // namespace

eng::ObjectPtr glowBehind(eng::Engine& en, const eng::ObjectPtr& obj, const std::string& tag) {
  eng::GroupPtr parent = obj ? obj->parentGroup() : nullptr;
  if (!parent) return nullptr;
  const double w = std::abs(obj->width * obj->xScale) + 2 * kGlowMargin;
  const double h = std::abs(obj->height * obj->yScale) + 2 * kGlowMargin;
  auto glow = eng::newRoundedRect(nullptr, obj->x, obj->y, w, h, std::min(w, h) / 3);
  glow->name = "hintGlow";
  glow->tint = kGlow;
  glow->strokeColor = {1, 1, 1, 1};
  glow->strokeWidth = 5;
  parent->insert(static_cast<size_t>(std::max(0, parent->indexOf(obj.get()))), glow);
  swell(en, glow, tag);
  return glow;
}

void wiggle(eng::Engine& en, const eng::ObjectPtr& obj, double degrees, const std::string& tag) {
  if (!obj) return;
  Wiggle& w = obj->fields<Wiggle>();
  if (w.on) return;
  w.on = true;
  w.degrees = degrees;
  swing(en, obj, 1, tag);
}

void stopWiggle(eng::Engine& en, const eng::ObjectPtr& obj) {
  if (!obj) return;
  Wiggle& w = obj->fields<Wiggle>();
  if (!w.on) return;
  w.on = false;
  en.tweens().cancel(w.swing);
  w.swing = 0;
  obj->rotation = 0;
}

bool wiggling(const eng::ObjectPtr& obj) {
  const Wiggle* w = obj ? obj->findFields<Wiggle>() : nullptr;
  return w && w->on;
}

void blink(eng::Engine& en, const eng::ObjectPtr& obj, double first, double second, double halfMs,
           const std::string& tag) {
  half(en, obj, Blink{first, second, halfMs, tag}, true);
}

void HintHand::show(const eng::GroupPtr& view, std::optional<eng::Point> at) {
  en_.tweens().cancelTag(kPulseTag);
  if (hand_) {
    hand_->removeSelf();
    hand_.reset();
  }
  if (!at || !view || view->removed()) return;
  auto hand = en_.newImageRect(view, kPicture, 392, 539);
  hand->name = "hand";
  hand->xScale = hand->yScale = 0.2;
  hand->rotation = 90;
  hand->x = at->x;
  hand->y = at->y;
  // Wholly on the screen: where the point would put part of it beyond an
  // edge (left of a long row of pieces), it moves in just enough.
  const eng::Bounds b = hand->contentBounds();
  if (b.xMin < 0) hand->x -= b.xMin;
  if (b.xMax > eng::kLogicalWidth) hand->x -= b.xMax - eng::kLogicalWidth;
  if (b.yMin < 0) hand->y -= b.yMin;
  if (b.yMax > eng::kLogicalHeight) hand->y -= b.yMax - eng::kLogicalHeight;
  hand_ = hand;
  blink(en_, hand, 0, 1, 300, kPulseTag);
}

}  // namespace hintHand
