#pragma once
// The values every module of the game shares. They live in the game object
// that start-up makes, which hands them to whoever needs them.

#include <optional>
#include <string>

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

}  // namespace game
