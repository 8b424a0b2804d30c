#pragma once
// The touch and tap responses of the button-like kinds that the factory
// builds (the kinds that follow the finger are in dragBehaviours). Each
// response reads its object from the event's target and sends on the bus of
// the engine the object is on (which outlives every touch delivered to it),
// the rule of game/scenes/README.md.

#include "engine/display.h"
#include "engine/live_list.h"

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

// A press shows on the button whatever it leads to: from the frame after
// the press, while the finger holds it, the button is squashed to
// kPressScale of its size; when the finger lifts, or goes further than a
// tap may, it is back at its size at once (a tap on its edge still finds
// it) and springs a little past it and back over kSpringBackMs. A group
// squashes each of the things it holds about its own centre (a drawer's
// tile and icon, a card's picture).
inline constexpr double kPressScale = 0.92;
inline constexpr double kPressInMs = 30;
inline constexpr double kSpringBackMs = 120;
inline constexpr const char* kPressTag = "press";

// Marks the object as one that squashes when pressed.
void squashOnPress(const eng::ObjectPtr& obj);
bool squashesOnPress(const eng::ObjectPtr& obj);
// The one listener of the engine's touches that squashes the marked object
// a touch begins on: the frontmost object there that takes taps, or, when
// none does, the frontmost that takes touches. What it starts belongs to
// the object it squashes. Remove it with the engine's
// touch().removeGlobalListener.
eng::ListenerId addPressFeedback(eng::Engine& engine);

}  // namespace touchResponses
