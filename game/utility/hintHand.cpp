#include "utility/hintHand.h"

#include <functional>

#include "engine/engine.h"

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
  hand_ = hand;
  blink(en_, hand, 0, 1, 300, kPulseTag);
}

}  // namespace hintHand
