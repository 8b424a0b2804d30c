#pragma once
// The values every module of the game shares, and the scene switch. They
// live in the game object that start-up makes; these functions reach the
// game started last that still runs.

#include <optional>
#include <string>

#include "engine/scene.h"
#include "engine/screen.h"

namespace game {

// The logical screen.
inline constexpr double W = eng::kLogicalWidth;
inline constexpr double H = eng::kLogicalHeight;

struct Globals {
  std::optional<std::string> SELECTED_FLAVOR;  // not set until a flavor is chosen
  std::string MORE_GAMES_LINK;
  bool ENABLE_DEMO_GAME_BUTTON = false;
  std::string DEMO_GAME_URL;
  bool SOUND_MUTED = false;
  bool MUSIC_MUTED = false;
  bool _testMode = false;
  // Links leave the game only through the grown-ups check.
  bool parentalGate = true;
};

// The running game's globals.
Globals& globals();

// Goes to the scene of that name at once, handing it params; ignored for
// 100 ms after a switch.
void changeScene(const std::string& sceneName, const eng::SceneParams& params = {});

}  // namespace game
