#pragma once
// The blinking hand that shows a child where to drag or what to press, and
// the endless opacity blink behind it (the mixing machine's lights blink the
// same way). A blink belongs to its object: it ends when the object is
// discarded or its tag is cancelled.

#include <optional>
#include <string>

#include "engine/display.h"
#include "engine/geometry.h"

namespace eng {
class Engine;
}

namespace hintHand {

inline constexpr const char* kPulseTag = "pulse";
inline constexpr const char* kPicture = "assets/images/buttons/hand.png";

// The object's opacity goes to `first` over halfMs, then to `second` over
// halfMs, and so on without end, in tweens tagged `tag`.
void blink(eng::Engine& en, const eng::ObjectPtr& obj, double first, double second, double halfMs,
           const std::string& tag);

// A warm glow just behind the object (in its group, below it) that swells
// and fades out again and again, saying "press me". It takes no touches and
// ends when it is removed or its group is discarded.
eng::ObjectPtr glowBehind(eng::Engine& en, const eng::ObjectPtr& obj, const std::string& tag);

// The object rocks a few degrees each way and back, again and again, until
// stopWiggle() puts it upright; it ends with the object too.
void wiggle(eng::Engine& en, const eng::ObjectPtr& obj, double degrees, const std::string& tag);
void stopWiggle(eng::Engine& en, const eng::ObjectPtr& obj);
bool wiggling(const eng::ObjectPtr& obj);

// At most one hand at a time for its holder (a scene).
class HintHand {
 public:
  explicit HintHand(eng::Engine& en) : en_(en) {}
  // Cancels every "pulse" blink and removes the hand there is; then, given a
  // point, puts a new hand there in `view` (drawn at 392 x 539, scaled to
  // 0.2, turned 90 degrees), moved in as little as keeps it wholly on the
  // screen, and starts its blink: out over 300 ms, back in over 300 ms.
  void show(const eng::GroupPtr& view, std::optional<eng::Point> at);
  void hide() { show(nullptr, std::nullopt); }
  const eng::ObjectPtr& object() const { return hand_; }
  // Forgets the hand without touching the screen (it goes with its scene).
  void forget() { hand_.reset(); }

 private:
  eng::Engine& en_;
  eng::ObjectPtr hand_;
};

}  // namespace hintHand
