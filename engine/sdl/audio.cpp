#include "engine/sdl/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/console.h"
#include "engine/media_info.h"

namespace eng::sdl {

namespace {

class MixerSound : public Sound {
 public:
  explicit MixerSound(Mix_Chunk* c, bool decoding = false) : chunk(c), decoding(decoding) {}
  // Halts any channel still playing it; safe after the mixer has closed.
  ~MixerSound() override { Mix_FreeChunk(chunk); }
  MixerSound(const MixerSound&) = delete;
  MixerSound& operator=(const MixerSound&) = delete;
  Mix_Chunk* chunk;
  bool decoding;  // the decoder's thread has not finished it yet
};

double chunkLengthMs(const Mix_Chunk* chunk) {
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&freq, &format, &channels) || freq <= 0 || channels <= 0) return 0;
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

MixerAudio::MixerAudio(Console console) : console_(std::move(console)) {
  Mix_AllocateChannels(kChannels);
  for (int ch = 1; ch <= kChannels; ++ch) {
    volume_[ch] = 1;
    Mix_Volume(ch - 1, MIX_MAX_VOLUME);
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
  if (measuring_) Mix_SetPostMix(nullptr, nullptr);
  for (auto& [path, chunk] : aheadDone_) Mix_FreeChunk(chunk);
  Mix_HaltChannel(-1);
  for (auto& l : later_) l = Later{};
  for (auto& s : playing_) s.reset();
  Mix_CloseAudio();
  Mix_Quit();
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
  if (aheadThread_ || aheadHeld_ || aheadQueue_.empty()) return;
  aheadThread_ = SDL_CreateThread(
      [](void* self) {
        static_cast<MixerAudio*>(self)->decodeAhead();
        return 0;
      },
      "sound decoder", this);
  // Without a thread a file is decoded when it is first played.
  if (!aheadThread_) aheadQueue_.clear();
}

void MixerAudio::holdDecoding(bool held) {
#ifndef __EMSCRIPTEN__
  std::lock_guard<std::mutex> lock(aheadMutex_);
  aheadHeld_ = held;
  startDecoder();
#else
  (void)held;
#endif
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
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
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
    // waiting its turn is decoded here instead), unless it is long.
    std::unique_lock<std::mutex> lock(aheadMutex_);
    auto waiting = std::find(aheadQueue_.begin(), aheadQueue_.end(), fullPath);
    const bool ahead = waiting != aheadQueue_.end() || aheadDecoding_ == fullPath;
    if (ahead && headerMs > kWaitAtMostForMs) {
      if (waiting != aheadQueue_.end()) {
        aheadQueue_.erase(waiting);
        aheadQueue_.push_front(fullPath);
      }
      auto s = std::make_shared<MixerSound>(nullptr, true);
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
  if (!taken) chunk = Mix_LoadWAV(fullPath.c_str());
  if (!chunk) return nullptr;
  auto s = std::make_shared<MixerSound>(chunk);
  s->path = fullPath;
  s->lengthMs = chunkLengthMs(chunk);
  return s;
}

void MixerAudio::startWaiting() {
  if (undecided_.empty()) return;
  {
    std::lock_guard<std::mutex> lock(aheadMutex_);
    for (auto it = undecided_.begin(); it != undecided_.end();) {
      auto s = std::static_pointer_cast<MixerSound>(it->lock());
      auto done = s ? aheadDone_.find(s->path) : aheadDone_.end();
      // No thread will decode it (none could be started): decoded here.
      if (s && done == aheadDone_.end() && !aheadHeld_ && !aheadThread_)
        done = aheadDone_.emplace(s->path, Mix_LoadWAV(s->path.c_str())).first;
      if (s && done == aheadDone_.end()) {
        ++it;
        continue;
      }
      if (s) {
        s->chunk = done->second;
        s->decoding = false;
        aheadDone_.erase(done);
        if (s->chunk) s->lengthMs = chunkLengthMs(s->chunk);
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
    if (!ms->chunk || Mix_PlayChannel(ch - 1, ms->chunk, loops < 0 ? -1 : loops) != ch - 1) playing_[ch].reset();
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
    Mix_HaltChannel(channel - 1);
    later_[channel] = Later{sound, loops};
    playing_[channel] = sound;
    return true;
  }
  if (Mix_PlayChannel(channel - 1, ms->chunk, loops < 0 ? -1 : loops) != channel - 1) {
    playing_[channel].reset();
    return false;
  }
  playing_[channel] = sound;
  return true;
}

bool MixerAudio::isPlaying(int channel) const {
  return validChannel(channel) && (later_[channel].sound || Mix_Playing(channel - 1) != 0);
}

void MixerAudio::stop(int channel) {
  if (!validChannel(channel)) return;
  later_[channel] = Later{};
  Mix_HaltChannel(channel - 1);
}

void MixerAudio::setVolume(int channel, float v) {
  if (!validChannel(channel)) return;
  volume_[channel] = std::clamp(v, 0.0f, 1.0f);
  Mix_Volume(channel - 1, toMixerVolume(v));
}

float MixerAudio::volume(int channel) const { return validChannel(channel) ? volume_[channel] : 0; }

void MixerAudio::measureTapToSound() {
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (measuring_ || !Mix_QuerySpec(&freq, &format, &channels) || format != AUDIO_S16SYS || freq <= 0) return;
  frequency_ = freq;
  frameBytes_ = 2 * channels;
  measuring_ = true;
  Mix_SetPostMix(&MixerAudio::onMixed, this);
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
  if (!std::ifstream(fullPath, std::ios::binary)) return nullptr;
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

std::unique_ptr<Audio> openAudio(const Console& console) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    console.print("no sound device, playing silently:", SDL_GetError());
    return std::make_unique<SilentAudio>();
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  // A buffer of kBufferFrames (a sound starts within its length of the
  // call that plays it), or the size the device would rather have; the
  // rate and the channels too, as the device has them.
  constexpr int kAllow = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE;
  if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, kBufferFrames, nullptr, kAllow) != 0) {
    console.print("no sound device, playing silently:", Mix_GetError());
    Mix_Quit();
    // The audio subsystem stays up until SDL_Quit: shutting it down here
    // would wait a tenth of a second for its device watcher, in the middle
    // of start-up.
    return std::make_unique<SilentAudio>();
  }
  return std::make_unique<MixerAudio>(console);
}

}  // namespace eng::sdl
