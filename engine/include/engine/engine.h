#pragma once
// The engine: the stage, the clock, and every service the game uses. One
// engine is current at a time; the game reaches it through eng::engine().

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/display.h"
#include "engine/events.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/touch.h"
#include "engine/tween.h"

namespace eng {

class Physics;

struct EngineConfig {
  double width = 768, height = 1136;  // the logical screen
  double fps = 30;
  std::string resourceDir;
  std::string documentsDir;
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
  TouchManager& touch() { return touch_; }
  SceneManager& scenes() { return scenes_; }
  Resources& resources() { return resources_; }
  Backend& backend() { return *backend_; }
  Audio& audio() { return backend_->audio(); }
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

  // Fonts by name; "Arial" and "default" resolve to the default font.
  void registerFont(const std::string& name, const std::string& relativePath);
  std::string fontFile(const std::string& name) const;

  // Opens http and https links only; anything else prints a line.
  bool openURL(const std::string& url);

  // Paths are resolved and sizes asked of the backend once per file; a
  // missing or unreadable file is reported once.
  std::optional<Size> imageSize(const std::string& relativePath, std::string* resolved);

 private:
  EngineConfig cfg_;
  std::unique_ptr<Backend> backend_;
  GroupPtr stage_, sceneLayer_, topLayer_;
  Dispatcher bus_;
  Tweens tweens_;
  Timers timers_;
  FrameListeners frames_;
  TouchManager touch_;
  SceneManager scenes_;
  Resources resources_;
  std::unique_ptr<Physics> physics_;
  std::vector<PointerInput> input_;
  std::map<std::string, std::string> fonts_;
  struct ImageInfo {
    std::string resolved;  // empty when the file is not in the resource folder
    std::optional<Size> size;
  };
  std::map<std::string, ImageInfo> images_;  // by path inside the resource folder
  double now_ = 0;
  long frame_ = 0;
  Engine* previous_ = nullptr;
};

// The current engine (the latest one constructed that still lives).
Engine& engine();
bool hasEngine();

}  // namespace eng
