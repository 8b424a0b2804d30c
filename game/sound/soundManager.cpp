#include "sound/soundManager.h"

#include <algorithm>
#include <cmath>

#include "utility/events.h"
#include "utility/globals.h"
#include "engine/engine.h"
#include "engine/console.h"
#include "engine/media_info.h"
#include "engine/random.h"
#include "engine/screen_files.h"

namespace soundManager {

namespace {
const std::string kSoundFolder = "assets/sound/";
// The music steps back while this sound plays.
const std::string kBlenderSound = "mixer_sound";
constexpr double kHalfPi = 1.57079632679489661923;
}  // namespace

const std::vector<SoundEntry>& soundTable() {
  static const std::vector<SoundEntry> table = {
      {"button_sound", {"click.wav"}},
      {"undo_sound", {"undo.wav"}},
      {"pour_sound", {"ingredients.mp3"}},
      {"drink_sound", {"drink1.mp3"}},
      {"mixer_sound", {"blender.mp3"}},
      {"slide_sound", {"slide.mp3"}},
      {"pop_sound", {"pop.mp3"}},
      {"pickup_sound", {"stick-pickup.wav"}},
      // A sound of its own for every action.
      {"clink_sound", {"clink1.ogg", "clink2.ogg", "clink3.ogg"}},  // ice into the cup
      {"plop_sound", {"plop1.ogg", "plop2.ogg", "plop3.ogg"}},      // ice cream into the cup
      {"scoop_sound", {"scoop.ogg"}},                               // a scoop loaded
      {"land_sound", {"land1.ogg", "land2.ogg", "land3.ogg"}},      // a mix-in lands
      {"beans_sound", {"beans.ogg"}},                               // coffee beans falling
      {"lock_sound", {"lock.ogg"}},                                 // the cup in the machine
      {"whip_sound", {"whip.ogg"}},                                 // the whipped topping
      {"drawer_open_sound", {"drawer-open.ogg"}},
      {"drawer_close_sound", {"drawer-close.ogg"}},
      {"place_sound", {"place1.ogg", "place2.ogg", "place3.ogg"}},  // a decoration placed
      {"remove_sound", {"remove.ogg"}},                             // one taken off by undo
      {"empty_sound", {"empty.ogg"}},                               // the glass drunk empty
      {"refill_sound", {"refill.ogg"}},
      {"camera_sound", {"camera.wav"}},                             // the camera's shutter
  };
  return table;
}

const std::vector<MusicEntry>& musicTable() {
  static const std::vector<MusicEntry> table = {
      {"menu_music", "music_menu.ogg"},
      {"picker_music", "music_picker.ogg"},
      {"ingredients_music", "music_ingredients.ogg"},
      {"mix_music", "music_mix.ogg"},
      {"decorate_music", "music_decorate.ogg"},
  };
  return table;
}

SoundManager::~SoundManager() {
  detach();
  stopMusic();
}

void SoundManager::detach() {
  for (auto& [name, h] : attached_) engine_.bus().removeEventListener(name, h);
  attached_.clear();
  if (stepper_) engine_.frames().remove(stepper_);
  stepper_ = 0;
}

void SoundManager::stopMusic() {
  for (MusicVoice& v : voices_) {
    if (!v.event.empty()) engine_.audio().stop(v.channel);
    v.event.clear();
    v.gain = v.from = v.to = 1;
  }
  tune_.clear();
  dip_ = 1;
}

// Start-up reads headers only: it decodes no sound before it is needed, so
// that the game opens as quickly with its music and its many small sounds
// as without them (in the browser most of all).
SoundManager::SoundFile SoundManager::find(const std::string& file, bool allHere) const {
  SoundFile f{file, {}, nullptr};
  const auto path = engine_.resources().pathFor(kSoundFolder + file);
  if (!path && !allHere) {
    f.later = true;
    return f;
  }
  // Read once for both questions: every sound is looked at before the
  // first frame.
  const eng::SoundFileCheck check = path ? eng::checkSoundFile(*path) : eng::SoundFileCheck{};
  if (!check.lengthMs) {
    engine_.print("sound missing or unreadable:", kSoundFolder + file);
    return f;
  }
  if (check.cutOff) engine_.print("sound cut off:", kSoundFolder + file, "- it plays as far as it goes");
  f.path = *path;
  return f;
}

void SoundManager::lookAgain() {
  const bool allHere = eng::allScreenFilesHere();
  auto again = [this, allHere](SoundFile& f) {
    if (!f.later) return;
    f = find(f.file, allHere);
    if (!f.path.empty()) engine_.audio().prepare(f.path);
  };
  for (auto& entry : musicTable()) again(tunes_[entry.event]);
  for (auto& [name, variants] : sounds_)
    for (SoundFile& f : variants) again(f);
}

const eng::SoundPtr& SoundManager::loaded(SoundFile& f) {
  if (f.sound || f.path.empty()) return f.sound;
  f.sound = engine_.audio().loadSound(f.path);
  if (!f.sound) {
    engine_.print("sound missing or unreadable:", kSoundFolder + f.file);
    f.path.clear();
  }
  return f.sound;
}

void SoundManager::play(const std::string& name, const eng::Event& e) {
  auto& variants = sounds_[name];
  const auto* request = e.data<game::events::PlaySound>();
  const int loops = request ? request->loops : 0;
  engine_.print(name, variants.size());
  if (variants.empty()) return;
  const int pick = engine_.random().nextInt(0, static_cast<int>(variants.size()) - 1);
  const eng::SoundPtr& variant = loaded(variants[static_cast<size_t>(pick)]);
  if (!variant) return;  // the file could not be loaded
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

// The new tune fades in on the quieter music channel (a free one, if there
// is one) while whatever plays on the other fades out. A tune asked for
// again while it still sounds is not started over: it fades back in from
// where it is.
void SoundManager::playMusic(const std::string& name) {
  engine_.print(name);
  eng::Audio& audio = engine_.audio();
  auto it = tunes_.find(name);
  if (it == tunes_.end()) return;
  const eng::SoundPtr& tune = loaded(it->second);
  if (!tune) return;  // silence
  const double now = engine_.now();
  auto fade = [now](MusicVoice& v, float to) {
    v.from = v.gain;
    v.to = to;
    v.fadeStart = now;
  };
  auto level = [](const MusicVoice& v) { return v.event.empty() ? -1.0f : v.gain; };
  MusicVoice* in = nullptr;
  for (MusicVoice& v : voices_)
    if (v.event == name && audio.isPlaying(v.channel)) in = &v;
  if (!in) {
    in = level(voices_[0]) <= level(voices_[1]) ? &voices_[0] : &voices_[1];
    if (!in->event.empty()) audio.stop(in->channel);
    in->event = name;
    in->gain = 0;
    applyMusicVolumes();  // silent before it starts
    audio.play(in->channel, tune, -1);
  }
  fade(*in, 1);
  for (MusicVoice& v : voices_)
    if (&v != in && !v.event.empty()) fade(v, 0);
  tune_ = name;
  // The next screen's tune is loaded now, and decoded on the sound's own
  // thread while this one plays.
  for (const auto& entry : musicTable())
    if (tuneKept(entry.event)) (void)loaded(tunes_[entry.event]);
  letGoOfTunesNotKept();
}

bool SoundManager::tuneKept(const std::string& event) const {
  const auto& table = musicTable();
  const std::string& now = tune_.empty() ? table.front().event : tune_;
  if (event == table.front().event || event == now) return true;
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].event == now) return table[(i + 1) % table.size()].event == event;
  return false;
}

