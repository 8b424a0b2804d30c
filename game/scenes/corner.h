#pragma once
// The grown-ups' corner, behind a small quiet button on the menu that
// opens the grown-ups check when held for two seconds. Its panel holds the
// sound and music switches (the menu's own, through "toggle_sound" and
// "toggle_music"), full screen and "stay in full screen", the language, the
// photos (copy them all to the Pictures folder, or download them in the
// browser; delete one or all), an about page and the more-games link. Each
// change is kept with the settings at once. Closing it leaves the menu as
// it was beneath.

#include "engine/display.h"

namespace game {
class Game;
}

namespace corner {

// The tag of the corner's waits and tweens.
inline constexpr const char* kTag = "corner";
// The button's picture.
inline constexpr const char* kButtonPicture = "assets/images/menu/corner_button.png";
// How long the corner's button must be held.
inline constexpr double kHoldMs = 2000;

// The button, named "cornerButton", in view (the menu's screen). Held
// kHoldMs it opens the grown-ups check (where that is on), and passing the
// check opens the corner.
eng::GroupPtr addButton(game::Game& game, const eng::GroupPtr& view);

// The corner, named "corner", over the whole screen inside parent.
eng::GroupPtr show(game::Game& game, const eng::GroupPtr& parent);

}  // namespace corner
