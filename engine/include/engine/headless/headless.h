#pragma once
// The engine without a window: a virtual clock, a mixer that knows each
// sound's real length, and a driver that plays the game from a test.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/console.h"
#include "engine/media_info.h"
#include "engine/random.h"

namespace eng::headless {


class HeadlessAudio : public Audio {
 public:
  struct Play {
    double time;
    int channel;
    std::string path;
    int loops;
    float volume;  // of the channel when it started
  };
  SoundPtr loadSound(const std::string& fullPath) override;
  bool play(int channel, const SoundPtr& sound, int loops) override;
  bool isPlaying(int channel) const override;
  void stop(int channel) override;
  void setVolume(int channel, float volume) override;
  float volume(int channel) const override;
  void update(double nowMs) override { now_ = nowMs; }

  const std::vector<Play>& plays() const { return plays_; }
  void clearPlays() { plays_.clear(); }
  // The path now playing on a channel, empty when it is silent.
  std::string playingPath(int channel) const;
  int stops() const { return stops_; }
  // The paths of the sounds loaded that someone still holds, in the order
  // they were loaded.
  std::vector<std::string> heldPaths() const;

 private:
  struct Channel {
    SoundPtr sound;
    double start = 0;
    int loops = 0;
    bool active = false;
    float volume = 1;
  };
  Channel ch_[kChannels + 1];
  std::vector<Play> plays_;
  std::vector<std::weak_ptr<Sound>> loaded_;
  double now_ = 0;
  int stops_ = 0;
};

class HeadlessBackend : public Backend {
 public:
  // Without fonts: roughTextSize (about half an em a character).
  Size measureText(const std::string& text, const std::string& font, double size, double boxWidth) override;
  // Counts the frames handed over (Engine::draw); tests read what a frame
  // shows from Driver::draws().
  void draw(const DrawList&) override { ++framesDrawn; }
  Audio& audio() override { return audio_; }
  bool openURL(const std::string& url) override {
    urls.push_back(url);
    return true;
  }
  void setStatusBarHidden(bool hidden) override { statusBarHidden = hidden; }
  void setBusyIndicator(bool on) override { busyIndicator = on; }
  bool quitRequested() const override { return quit; }
  bool hasWindow() const override { return window; }
  void setFullscreen(bool on) override { isFullscreen = window && on; }
  bool fullscreen() const override { return isFullscreen; }
  void lockFullscreen(bool locked) override { fullscreenLocked = locked; }
  // A small picture of the list in area: each pixel (one for every
  // kSnapshotStep units) the colour of the frontmost shape or picture
  // there. Nothing while failSnapshots is set.
  static constexpr int kSnapshotStep = 8;
  std::optional<std::string> snapshot(const DrawList& frame, const Bounds& area) override;
  void preload(const std::vector<Ahead>& pictures) override {
    preloaded.clear();
    for (const Ahead& p : pictures) preloaded.push_back(p.file);
  }

  HeadlessAudio audio_;
  std::vector<std::string> urls;
  bool statusBarHidden = false;
  bool busyIndicator = false;
  bool quit = false;
  std::vector<std::string> preloaded;  // the pictures last asked for ahead
  long framesDrawn = 0;
  // A window to put in full screen (the desktop's), and its state.
  bool window = true;
  bool isFullscreen = false;
  bool fullscreenLocked = false;
  bool failSnapshots = false;
  int snapshots = 0;  // made
};

struct DriverOptions {
  std::string resourceDir;
  std::string documentsDir;
  uint32_t seed = 1;
  // Whether the engine's console lines are kept for console() (a long
  // benchmark run keeps none).
  bool keepConsole = true;
};

class Driver {
 public:
  explicit Driver(DriverOptions opt = {});
  ~Driver();

  Engine& engine() { return *engine_; }
  HeadlessBackend& backend() { return *backend_; }
  HeadlessAudio& audio() { return backend_->audio_; }

  // Runs whole frames until the clock has gone ms further (time asked for
  // accumulates, so advance(20) twice runs the frame at 33.3 ms once).
  void advance(double ms);
  void frames(int n);
  double now() const;

  // Input at logical coordinates, delivered at once.
  void press(double x, double y);
  void move(double x, double y);
  void release(double x, double y);
  void cancel(double x, double y);
  void tap(double x, double y);
  // A press and release queued for the start of the next frame, as the
  // platform delivers them (input runs before that frame's timers).
  void queueTap(double x, double y);
  // A press at (x0, y0), moves in steps, and a release at (x1, y1).
  void drag(double x0, double y0, double x1, double y1, int steps = 8);

  ObjectPtr find(const std::string& name) const;
  std::vector<ObjectPtr> findAll(const std::string& name) const;

  // What a child sees: the entries a frame drawn now draws, bottom first,
  // each with its object's name and its bounds on the logical screen. The
  // frames that advance() runs draw nothing, so that thousands of them stay
  // cheap: the list is built when asked (the last frame's, unless input
  // came since). The entries, and the pointers drawsAt() gives, are the
  // engine's own list: the next call to any of the three builds it again.
  std::span<const DrawEntry> draws() { return engine_->drawList().entries(); }
  // The entries that paint the logical point (x, y), the frontmost first.
  std::vector<const DrawEntry*> drawsAt(double x, double y) { return engine_->drawList().at({x, y}); }
  // Whether an entry of that name is drawn at (x, y) with nothing drawn
  // opaquely over it there.
  bool seen(const std::string& name, double x, double y) {
    return engine_->drawList().seenAt(name, {x, y}) != nullptr;
  }

  const std::vector<std::string>& console() const { return console_; }
  bool printed(const std::string& line) const;
  size_t countPrinted(const std::string& line) const;
  void clearConsole() { console_.clear(); }
  // Also hands every console line, as it is written, to watcher (none: no
  // longer); the lines are kept as before.
  void watchConsole(ConsoleSink watcher) { watcher_ = std::move(watcher); }

  // Every bus event sent, in order. Their targets are held weakly: the
  // record keeps no object alive.
  const std::vector<Event>& busEvents() const { return events_; }
  size_t countEvents(const std::string& name) const;
  const Event* lastEvent(const std::string& name) const;
  void clearEvents() { events_.clear(); }

 private:
  HeadlessBackend* backend_;
  std::unique_ptr<Engine> engine_;
  std::vector<std::string> console_;
  ConsoleSink watcher_;
  std::vector<Event> events_;
  double target_ = 0;
};

}  // namespace eng::headless
