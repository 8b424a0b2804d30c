#include "sound/soundManager.h"

#include <map>

#include "app/globals.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"

namespace soundManager {

namespace {
const std::string kSoundFolder = "assets/sound/";

struct Loaded {
  std::vector<eng::SoundPtr> variants;
};

std::map<std::string, Loaded> g_sounds;
std::map<std::string, int> g_remembered;  // sound name -> channel of its latest play
// What each effect channel was last asked to play, so that a request to
// stop one sound never silences another that has taken its channel since.
std::map<int, std::string> g_channelSound;

void play(const std::string& name, const eng::Event& e) {
  const Loaded& snd = g_sounds[name];
  const int loops = static_cast<int>(e.num("loops").value_or(0));
  eng::print(name, snd.variants.size());
  if (snd.variants.empty()) return;
  const int pick = eng::rng().nextInt(0, static_cast<int>(snd.variants.size()) - 1);
  const eng::SoundPtr& variant = snd.variants[static_cast<size_t>(pick)];
  if (!variant) return;  // the file could not be loaded at start-up
  eng::Audio& audio = eng::engine().audio();
  for (int ch = 1; ch <= kEffectChannels; ++ch) {
    if (audio.isPlaying(ch)) continue;
    audio.play(ch, variant, loops);
    g_remembered[name] = ch;
    g_channelSound[ch] = name;
    eng::print("stop_" + name);
    return;
  }
  // Every effect channel is busy: the request is dropped.
}

void onStopSound(const eng::Event& e) {
  const std::string name = e.str("sound");
  auto it = g_remembered.find(name);
  eng::print("STOPPING");
  eng::print(name);
  if (it == g_remembered.end()) {
    eng::print("none");
    return;
  }
  const int ch = it->second;
  eng::print(ch);
  eng::Audio& audio = eng::engine().audio();
  if (audio.isPlaying(ch) && g_channelSound[ch] == name) audio.stop(ch);
}

void onToggleSound(const eng::Event& e) {
  const std::string t = e.str("toggle");
  eng::Audio& audio = eng::engine().audio();
  if (t == "off") {
    for (int ch = 1; ch <= kEffectChannels; ++ch) audio.setVolume(ch, 0);
    game::globals().SOUND_MUTED = true;
  } else if (t == "on") {
    for (int ch = 1; ch <= kEffectChannels; ++ch) audio.setVolume(ch, 1);
    eng::engine().bus().dispatchEvent(eng::Event("button_sound"));
    game::globals().SOUND_MUTED = false;
  }
}

void onToggleMusic(const eng::Event& e) {
  eng::engine().bus().dispatchEvent(eng::Event("button_sound"));
  const std::string t = e.str("toggle");
  if (t == "off") {
    eng::engine().audio().setVolume(kMusicChannel, 0);
    game::globals().MUSIC_MUTED = true;
  } else if (t == "on") {
    eng::engine().audio().setVolume(kMusicChannel, 1);
    game::globals().MUSIC_MUTED = false;
  }
}
}  // namespace

const std::vector<SoundEntry>& soundTable() {
  static const std::vector<SoundEntry> table = {
      {"button_sound", {"click.wav"}},     {"undo_sound", {"undo.wav"}},
      {"pour_sound", {"ingredients.mp3"}}, {"drink_sound", {"drink1.mp3"}},
      {"mixer_sound", {"blender.mp3"}},    {"slide_sound", {"slide.mp3"}},
      {"pop_sound", {"pop.mp3"}},          {"pickup_sound", {"stick-pickup.wav"}},
  };
  return table;
}

void initialize() {
  g_sounds.clear();
  g_remembered.clear();
  g_channelSound.clear();
  eng::Engine& en = eng::engine();
  for (const auto& entry : soundTable()) {
    Loaded& l = g_sounds[entry.event];
    for (const auto& file : entry.files) {
      eng::SoundPtr s;
      if (auto path = en.resources().pathFor(kSoundFolder + file)) s = en.audio().loadSound(*path);
      if (!s) eng::print("sound missing or unreadable:", kSoundFolder + file);
      l.variants.push_back(s);
    }
  }
  for (int i = 0; i < 3; ++i) (void)eng::rng().next();

  auto& bus = en.bus();
  for (const auto& entry : soundTable()) {
    const std::string name = entry.event;
    bus.addEventListener(name, eng::Handler([name](const eng::Event& e) { play(name, e); }));
  }
  bus.addEventListener("stop_sound", eng::Handler(onStopSound));
  bus.addEventListener("toggle_sound", eng::Handler(onToggleSound));
  bus.addEventListener("toggle_music", eng::Handler(onToggleMusic));
}

int rememberedChannel(const std::string& event) {
  auto it = g_remembered.find(event);
  return it == g_remembered.end() ? 0 : it->second;
}

}  // namespace soundManager
