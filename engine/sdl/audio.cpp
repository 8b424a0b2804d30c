#include "engine/sdl/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/console.h"
#include "engine/in_file.h"
#include "engine/media_info.h"
#include "mixer_library.h"

namespace eng::sdl {

namespace {

class MixerSound : public Sound {
 public:
  MixerSound(std::shared_ptr<const MixerLibrary> mix, Mix_Chunk* c, bool decoding = false)
      : mix(std::move(mix)), chunk(c), decoding(decoding) {}
  // Halts any channel still playing it; safe after the mixer has closed.
  ~MixerSound() override { mix->freeChunk(chunk); }
  MixerSound(const MixerSound&) = delete;
  MixerSound& operator=(const MixerSound&) = delete;
  std::shared_ptr<const MixerLibrary> mix;
  Mix_Chunk* chunk;
  bool decoding;  // the decoder's thread has not finished it yet
};

double chunkLengthMs(const MixerLibrary& mix, const Mix_Chunk* chunk) {
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (!mix.querySpec(&freq, &format, &channels) || freq <= 0 || channels <= 0) return 0;
  const double frameBytes = static_cast<double>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
  return 1000.0 * chunk->alen / frameBytes / freq;
}

// 512 frames are 11.6 ms at 44.1 kHz. The browser mixes on its page's own
// thread, between frames, where a short buffer would run dry.
#ifdef __EMSCRIPTEN__
constexpr int kBufferFrames = 1024;
#else
constexpr int kBufferFrames = 512;
#endif

int toMixerVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

MixerAudio::MixerAudio(std::shared_ptr<const MixerLibrary> mix, Console console)
    : mix_(std::move(mix)), console_(std::move(console)) {
  // SDL picks its sample converters at its first conversion, unguarded: two
  // threads decoding their first sounds at once (the decoder's and this
  // one's) could find none, and a sound would fail to load ("No conversion
  // from source format to float available"). Picked here, before the
  // decoder's thread exists.
  SDL_AudioCVT cvt;
  (void)SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, 22050, AUDIO_F32SYS, 2, 44100);
  mix_->allocateChannels(kChannels);
  for (int ch = 1; ch <= kChannels; ++ch) {
    volume_[ch] = 1;
    mix_->volume(ch - 1, MIX_MAX_VOLUME);
  }
  volume_[0] = 0;
}

MixerAudio::~MixerAudio() {
  {
    std::lock_guard<std::mutex> lock(aheadMutex_);
    aheadStopping_ = true;
    aheadQueue_.clear();
  }
  aheadChanged_.notify_all();
  if (aheadThread_) SDL_WaitThread(aheadThread_, nullptr);
  if (measuring_) mix_->setPostMix(nullptr, nullptr);
  for (auto& [path, chunk] : aheadDone_) mix_->freeChunk(chunk);
  mix_->haltChannel(-1);
  for (auto& l : later_) l = Later{};
  for (auto& s : playing_) s.reset();
  mix_->closeAudio();
  mix_->quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::prepare(const std::string& fullPath) {
#ifndef __EMSCRIPTEN__
  std::lock_guard<std::mutex> lock(aheadMutex_);
  if (aheadStopping_ || aheadDecoding_ == fullPath || aheadDone_.count(fullPath)) return;
  if (std::find(aheadQueue_.begin(), aheadQueue_.end(), fullPath) != aheadQueue_.end()) return;
  aheadQueue_.push_back(fullPath);
  startDecoder();
  aheadChanged_.notify_all();
#else
  (void)fullPath;
#endif
}

void MixerAudio::startDecoder() {
  if (aheadThread_ || aheadQueue_.empty()) return;
  aheadThread_ = SDL_CreateThread(
      [](void* self) {
        // Decoding waits for the frames: on two cores a tune decoding
        // beside a new screen's first frame would take from it.
        SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
        static_cast<MixerAudio*>(self)->decodeAhead();
        return 0;
      },
      "sound decoder", this);
  // Without a thread a file is decoded when it is first played.
  if (!aheadThread_) aheadQueue_.clear();
}

void MixerAudio::decodeAhead() {
  std::unique_lock<std::mutex> lock(aheadMutex_);
  while (true) {
    aheadChanged_.wait(lock, [this] { return aheadStopping_ || !aheadQueue_.empty(); });
    if (aheadStopping_) return;
    aheadDecoding_ = aheadQueue_.front();
    aheadQueue_.pop_front();
    const std::string path = aheadDecoding_;
    lock.unlock();
    Mix_Chunk* chunk = mix_->loadWAV(path.c_str());
    lock.lock();
    aheadDone_[path] = chunk;
    aheadDecoding_.clear();
    aheadChanged_.notify_all();
  }
}

SoundPtr MixerAudio::loadSound(const std::string& fullPath) {
  // The same file still being decoded for an earlier call: that sound.
  for (const auto& w : undecided_)
    if (auto s = w.lock(); s && s->path == fullPath) return s;
  const double headerMs = soundLengthMs(fullPath).value_or(0);
  Mix_Chunk* chunk = nullptr;
  bool taken = false;
  {
    // A file asked for ahead: what was decoded, once it is (one still
    // waiting its turn is decoded here instead). A long one not decoded
    // yet is not waited for: it is decoded next on the decoder's thread,
    // or, where there is none (the browser), between two steps once a
    // channel is to play it (startWaiting), not in the middle of building
    // its screen, nor (at start-up, when the sound opens) in the browser
    // frame that puts the first picture on screen.
    std::unique_lock<std::mutex> lock(aheadMutex_);
    auto waiting = std::find(aheadQueue_.begin(), aheadQueue_.end(), fullPath);
    if (headerMs > kWaitAtMostForMs && !aheadDone_.count(fullPath)) {
      if (waiting != aheadQueue_.end()) aheadQueue_.erase(waiting);
#ifndef __EMSCRIPTEN__
      if (aheadDecoding_ != fullPath && !aheadStopping_) {
        aheadQueue_.push_front(fullPath);
        startDecoder();
        aheadChanged_.notify_all();
      }
#endif
      auto s = std::make_shared<MixerSound>(mix_, nullptr, true);
      s->path = fullPath;
      s->lengthMs = headerMs;
      undecided_.push_back(s);
      return s;
    }
    if (waiting != aheadQueue_.end()) aheadQueue_.erase(waiting);
    aheadChanged_.wait(lock, [&] { return aheadDecoding_ != fullPath; });
    if (auto done = aheadDone_.find(fullPath); done != aheadDone_.end()) {
      chunk = done->second;
      aheadDone_.erase(done);
      taken = true;
    }
  }
  if (!taken) chunk = mix_->loadWAV(fullPath.c_str());
  if (!chunk) return nullptr;
  auto s = std::make_shared<MixerSound>(mix_, chunk);
  s->path = fullPath;
  s->lengthMs = chunkLengthMs(*mix_, chunk);
  return s;
}

void MixerAudio::startWaiting() {
  if (undecided_.empty()) return;
  {
    std::lock_guard<std::mutex> lock(aheadMutex_);
    for (auto it = undecided_.begin(); it != undecided_.end();) {
      auto s = std::static_pointer_cast<MixerSound>(it->lock());
      auto done = s ? aheadDone_.find(s->path) : aheadDone_.end();
      // No thread will decode it (none could be started, or the browser):
      // decoded here, once a channel is to play it.
      const auto waitedFor = [&] {
        return std::any_of(std::begin(later_), std::end(later_), [&](const Later& l) { return s && l.sound == s; });
      };
      if (s && done == aheadDone_.end() && !aheadThread_ && waitedFor())
        done = aheadDone_.emplace(s->path, mix_->loadWAV(s->path.c_str())).first;
      if (s && done == aheadDone_.end()) {
        ++it;
        continue;
      }
      if (s) {
        s->chunk = done->second;
        s->decoding = false;
        aheadDone_.erase(done);
        if (s->chunk) s->lengthMs = chunkLengthMs(*mix_, s->chunk);
        else console_.print("sound could not be decoded:", s->path, "- it stays silent");
      }
      it = undecided_.erase(it);
    }
  }
  for (int ch = 1; ch <= kChannels; ++ch) {
    auto* ms = static_cast<MixerSound*>(later_[ch].sound.get());
    if (!ms || ms->decoding) continue;
    const int loops = later_[ch].loops;
    later_[ch] = Later{};
    if (!ms->chunk || mix_->playChannel(ch - 1, ms->chunk, loops < 0 ? -1 : loops) != ch - 1) playing_[ch].reset();
  }
}

bool MixerAudio::play(int channel, const SoundPtr& sound, int loops) {
  if (!validChannel(channel)) return false;
  auto* ms = dynamic_cast<MixerSound*>(sound.get());
  if (!ms || (!ms->chunk && !ms->decoding)) return false;
  later_[channel] = Later{};
  if (ms->decoding) {
    // Whatever played on the channel stops now; the sound starts once it
    // is decoded.
    mix_->haltChannel(channel - 1);
    later_[channel] = Later{sound, loops};
    playing_[channel] = sound;
    return true;
  }
  if (mix_->playChannel(channel - 1, ms->chunk, loops < 0 ? -1 : loops) != channel - 1) {
    playing_[channel].reset();
    return false;
  }
  playing_[channel] = sound;
  return true;
}

bool MixerAudio::isPlaying(int channel) const {
  return validChannel(channel) && (later_[channel].sound || mix_->playing(channel - 1) != 0);
}

void MixerAudio::stop(int channel) {
  if (!validChannel(channel)) return;
  later_[channel] = Later{};
  mix_->haltChannel(channel - 1);
  playing_[channel].reset();  // a sound the game let go of is freed
}

void MixerAudio::setVolume(int channel, float v) {
  if (!validChannel(channel)) return;
  volume_[channel] = std::clamp(v, 0.0f, 1.0f);
  mix_->volume(channel - 1, toMixerVolume(v));
}

float MixerAudio::volume(int channel) const { return validChannel(channel) ? volume_[channel] : 0; }

void MixerAudio::measureTapToSound() {
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (measuring_ || !mix_->querySpec(&freq, &format, &channels) || format != AUDIO_S16SYS || freq <= 0) return;
  frequency_ = freq;
  frameBytes_ = 2 * channels;
  measuring_ = true;
  mix_->setPostMix(&MixerAudio::onMixed, this);
}

// On the mixer's thread, with each buffer it has mixed for the device.
void MixerAudio::onMixed(void* self, std::uint8_t* stream, int len) {
  auto* a = static_cast<MixerAudio*>(self);
  const double now = static_cast<double>(SDL_GetTicks64());
  const auto* samples = reinterpret_cast<const Sint16*>(stream);
  const int n = len / 2;
  int first = 0;
  while (first < n && samples[first] == 0) ++first;
  if (first == n) {
    a->mixedSilence_ = true;
    return;
  }
  if (!a->mixedSilence_) return;
  a->mixedSilence_ = false;
  // The sample's place in the buffer, as time after the buffer's start.
  const double offset = 1000.0 * (first * 2 / a->frameBytes_) / a->frequency_;
  a->onsetMs_.store(now + offset);
  a->onsets_.fetch_add(1);
}

void MixerAudio::notePointer(std::uint32_t timestampMs) {
  if (!measuring_) return;
  pointers_.push_back(timestampMs);
  while (pointers_.size() > 1 && pointers_.back() - pointers_.front() > 1000) pointers_.pop_front();
}

void MixerAudio::update(double) {
  startWaiting();
  if (!measuring_) return;
  const std::uint64_t n = onsets_.load();
  if (n == onsetsSeen_) return;
  onsetsSeen_ = n;
  const double at = onsetMs_.load();
  // The last event before the sound is the one that made it.
  double from = -1;
  while (!pointers_.empty() && pointers_.front() <= at) {
    from = pointers_.front();
    pointers_.pop_front();
  }
  if (from >= 0 && at - from <= 1000) console_.print("tap to sound", std::lround(at - from), "ms");
}

SoundPtr SilentAudio::loadSound(const std::string& fullPath) {
  if (!InFile(fullPath)) return nullptr;
  auto s = std::make_shared<Sound>();
  s->path = fullPath;
  s->lengthMs = soundLengthMs(fullPath).value_or(0);
  return s;
}

bool SilentAudio::play(int channel, const SoundPtr& sound, int) { return validChannel(channel) && sound; }

void SilentAudio::setVolume(int channel, float v) {
  if (validChannel(channel)) volume_[channel] = std::clamp(v, 0.0f, 1.0f);
}

float SilentAudio::volume(int channel) const { return validChannel(channel) ? volume_[channel] : 0; }

std::unique_ptr<Audio> openAudio(const Console& console) { return openAudio(console, kMixerLibraryFile); }

std::unique_ptr<Audio> openAudio(const Console& console, const std::string& mixerLibrary) {
  std::string why;
  std::shared_ptr<const MixerLibrary> mix = loadMixerLibrary(mixerLibrary, &why);
  if (!mix) {
    console.print("no sound library, playing silently:", why);
    return std::make_unique<SilentAudio>();
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    console.print("no sound device, playing silently:", SDL_GetError());
    return std::make_unique<SilentAudio>();
  }
  mix->init(MIX_INIT_MP3 | MIX_INIT_OGG);
  // A buffer of kBufferFrames (a sound starts within its length of the
  // call that plays it), or the size the device would rather have; the
  // rate and the channels too, as the device has them.
  constexpr int kAllow = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE;
  if (mix->openAudioDevice(44100, AUDIO_S16SYS, 2, kBufferFrames, nullptr, kAllow) != 0) {
    console.print("no sound device, playing silently:", SDL_GetError());
    mix->quit();
    // The audio subsystem stays up until SDL_Quit: shutting it down here
    // would wait a tenth of a second for its device watcher, in the middle
    // of start-up.
    return std::make_unique<SilentAudio>();
  }
  return std::make_unique<MixerAudio>(std::move(mix), console);
}

namespace {

// A sound given before the sound was opened: its file, and what the
// opened sound made of it once it was first played.
struct KeptSound : Sound {
  bool asked = false;
  SoundPtr real;
};

}  // namespace

LaterAudio::LaterAudio(Console console, std::string mixerLibrary)
    : console_(std::move(console)), mixerLibrary_(std::move(mixerLibrary)) {
  for (float& v : volume_) v = 1;
}

LaterAudio::LaterAudio(Console console) : LaterAudio(std::move(console), kMixerLibraryFile) {}

void LaterAudio::open() {
  if (now_) return;
  now_ = openAudio(console_, mixerLibrary_);
  for (const std::string& path : prepared_) now_->prepare(path);
  prepared_.clear();
  for (int ch = 1; ch <= kChannels; ++ch) now_->setVolume(ch, volume_[ch]);
  for (int ch = 1; ch <= kChannels; ++ch) {
    Played p = std::move(played_[ch]);
    played_[ch] = Played{};
    if (p.sound)
      if (const SoundPtr& s = real(p.sound)) now_->play(ch, s, p.loops);
  }
}

const SoundPtr& LaterAudio::real(const SoundPtr& sound) {
  auto* kept = dynamic_cast<KeptSound*>(sound.get());
  if (!kept) return sound;
  if (!kept->asked) {
    kept->asked = true;
    kept->real = now_->loadSound(kept->path);
  }
  return kept->real;
}

SoundPtr LaterAudio::loadSound(const std::string& fullPath) {
  if (now_) return now_->loadSound(fullPath);
  if (!InFile(fullPath)) return nullptr;
  auto s = std::make_shared<KeptSound>();
  s->path = fullPath;
  s->lengthMs = soundLengthMs(fullPath).value_or(0);
  return s;
}

void LaterAudio::prepare(const std::string& fullPath) {
  if (now_) now_->prepare(fullPath);
  else prepared_.push_back(fullPath);
}

bool LaterAudio::play(int channel, const SoundPtr& sound, int loops) {
  if (now_) {
    const SoundPtr& s = sound ? real(sound) : sound;
    return s && now_->play(channel, s, loops);
  }
  if (!validChannel(channel) || !sound) return false;
  played_[channel] = Played{sound, loops};
  return true;
}

bool LaterAudio::isPlaying(int channel) const {
  if (now_) return now_->isPlaying(channel);
  return validChannel(channel) && played_[channel].sound;
}

void LaterAudio::stop(int channel) {
  if (now_) now_->stop(channel);
  else if (validChannel(channel)) played_[channel] = Played{};
}

void LaterAudio::setVolume(int channel, float v) {
  if (now_) now_->setVolume(channel, v);
  else if (validChannel(channel)) volume_[channel] = std::clamp(v, 0.0f, 1.0f);
}

float LaterAudio::volume(int channel) const {
  if (now_) return now_->volume(channel);
  return validChannel(channel) ? volume_[channel] : 0;
}

void LaterAudio::update(double nowMs) {
  if (now_) now_->update(nowMs);
}

}  // namespace eng::sdl
