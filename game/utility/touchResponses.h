#pragma once
// The touch and tap responses of the button-like kinds that the factory
// builds (the kinds that follow the finger are in dragBehaviours). Each
// response reads its object from the event's target and sends on the bus of
// the engine the object is on (which outlives every touch delivered to it),
// the rule of game/scenes/README.md.

#include "engine/display.h"

namespace eng {
class Engine;
}

namespace touchResponses {

// Every phase of a touch sends "inputNetTouched" with its phase
// (events::InputNet); the object holds the touch from its start to its end
// and consumes it.
void addInputNetTouch(eng::Engine& engine, const eng::ObjectPtr& obj);
// A tap sends "inputNetTouched" without a phase and is consumed.
void addInputNetTap(eng::Engine& engine, const eng::ObjectPtr& obj);
// A tap sends the object's `dispatch` with the object as target and the tap
// (events::ButtonHit), and is consumed.
void addButtonTap(eng::Engine& engine, const eng::ObjectPtr& obj);
// The push button: the untouched picture at rest, the touched one while the
// finger presses on it; a release on the button sends the bare `dispatch`.
void addPushResponse(eng::Engine& engine, const eng::GroupPtr& button, const eng::ImagePtr& up,
                     const eng::ImagePtr& down);
// The switch, whose `toggleOn` and `toggleOff` fields are its two pictures:
// a tap shows the other picture and sends `dispatch` with the new state
// (events::Toggle) and the switch as target.
void addToggleTap(eng::Engine& engine, const eng::GroupPtr& toggle);

}  // namespace touchResponses
