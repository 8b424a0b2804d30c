#include "utility/hintHand.h"

#include <functional>
#include <memory>

#include "engine/engine.h"

namespace hintHand {

namespace {
struct Blink {
  eng::Engine& en;
  eng::WeakObject obj;
  double first, second, halfMs;
  std::string tag;
};

// One half of the blink; its end starts the other half.
void half(const std::shared_ptr<const Blink>& b, bool toFirst) {
  auto o = b->obj.lock();
  if (!o) return;
  b->en.tweens().to(o, {.alpha = toFirst ? b->first : b->second}, b->halfMs, b->tag, [b, toFirst] { half(b, !toFirst); });
}
}  // namespace

void blink(eng::Engine& en, const eng::ObjectPtr& obj, double first, double second, double halfMs,
           const std::string& tag) {
  half(std::make_shared<const Blink>(Blink{en, obj, first, second, halfMs, tag}), true);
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
