#pragma once
// The touch logic of the three kinds that follow the finger: the draggable,
// the spawner with the clone it hands the finger, and the directional
// button. The factory builds their objects and attaches these responses.
//
// All three share one remembered finger position: the finger's place at the
// last touch event they handled (only one touch is followed at a time). It
// is the game's drag state, handed to them in the kit.
// Every drag reports on the bus with `target` = the dragged object:
//   "began_drag", "check_collision", "stop_drag"   draggables and clones
//   "began_directional", "moved_directional" (events::Directional),
//   "ended_directional"                            directional buttons
// A touch the platform cancels ends a drag exactly as a release would.
// Each response holds what the kit gives it (the engine and the drag state)
// and reads its object from the touch's target (the rule of
// game/scenes/README.md).

#include <functional>
#include <optional>

#include "engine/display.h"
#include "utility/kit.h"

namespace dragBehaviours {

// The remembered finger position (DragState, in the kit) is nothing before
// the first drag and after a directional button was let go.

// A group whose position is the centre of the image it holds. Each phase of
// a touch on it writes two console lines: the phase name, then "FERSED".
// While its `disabled` field is true it leaves touches to what lies beneath.
void makeDraggable(const game::Kit& kit, const eng::GroupPtr& object);

// Builds the clone for a touch on the spawner (nullptr: no clone).
using CloneMaker = std::function<eng::GroupPtr(const eng::ObjectPtr& spawner)>;
// The spawner stays in place and does not consume its touches; the start of
// a touch puts a new clone on the top layer under the finger and gives it
// the focus, so the rest of the touch is the clone's (and nothing beneath
// the spawner hears the press). The clone is removed when the touch ends.
void makeSpawner(const game::Kit& kit, const eng::GroupPtr& spawner, CloneMaker makeClone);

// A group pushed within the box `originalX` + `minX` .. `originalX` + `maxX`,
// `originalY` + `minY` .. `originalY` + `maxY` (fields of the group); it
// springs back to (`originalX`, `originalY`) when let go. It never consumes
// its touches, but takes the focus at their start, so the rest of each
// touch is its own.
void makeDirectional(const game::Kit& kit, const eng::GroupPtr& button);

}  // namespace dragBehaviours
