#pragma once
// The game's sound effects and music. Nothing else touches the audio: a
// scene sends a bus event named after the sound ("button_sound") and the
// sound manager plays it on the first free effect channel; a screen asks
// for its tune the same way ("menu_music"), and the tune fades in over the
// last one on the music channels. It also serves the two sound switches and
// requests to stop a looping sound, and lets the music step back while the
// blender runs.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/events.h"
#include "engine/tween.h"

namespace eng {
class Engine;
}
namespace game {
struct Globals;
}

namespace soundManager {

inline constexpr int kEffectChannels = 30;  // channels 1..30
// The music channels: the tune playing, and the one it fades in over.
inline constexpr int kMusicChannel = 31;
inline constexpr std::array<int, 2> kMusicChannels = {kMusicChannel, kMusicChannel + 1};
// A screen's tune fades in over the last one in this time.
inline constexpr double kMusicFadeMs = 500;
// While the blender runs the music steps back to this volume, going down in
// kDipDownMs and coming back in kDipUpMs.
inline constexpr float kMusicDip = 0.5f;
inline constexpr double kDipDownMs = 300, kDipUpMs = 800;

struct SoundEntry {
  std::string event;               // bus event name
  std::vector<std::string> files;  // variants, in the sound folder
};

// The sound table: event name -> variants.
const std::vector<SoundEntry>& soundTable();

struct MusicEntry {
  std::string event;  // bus event name, e.g. "menu_music"
  std::string file;   // in the sound folder
};

// The music table: one tune for each screen, in the order a child goes
// through them; after the last comes the menu's, the first, again.
const std::vector<MusicEntry>& musicTable();

class SoundManager {
 public:
  SoundManager(eng::Engine& engine, game::Globals& globals) : engine_(engine), globals_(globals) {}
  // Detaches every handler it attached.
  ~SoundManager();
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // Finds every sound's and tune's file and reads its header (a file that
  // is missing or unreadable, or cut off, is reported here; each is loaded
  // whole the first time it is played, and kept), draws three random
  // numbers, and attaches the listeners for the sound and music names and
  // for "toggle_sound", "toggle_music" and "stop_sound". A second call
  // starts afresh: nothing is attached twice, and no tune plays. Looking
  // stops early when the platform asks the program to end.
  void initialize();
  // Files have arrived (the browser's packages): the sounds not found
  // before are looked for again, and decoded ahead where found.
  void lookAgain();
  // The channel on which a sound name last started, 0 if never.
  int rememberedChannel(const std::string& event) const;
  // The music event whose tune plays (or fades in) now; empty when none.
  const std::string& currentTune() const { return tune_; }

 private:
  // A file of the sound folder, loaded when first played.
  struct SoundFile {
    std::string file;  // in the sound folder
    std::string path;  // its full path; empty once it is known to be unusable
    eng::SoundPtr sound;
    // Not among the game's files yet, which are still coming (the
    // browser's packages): looked for again by lookAgain.
    bool later = false;
  };
  // allHere: whether every file of the game has arrived (the browser's
  // packages), asked once for a whole table.
  SoundFile find(const std::string& file, bool allHere) const;
  const eng::SoundPtr& loaded(SoundFile& f);
  void play(const std::string& name, const eng::Event& e);
  void playMusic(const std::string& name);
  void onStopSound(const eng::Event& e);
  void onToggleSound(const eng::Event& e);
  void onToggleMusic(const eng::Event& e);
  void detach();
  void stopMusic();

  // The music's volumes, stepped every frame.
  struct MusicVoice {
    int channel;
    std::string event;     // the tune on it, empty when it is free
    float gain = 1;        // of its fade
    float from = 1, to = 1;
    double fadeStart = 0;  // engine clock, ms
  };
  void stepMusic(double now);
  // A decoded tune is five to seven megabytes. Kept decoded are the menu's
  // (every screen leads back to it), the current screen's and the next
  // screen's, loaded ahead while this one plays; any other is let go once
  // it is silent.
  bool tuneKept(const std::string& event) const;
  void letGoOfTunesNotKept();
  bool blenderRuns() const;
  void applyMusicVolumes();

  eng::Engine& engine_;
  game::Globals& globals_;
  std::map<std::string, std::vector<SoundFile>> sounds_;
  std::map<std::string, int> remembered_;  // sound name -> channel of its latest play
  // What each effect channel was last asked to play, so that a request to
  // stop one sound never silences another that has taken its channel since.
  std::map<int, std::string> channelSound_;
  std::vector<std::pair<std::string, eng::Handler>> attached_;
  std::map<std::string, SoundFile> tunes_;
  std::array<MusicVoice, 2> voices_{{{kMusicChannels[0], {}}, {kMusicChannels[1], {}}}};
  std::string tune_;
  float dip_ = 1;
  double lastStep_ = 0;
  eng::FrameHandle stepper_ = 0;
};

}  // namespace soundManager
