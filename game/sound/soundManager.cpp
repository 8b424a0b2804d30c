#include "sound/soundManager.h"

#include "utility/events.h"
#include "utility/globals.h"
#include "engine/engine.h"
#include "engine/console.h"
#include "engine/media_info.h"
#include "engine/random.h"

namespace soundManager {

namespace {
const std::string kSoundFolder = "assets/sound/";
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

SoundManager::~SoundManager() { detach(); }

void SoundManager::detach() {
  for (auto& [name, h] : attached_) engine_.bus().removeEventListener(name, h);
  attached_.clear();
}

void SoundManager::play(const std::string& name, const eng::Event& e) {
  const auto& variants = sounds_[name];
  const auto* request = e.data<game::events::PlaySound>();
  const int loops = request ? request->loops : 0;
  engine_.print(name, variants.size());
  if (variants.empty()) return;
  const int pick = engine_.random().nextInt(0, static_cast<int>(variants.size()) - 1);
  const eng::SoundPtr& variant = variants[static_cast<size_t>(pick)];
  if (!variant) return;  // the file could not be loaded at start-up
  eng::Audio& audio = engine_.audio();
  for (int ch = 1; ch <= kEffectChannels; ++ch) {
    if (audio.isPlaying(ch)) continue;
    audio.play(ch, variant, loops);
    remembered_[name] = ch;
    channelSound_[ch] = name;
    engine_.print("stop_" + name);
    return;
  }
  // Every effect channel is busy: the request is dropped.
}

void SoundManager::onStopSound(const eng::Event& e) {
  const auto* req = e.data<game::events::StopSound>();
  const std::string name = req ? req->sound : std::string();
  auto it = remembered_.find(name);
  engine_.print("STOPPING");
  engine_.print(name);
  if (it == remembered_.end()) {
    engine_.print("none");
    return;
  }
  const int ch = it->second;
  engine_.print(ch);
  eng::Audio& audio = engine_.audio();
  if (audio.isPlaying(ch) && channelSound_[ch] == name) audio.stop(ch);
}

void SoundManager::onToggleSound(const eng::Event& e) {
  const auto* t = e.data<game::events::Toggle>();
  if (!t) return;
  eng::Audio& audio = engine_.audio();
  if (t->toggle == "off") {
    for (int ch = 1; ch <= kEffectChannels; ++ch) audio.setVolume(ch, 0);
    globals_.SOUND_MUTED = true;
  } else if (t->toggle == "on") {
    for (int ch = 1; ch <= kEffectChannels; ++ch) audio.setVolume(ch, 1);
    engine_.bus().dispatchEvent(eng::Event("button_sound"));
    globals_.SOUND_MUTED = false;
  }
}

void SoundManager::onToggleMusic(const eng::Event& e) {
  engine_.bus().dispatchEvent(eng::Event("button_sound"));
  const auto* t = e.data<game::events::Toggle>();
  if (!t) return;
  if (t->toggle == "off") {
    engine_.audio().setVolume(kMusicChannel, 0);
    globals_.MUSIC_MUTED = true;
  } else if (t->toggle == "on") {
    engine_.audio().setVolume(kMusicChannel, 1);
    globals_.MUSIC_MUTED = false;
  }
}

void SoundManager::initialize() {
  detach();
  sounds_.clear();
  remembered_.clear();
  channelSound_.clear();
  for (const auto& entry : soundTable()) {
    auto& variants = sounds_[entry.event];
    for (const auto& file : entry.files) {
      if (engine_.quitRequested()) return;
      eng::SoundPtr s;
      if (auto path = engine_.resources().pathFor(kSoundFolder + file)) s = engine_.audio().loadSound(*path);
      if (!s) engine_.print("sound missing or unreadable:", kSoundFolder + file);
      else if (eng::soundCutOff(s->path)) engine_.print("sound cut off:", kSoundFolder + file, "- it plays as far as it goes");
      variants.push_back(s);
    }
  }
  for (int i = 0; i < 3; ++i) (void)engine_.random().next();

  auto attach = [&](const std::string& name, eng::Handler h) {
    engine_.bus().addEventListener(name, h);
    attached_.emplace_back(name, std::move(h));
  };
  for (const auto& entry : soundTable()) {
    const std::string name = entry.event;
    attach(name, eng::Handler([this, name](const eng::Event& e) { play(name, e); }));
  }
  attach("stop_sound", eng::Handler([this](const eng::Event& e) { onStopSound(e); }));
  attach("toggle_sound", eng::Handler([this](const eng::Event& e) { onToggleSound(e); }));
  attach("toggle_music", eng::Handler([this](const eng::Event& e) { onToggleMusic(e); }));
}

int SoundManager::rememberedChannel(const std::string& event) const {
  auto it = remembered_.find(event);
  return it == remembered_.end() ? 0 : it->second;
}

}  // namespace soundManager
