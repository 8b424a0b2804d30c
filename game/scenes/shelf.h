#pragma once
// "My milkshakes": the child's photos as big pictures on a shelf, newest
// first, six to a page, with big arrows to turn the pages; a tap on one
// shows it large, a tap anywhere then puts it back. No names, no folders
// and nothing to delete: that is for grown-ups, in their corner.

#include "engine/display.h"

namespace game {
class Game;
}

namespace shelf {

inline constexpr const char* kTag = "shelf";
inline constexpr int kPerPage = 6;

// The shelf, named "shelf", over the whole screen inside parent (the
// menu's screen); its home button puts it away.
eng::GroupPtr show(game::Game& game, const eng::GroupPtr& parent);

}  // namespace shelf
