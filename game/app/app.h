#pragma once
// Start-up and the game object. startup() fixes the globals, starts the
// listener registry and the sound manager, installs the touch printer and
// opens the first scene; the game object it returns owns all of the game's
// state for the run. Dropping it ends the game: its scenes are left, its
// handlers detached, and nothing it started calls back.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/engine.h"
#include "sound/soundManager.h"
#include "utility/dragBehaviours.h"
#include "utility/eventManager.h"

namespace game {

// Build settings, overridable by tests.
struct StartOptions {
  std::optional<bool> testMode;
  std::optional<bool> demoGameButton;
  std::optional<bool> parentalGate;
  // Start with the sound effects switched off, as the menu's switch does.
  bool muted = false;
};

class Game : public std::enable_shared_from_this<Game> {
 public:
  explicit Game(eng::Engine& engine);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  eng::Engine& engine() { return engine_; }
  Globals& globals() { return globals_; }
  eventManager::Registry& registry() { return registry_; }
  soundManager::SoundManager& sounds() { return sounds_; }
  dragBehaviours::DragState& drag() { return drag_; }

  // The scene switch behind changeScene: ignored for 100 ms after each
  // switch.
  void changeScene(const std::string& sceneName, const eng::SceneParams& params = {});
  // Sends a bus event that carries nothing.
  void send(const std::string& name);

  // The start-up steps, in their order. Called once, by startup().
  void start(const StartOptions& options);

 private:
  eng::Engine& engine_;
  Globals globals_;
  eventManager::Registry registry_;
  soundManager::SoundManager sounds_;
  dragBehaviours::DragState drag_;
  std::vector<std::shared_ptr<eng::Scene>> scenes_;
  // Calls before this time (ms, engine clock) are dropped.
  double guardUntil_ = 0;
  eng::Handler onSystem_;
  eng::ListenerId touchPrinter_ = 0;
};

// The game started last that still runs; nullptr when there is none.
Game* current();

std::shared_ptr<Game> startup(eng::Engine& engine, const StartOptions& options = {});

}  // namespace game
