#pragma once
// The payloads of the game's bus events, one struct for each kind. An
// event's `target` travels beside its payload (Event::target()).

#include <optional>
#include <string>

namespace game::events {

// A tap on a button: the sending button is the event's target.
struct ButtonHit {
  double x = 0, y = 0;  // where the tap was, logical units
  double time = 0;      // engine clock, ms
  int numTaps = 1;
};

// "toggle_sound", "toggle_music": the state the switch moved to.
struct Toggle {
  std::string toggle;  // "on" or "off"
};

// A sound event ("button_sound" and the rest); without a payload, once.
struct PlaySound {
  int loops = 0;  // 0 once, N more times, -1 until stopped
};

// "stop_sound".
struct StopSound {
  std::string sound;  // the sound event's name
};

// "inputNetTouched": the phase of a touch, none for a tap.
struct InputNet {
  std::optional<std::string> phase;
};

// "moved_directional".
struct Directional {
  std::string horiz, vert;
};

}  // namespace game::events
