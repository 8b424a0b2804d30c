#pragma once
// Sound playback on numbered channels 1..32: the game plays its effects on
// 1..30 and its music on 31 and 32, two channels so that one tune can fade
// in over the other.

#include <memory>
#include <string>

namespace eng {

class Sound {
 public:
  virtual ~Sound() = default;
  std::string path;
  double lengthMs = 0;  // one play, without repeats
};
using SoundPtr = std::shared_ptr<Sound>;

class Audio {
 public:
  static constexpr int kChannels = 32;
  virtual ~Audio() = default;
  // Loads a whole file into memory; nullptr when it cannot be loaded.
  virtual SoundPtr loadSound(const std::string& fullPath) = 0;
  // Asks for a file to be decoded ahead, away from the game's own thread
  // where the platform has threads, so that its first play costs the
  // frame nothing; loadSound of that file then takes what was decoded
  // (waiting for it if it is not done). Elsewhere it does nothing.
  virtual void prepare(const std::string& /*fullPath*/) {}
  // loops: 0 plays once, N plays N more times, -1 repeats until stopped.
  // Whatever played on the channel stops first.
  virtual bool play(int channel, const SoundPtr& sound, int loops) = 0;
  virtual bool isPlaying(int channel) const = 0;
  virtual void stop(int channel) = 0;
  // 0 (silent) to 1 (full); stays until set again.
  virtual void setVolume(int channel, float volume) = 0;
  virtual float volume(int channel) const = 0;
  // Called each frame with the engine clock.
  virtual void update(double /*nowMs*/) {}
  static bool validChannel(int ch) { return ch >= 1 && ch <= kChannels; }
};

}  // namespace eng
