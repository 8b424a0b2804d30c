#pragma once
// Sound on SDL_mixer: game channel n (1..32) is mixer channel n - 1.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/console.h"

struct Mix_Chunk;
struct SDL_Thread;

namespace eng::sdl {

struct MixerLibrary;

class MixerAudio : public Audio {
 public:
  // Takes over a mixer opened by openAudio() through mix; closes it at
  // the end. Faults go to console.
  explicit MixerAudio(std::shared_ptr<const MixerLibrary> mix, Console console = {});
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  // A file asked for ahead is taken as it was decoded. One of a few
  // seconds not yet decoded is decoded here (or waited for, while the
  // thread decodes it); a longer one (a tune) is not waited for: it is
  // decoded next, and the sound given at once plays from the first update
  // that finds it decoded, on the channel it was played on, if that has
  // not been stopped or given another sound meanwhile.
  SoundPtr loadSound(const std::string& fullPath) override;
  // Decodes on a thread of its own, one file after another, in the order
  // asked (none in the browser build, which has no threads).
  void prepare(const std::string& fullPath) override;
  // Sounds longer than this are not waited for.
  static constexpr double kWaitAtMostForMs = 5000;
  bool play(int channel, const SoundPtr& sound, int loops) override;
  bool isPlaying(int channel) const override;
  void stop(int channel) override;
  void setVolume(int channel, float volume) override;
  float volume(int channel) const override;
  void update(double nowMs) override;

  // Measuring tap to sound: from then on, each moment the mixed output
  // leaves silence (the first sample that is not zero, in the buffer
  // SDL_mixer hands the device) is matched with the last pointer event
  // of the second before it, and "tap to sound N ms" printed at the next
  // update.
  void measureTapToSound();
  // A press or a release came: SDL's event timestamp (SDL_GetTicks).
  void notePointer(std::uint32_t timestampMs);

 private:
  void decodeAhead();
  // With aheadMutex_ held: the decoder's thread, unless it runs.
  void startDecoder();
  static void onMixed(void* self, std::uint8_t* stream, int len);
  std::shared_ptr<const MixerLibrary> mix_;
  Console console_;
  // Takes what the thread decoded for the sounds given before it was done
  // and starts the channels waiting for them.
  void startWaiting();
  // Keeps each sound alive while its channel may still play it.
  SoundPtr playing_[kChannels + 1];
  // Sounds given before they were decoded, and the channels that wait to
  // play one (with its repeats).
  std::vector<std::weak_ptr<Sound>> undecided_;
  struct Later {
    SoundPtr sound;
    int loops = 0;
  };
  Later later_[kChannels + 1];
  float volume_[kChannels + 1];

  // Decoding ahead: the files waiting, the one being decoded and those
  // done but not yet taken (null where the file would not decode). The
  // thread is started by the first prepare and ends with the mixer.
  std::mutex aheadMutex_;
  std::condition_variable aheadChanged_;
  std::deque<std::string> aheadQueue_;
  std::string aheadDecoding_;
  std::map<std::string, Mix_Chunk*> aheadDone_;
  bool aheadStopping_ = false;
  // An SDL thread, so that what SDL keeps for it (its error text) ends
  // with it.
  SDL_Thread* aheadThread_ = nullptr;

  // Tap to sound, when measured: the mixer's thread writes the onsets,
  // this one reads them.
  bool measuring_ = false;
  bool mixedSilence_ = true;  // the last buffer mixed was silent (mixer thread only)
  int frameBytes_ = 4, frequency_ = 44100;
  std::atomic<double> onsetMs_{0};
  std::atomic<std::uint64_t> onsets_{0};
  std::uint64_t onsetsSeen_ = 0;
  std::deque<double> pointers_;  // pointer events of the last second not yet followed by a sound
};

// For a machine without a sound device: takes everything, plays nothing,
// and no channel is ever playing.
class SilentAudio : public Audio {
 public:
  SoundPtr loadSound(const std::string& fullPath) override;
  bool play(int channel, const SoundPtr& sound, int loops) override;
  bool isPlaying(int) const override { return false; }
  void stop(int) override {}
  void setVolume(int channel, float volume) override;
  float volume(int channel) const override;

 private:
  float volume_[kChannels + 1] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};

// Loads SDL_mixer and opens the sound device with 32 channels; without
// either, prints a line and gives a SilentAudio. mixerLibrary names the
// library's file (the system's by default; the browser's build has it
// linked and ignores the name).
std::unique_ptr<Audio> openAudio(const Console& console = {});
std::unique_ptr<Audio> openAudio(const Console& console, const std::string& mixerLibrary);

// The sound opened later: until open(), nothing of SDL_mixer is loaded and
// no device is opened, and what is asked of it is kept: the volumes, the
// files to decode ahead, the sounds given (each with its length from its
// file's header; none for a file that cannot be read) and what each
// channel was last given to play (a channel playing until it is stopped).
// open() opens the sound as openAudio() does, hands it all of that, and
// from then on every call goes to it. Start-up opens it once the first
// frame is on screen, so that neither the library's loading nor the
// device's opening comes before that frame.
class LaterAudio : public Audio {
 public:
  explicit LaterAudio(Console console = {});
  LaterAudio(Console console, std::string mixerLibrary);
  // Opens the sound; once (later calls do nothing).
  void open();
  // The sound opened (a MixerAudio, or a SilentAudio), null before open().
  Audio* opened() const { return now_.get(); }

  SoundPtr loadSound(const std::string& fullPath) override;
  void prepare(const std::string& fullPath) override;
  bool play(int channel, const SoundPtr& sound, int loops) override;
  bool isPlaying(int channel) const override;
  void stop(int channel) override;
  void setVolume(int channel, float volume) override;
  float volume(int channel) const override;
  void update(double nowMs) override;

 private:
  // The opened sound's own for a sound given before it was opened (loaded
  // at its first play); any other as it is.
  const SoundPtr& real(const SoundPtr& sound);
  Console console_;
  std::string mixerLibrary_;
  std::unique_ptr<Audio> now_;
  std::vector<std::string> prepared_;
  float volume_[kChannels + 1];
  struct Played {
    SoundPtr sound;
    int loops = 0;
  };
  Played played_[kChannels + 1];
};

}  // namespace eng::sdl
