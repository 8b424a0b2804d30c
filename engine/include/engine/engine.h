#pragma once
// The engine: the stage, the clock, and every service the game uses. There
// is no current engine to reach from anywhere: whoever needs it is handed
// it, and the pictures and texts it makes carry what they need of it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/display.h"
#include "engine/draw_list.h"
#include "engine/events.h"
#include "engine/idle.h"
#include "engine/console.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/touch.h"
#include "engine/tween.h"

namespace eng {

class Physics;

struct EngineConfig {
  double width = kLogicalWidth, height = kLogicalHeight;
  double fps = kFramesPerSecond;
  std::string resourceDir;
  std::string documentsDir;
  // Where the console's lines go; standard output when empty.
  ConsoleSink consoleSink;
};

class Engine {
 public:
  Engine(EngineConfig cfg, std::unique_ptr<Backend> backend);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineConfig& config() const { return cfg_; }
  double width() const { return cfg_.width; }
  double height() const { return cfg_.height; }
  double frameMs() const { return 1000.0 / cfg_.fps; }

  // The whole tree: the scenes' layer, and above it the top layer (drawers
  // and drag clones live there, above every scene).
  const GroupPtr& stage() const { return stage_; }
  const GroupPtr& sceneLayer() const { return sceneLayer_; }
  const GroupPtr& topLayer() const { return topLayer_; }

  Dispatcher& bus() { return bus_; }
  Tweens& tweens() { return tweens_; }
  Timers& timers() { return timers_; }
  FrameListeners& frames() { return frames_; }
  // Jobs for the spare time between frames, which the frame loop runs.
  IdleJobs& idle() { return idle_; }
  TouchManager& touch() { return touch_; }
  SceneManager& scenes() { return scenes_; }
  Resources& resources() { return resources_; }
  const Resources& resources() const { return resources_; }
  Backend& backend() { return *backend_; }
  // The engine's console: every diagnostic line of the engine and the game
  // on it goes here.
  const Console& console() const { return console_; }
  template <class... Args>
  void print(const Args&... args) const {
    console_.print(args...);
  }
  // The engine's random generator.
  Random& random() { return random_; }
  Audio& audio() { return backend_->audio(); }
  bool quitRequested() const { return backend_->quitRequested(); }
  Physics& physics();

  // Clock in ms since start; advances one fixed step per frame.
  double now() const { return now_; }
  long frameCount() const { return frame_; }

  // Queues input for the start of the next frame.
  void queueInput(const PointerInput& in) { input_.push_back(in); }
  // Delivers input at once, at the current clock time.
  void inputNow(const PointerInput& in);

  // One frame: input, timers, tweens, per-frame listeners, physics.
  void step();

  // What a frame drawn now shows: the stage's draw list on the logical
  // screen, built afresh by each call into the engine's own list (which
  // the next call rebuilds).
  const DrawList& drawList();
  // Draws a frame: builds the draw list and hands it to the backend, unless
  // it has the signature of the list last handed over (a still screen needs
  // no drawing), compared with that list (DrawList::changed) unless
  // redraw() came since. Returns whether it was handed over.
  bool draw();
  // The next draw() hands its list over whatever it shows: the window lost
  // its picture (exposed again, resized, its renderer reset).
  void redraw() { onScreen_.reset(); }
  // A picture of what a frame drawn now shows inside area (logical
  // units), as PNG bytes (Backend::snapshot); nothing where the backend
  // cannot make one.
  std::optional<std::string> snapshot(const Bounds& area);

  // Pictures and texts. parent may be null: the object is then in no
  // group until someone inserts it. A picture at the file's natural size,
  // or at the given size; a missing, unreadable or oversized file is drawn
  // as a placeholder (64 x 64 when no size is given) and reported once.
  ImagePtr newImage(const GroupPtr& parent, const std::string& path);
  ImagePtr newImageRect(const GroupPtr& parent, const std::string& path, double w, double h);
  TextPtr newText(const GroupPtr& parent, const TextOptions& opt);
  // A picture from one of the user's own files (a photo the game took),
  // by its full path, at the given size; a placeholder, with one line,
  // when it is missing, unreadable or too large.
  ImagePtr newUserImage(const GroupPtr& parent, const std::string& fullPath, double w, double h);
  // Pictures (paths inside the resource folder) that the next screen will
  // draw, for the backend to decode ahead while this one runs: an idle job
  // of the engine's own, which the next call replaces.
  void preloadImages(const std::vector<std::string>& relativePaths);
  // Pictures a later screen lays out without drawing them at first (a
  // drawer's items): their sizes, a header read from each file, are asked
  // ahead in idle slices that belong to owner, so that the screen is built
  // without reading them.
  void measureImagesAhead(std::vector<std::string> relativePaths, Owner owner);

  // Opens http and https links only; anything else prints a line.
  bool openURL(const std::string& url);

  // Paths are resolved and sizes asked of the backend once per file; a
  // missing or unreadable file is reported once.
  std::optional<Size> imageSize(const std::string& relativePath, std::string* resolved);

  // What is alive now, for checks that a screen left nothing behind.
  struct Census {
    size_t tweens, timers, frameListeners, busListeners, touchListeners, objects;
    bool operator==(const Census&) const = default;
  };
  Census census() const;

 private:
  EngineConfig cfg_;
  Console console_;
  Random random_;
  ImagePtr makeImage(const GroupPtr& parent, const std::string& path, std::optional<Size> size);
  std::shared_ptr<Backend> backend_;
  GroupPtr stage_, sceneLayer_, topLayer_;
  Dispatcher bus_;
  Tweens tweens_;
  Timers timers_;
  FrameListeners frames_;
  IdleJobs idle_;
  IdleHandle preloading_ = 0;
  TouchManager touch_;
  SceneManager scenes_;
  Resources resources_;
  std::unique_ptr<Physics> physics_;
  std::vector<PointerInput> input_;
  struct ImageInfo {
    std::string resolved;  // empty when the file is not in the resource folder
    std::optional<Size> size;
    bool opaque = false;  // its header promises no see-through pixel
  };
  std::map<std::string, ImageInfo> images_;  // by path inside the resource folder
  double now_ = 0;
  long frame_ = 0;
  DrawList drawList_;
  std::optional<std::uint64_t> onScreen_;  // the signature of the list last drawn
  std::vector<DrawList::Mark> shownMarks_;  // and the marks of its entries
};

}  // namespace eng
