#pragma once
// What the objects built from layout records need of the game while they
// live: the engine they are on, and the finger position that the kinds
// following the finger share (only one touch is followed at a time). The
// game object makes one and hands it to the factory; the touch responses
// keep a copy, so they never reach back into the game.

#include <memory>
#include <optional>

#include "engine/geometry.h"

namespace eng {
class Engine;
}

namespace dragBehaviours {
struct DragState {
  std::optional<eng::Point> finger;
};
}  // namespace dragBehaviours

namespace game {
struct Kit {
  eng::Engine* engine = nullptr;
  std::shared_ptr<dragBehaviours::DragState> drag = std::make_shared<dragBehaviours::DragState>();
};
}  // namespace game
