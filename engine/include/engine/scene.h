#pragma once
// Scenes by name. A switch hides the scene being left (before and after its
// transition, both at once here), destroys it and discards its screen, then
// creates the new scene's screen afresh and shows it (before and after).
// The Scene objects themselves (module state) live for the whole run.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/console.h"
#include "engine/props.h"

namespace eng {

enum class ScenePhase { Will, Did };
const char* scenePhaseName(ScenePhase p);

using SceneParams = Props;

class Scene {
 public:
  virtual ~Scene() = default;
  virtual void create(const GroupPtr& view, const SceneParams& params) = 0;
  virtual void show(ScenePhase phase, const SceneParams& params) = 0;
  virtual void hide(ScenePhase phase) = 0;
  virtual void destroy() = 0;
};

class SceneManager {
 public:
  SceneManager(GroupPtr layer, Console console = {}) : layer_(std::move(layer)), console_(std::move(console)) {}
  void registerScene(const std::string& name, std::shared_ptr<Scene> scene);
  bool has(const std::string& name) const { return scenes_.count(name) != 0; }
  // Switches at once. A switch asked for while one is under way runs after
  // it. An unknown name prints a console line and changes nothing.
  bool gotoScene(const std::string& name, const SceneParams& params = {});
  const std::string& currentName() const { return current_; }
  // Changes with every switch (and when the scenes are left).
  std::uint64_t serial() const { return serial_; }
  GroupPtr currentView() const { return view_; }
  // Hides and destroys the current scene, leaving none.
  void leaveAll();
  // Leaves the current scene and forgets every registered one.
  void clear();

 private:
  void run(const std::string& name, const SceneParams& params);
  GroupPtr layer_;
  std::map<std::string, std::shared_ptr<Scene>> scenes_;
  std::string current_;
  GroupPtr view_;
  bool switching_ = false;
  std::uint64_t serial_ = 0;
  std::vector<std::pair<std::string, SceneParams>> pending_;
  Console console_;
};

}  // namespace eng