void SoundManager::letGoOfTunesNotKept() {
  for (auto& entry : tunes_) {
    const std::string& event = entry.first;
    SoundFile& f = entry.second;
    if (!f.sound || tuneKept(event)) continue;
    const bool heard = std::any_of(voices_.begin(), voices_.end(), [&](const MusicVoice& v) { return v.event == event; });
    if (!heard) f.sound.reset();
  }
}

bool SoundManager::blenderRuns() const {
  const int ch = rememberedChannel(kBlenderSound);
  auto it = channelSound_.find(ch);
  return ch != 0 && it != channelSound_.end() && it->second == kBlenderSound && engine_.audio().isPlaying(ch);
}

void SoundManager::stepMusic(double now) {
  for (MusicVoice& v : voices_) {
    if (v.event.empty()) continue;
    const double p = std::clamp((now - v.fadeStart) / kMusicFadeMs, 0.0, 1.0);
    // Equal power: two different tunes crossing keep the music as loud.
    if (v.to >= v.from)
      v.gain = static_cast<float>(v.from + (v.to - v.from) * std::sin(kHalfPi * p));
    else
      v.gain = static_cast<float>(v.to + (v.from - v.to) * std::cos(kHalfPi * p));
    if (p >= 1 && v.to == 0) {
      engine_.audio().stop(v.channel);
      v.event.clear();
      v.gain = v.from = v.to = 1;
      letGoOfTunesNotKept();
    }
  }
  const float target = blenderRuns() ? kMusicDip : 1.0f;
  const double rate = (1.0 - kMusicDip) / (target < dip_ ? kDipDownMs : kDipUpMs);
  const auto step = static_cast<float>(rate * std::max(0.0, now - lastStep_));
  dip_ = target < dip_ ? std::max(target, dip_ - step) : std::min(target, dip_ + step);
  lastStep_ = now;
  applyMusicVolumes();
}

