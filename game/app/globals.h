#pragma once
// The values every module of the game shares, and the scene switch.

#include <optional>
#include <string>

namespace game {

// The logical screen.
inline constexpr double W = 768;
inline constexpr double H = 1136;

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

Globals& globals();

// Goes to the scene of that name at once; ignored for 100 ms after a switch.
void changeScene(const std::string& sceneName);

}  // namespace game
