#pragma once
// The game object: everything of the game that lives for the whole run,
// handed to each scene when the scene is made. It owns the global values,
// the listener registry, the sound manager and the kit the factory builds
// with, and it makes the scene switch. The composition root (app/) makes
// one, registers the scenes with it and starts it; dropping it ends the
// game: its scenes are left, its handlers detached, and nothing it started
// calls back.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "sound/soundManager.h"
#include "utility/catalogue.h"
#include "utility/eventManager.h"
#include "utility/globals.h"
#include "utility/kit.h"

namespace game {

// Build settings, overridable by tests.
struct StartOptions {
  std::optional<bool> testMode;
  std::optional<bool> demoGameButton;
  std::optional<bool> parentalGate;
  // Start with the sound effects and the music switched off, as the
  // menu's two switches do.
  bool muted = false;
  // The language a grown-up chose (the setting "language"; "" for the
  // system's), and the system's wishes in order (language::wishesFrom);
  // neither given, the game speaks English.
  std::string language;
  std::vector<std::string> systemLanguages;
};

class Game {
 public:
  explicit Game(eng::Engine& engine);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  eng::Engine& engine() { return engine_; }
  Globals& globals() { return globals_; }
  eventManager::Registry& registry() { return registry_; }
  soundManager::SoundManager& sounds() { return sounds_; }
  // What the factory builds with: the engine and the shared drag state.
  const Kit& kit() const { return kit_; }
  dragBehaviours::DragState& drag() { return *kit_.drag; }
  // The words of the language the game speaks, chosen at start.
  const catalogue::Catalogue& catalogue() const { return catalogue_; }
  std::string tr(std::string_view text) const { return catalogue_.tr(text); }

  // changeScene: goes to the scene of that name at once, handing it params;
  // ignored for 100 ms after each switch.
  void changeScene(const std::string& sceneName, const eng::SceneParams& params = {});
  // For a screen that cannot be played (its layout lacks what it needs):
  // prints why, and goes on to next kLeadOnMs later, so that no child is
  // left on it. The wait belongs to view and carries tag, so leaving the
  // screen first ends it.
  static constexpr double kLeadOnMs = 1500;
  void leadOn(const eng::GroupPtr& view, const std::string& tag, const std::string& why, const std::string& next);

  // The start-up steps, in their order, with the scenes made for this game
  // (the game keeps them for the run). Called once, by the composition root.
  void start(const StartOptions& options, std::vector<std::pair<std::string, std::shared_ptr<eng::Scene>>> scenes);

 private:
  eng::Engine& engine_;
  Globals globals_;
  eventManager::Registry registry_;
  soundManager::SoundManager sounds_;
  Kit kit_;
  catalogue::Catalogue catalogue_;
  std::vector<std::shared_ptr<eng::Scene>> scenes_;
  // Calls before this time (ms, engine clock) are dropped.
  double guardUntil_ = 0;
  eng::Handler onSystem_;
  eng::ListenerId touchPrinter_ = 0;
  eng::ListenerId pressFeedback_ = 0;
};

}  // namespace game