// Muted, both music channels are silent whatever plays or fades on them.
void SoundManager::applyMusicVolumes() {
  eng::Audio& audio = engine_.audio();
  for (const MusicVoice& v : voices_) {
    const float volume = globals_.MUSIC_MUTED ? 0.0f : v.gain * (v.event.empty() ? 1.0f : dip_);
    if (audio.volume(v.channel) != volume) audio.setVolume(v.channel, volume);
  }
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
    globals_.MUSIC_MUTED = true;
  } else if (t->toggle == "on") {
    globals_.MUSIC_MUTED = false;
  } else {
    return;
  }
  // 0 when off; when on, 1 (or where a fade or the dip has them).
  applyMusicVolumes();
}

void SoundManager::initialize() {
  detach();
  stopMusic();
  sounds_.clear();
  tunes_.clear();
  remembered_.clear();
  channelSound_.clear();
  const bool allHere = eng::allScreenFilesHere();
  for (const auto& entry : soundTable()) {
    auto& variants = sounds_[entry.event];
    for (const auto& file : entry.files) {
      if (engine_.quitRequested()) return;
      variants.push_back(find(file, allHere));
    }
  }
  for (const auto& entry : musicTable()) {
    if (engine_.quitRequested()) return;
    tunes_[entry.event] = find(entry.file, allHere);
  }
  // Decoded ahead where the platform can, the menu's tune first, then the
  // next screen's: a tune takes tens of milliseconds to decode, which its
  // first play would otherwise take from the frame that shows its screen.
  // The others are loaded ahead as their screens come near (playMusic).
  for (const auto& entry : musicTable())
    if (tuneKept(entry.event) && !tunes_[entry.event].path.empty()) engine_.audio().prepare(tunes_[entry.event].path);
  for (const auto& entry : soundTable())
    for (const auto& f : sounds_[entry.event])
      if (!f.path.empty()) engine_.audio().prepare(f.path);
  for (int i = 0; i < 3; ++i) (void)engine_.random().next();

  auto attach = [&](const std::string& name, eng::Handler h) {
    engine_.bus().addEventListener(name, h);
    attached_.emplace_back(name, std::move(h));
  };
  for (const auto& entry : soundTable()) {
    const std::string name = entry.event;
    attach(name, eng::Handler([this, name](const eng::Event& e) { play(name, e); }));
  }
  for (const auto& entry : musicTable()) {
    const std::string name = entry.event;
    attach(name, eng::Handler([this, name](const eng::Event&) { playMusic(name); }));
  }
  attach("stop_sound", eng::Handler([this](const eng::Event& e) { onStopSound(e); }));
  attach("toggle_sound", eng::Handler([this](const eng::Event& e) { onToggleSound(e); }));
  attach("toggle_music", eng::Handler([this](const eng::Event& e) { onToggleMusic(e); }));
  // The fades and the dip move on every frame. The step is the sound
  // manager's own, for the whole run: detach() removes it.
  lastStep_ = engine_.now();
  stepper_ = engine_.frames().add([this](double now) { stepMusic(now); }, eng::Owner::none());
}

int SoundManager::rememberedChannel(const std::string& event) const {
  auto it = remembered_.find(event);
  return it == remembered_.end() ? 0 : it->second;
}

}  // namespace soundManager
