#pragma once
// The touch and tap responses of the button-like kinds that the factory
// builds (the kinds that follow the finger are in dragBehaviours). Each
// response holds its object and the game weakly.

#include "engine/display.h"

namespace game {
class Game;
}

namespace touchResponses {

// Every phase of a touch sends "inputNetTouched" with its phase
// (events::InputNet); the object holds the touch from its start to its end
// and consumes it.
void addInputNetTouch(game::Game& game, const eng::ObjectPtr& obj);
// A tap sends "inputNetTouched" without a phase and is consumed.
void addInputNetTap(game::Game& game, const eng::ObjectPtr& obj);
// A tap sends the object's `dispatch` with the object as target and the tap
// (events::ButtonHit), and is consumed.
void addButtonTap(game::Game& game, const eng::ObjectPtr& obj);
// The push button: the untouched picture at rest, the touched one while the
// finger presses on it; a release on the button sends the bare `dispatch`.
void addPushResponse(game::Game& game, const eng::GroupPtr& button, const eng::ImagePtr& up,
                     const eng::ImagePtr& down);
// The switch: a tap shows the other picture and sends `dispatch` with the
// new state (events::Toggle) and the switch as target.
void addToggleTap(game::Game& game, const eng::GroupPtr& toggle, const eng::ImagePtr& on, const eng::ImagePtr& off);

}  // namespace touchResponses
