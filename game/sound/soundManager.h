#pragma once
// The game's sound effects. Nothing else touches the audio: a scene sends a
// bus event named after the sound ("button_sound") and the sound manager
// plays it on the first free effect channel. It also serves the two sound
// switches and requests to stop a looping sound.

#include <string>
#include <vector>

namespace soundManager {

inline constexpr int kEffectChannels = 30;  // channels 1..30
inline constexpr int kMusicChannel = 31;

struct SoundEntry {
  std::string event;                // bus event name
  std::vector<std::string> files;   // variants, in the sound folder
};

// The sound table: event name -> variants.
const std::vector<SoundEntry>& soundTable();

// Loads every sound whole, draws three random numbers, and attaches the
// listeners for the sound names and for "toggle_sound", "toggle_music" and
// "stop_sound". Called once at start-up.
void initialize();

// The channel on which a sound name last started, 0 if never.
int rememberedChannel(const std::string& event);

}  // namespace soundManager
