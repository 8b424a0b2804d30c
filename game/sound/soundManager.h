#pragma once
// The game's sound effects. Nothing else touches the audio: a scene sends a
// bus event named after the sound ("button_sound") and the sound manager
// plays it on the first free effect channel. It also serves the two sound
// switches and requests to stop a looping sound.

#include <map>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/events.h"

namespace eng {
class Engine;
}
namespace game {
struct Globals;
}

namespace soundManager {

inline constexpr int kEffectChannels = 30;  // channels 1..30
inline constexpr int kMusicChannel = 31;

struct SoundEntry {
  std::string event;               // bus event name
  std::vector<std::string> files;  // variants, in the sound folder
};

// The sound table: event name -> variants.
const std::vector<SoundEntry>& soundTable();

class SoundManager {
 public:
  SoundManager(eng::Engine& engine, game::Globals& globals) : engine_(engine), globals_(globals) {}
  // Detaches every handler it attached.
  ~SoundManager();
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // Loads every sound whole, draws three random numbers, and attaches the
  // listeners for the sound names and for "toggle_sound", "toggle_music"
  // and "stop_sound". A second call starts afresh: nothing is attached
  // twice. Loading stops early when the platform asks the program to end.
  void initialize();
  // The channel on which a sound name last started, 0 if never.
  int rememberedChannel(const std::string& event) const;

 private:
  void play(const std::string& name, const eng::Event& e);
  void onStopSound(const eng::Event& e);
  void onToggleSound(const eng::Event& e);
  void onToggleMusic(const eng::Event& e);
  void detach();

  eng::Engine& engine_;
  game::Globals& globals_;
  std::map<std::string, std::vector<eng::SoundPtr>> sounds_;
  std::map<std::string, int> remembered_;  // sound name -> channel of its latest play
  // What each effect channel was last asked to play, so that a request to
  // stop one sound never silences another that has taken its channel since.
  std::map<int, std::string> channelSound_;
  std::vector<std::pair<std::string, eng::Handler>> attached_;
};

}  // namespace soundManager
