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
#include "utility/photoStore.h"
#include "utility/settings.h"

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
  // Where the grown-ups' settings and the photos are kept (the user's
  // folders; "" where the user has none). Not given, the game keeps
  // nothing between runs and reads nothing.
  std::optional<std::string> settingsFolder, photoFolder;
  // Where the grown-ups' corner copies the photos to.
  std::string picturesFolder;
  // The game's version, for the about page.
  std::string version;
  // --fullscreen or --window: wins over the setting for this run.
  std::optional<bool> fullscreen;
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

  // The grown-ups' settings as they are kept. The sound and music switches
  // follow "toggle_sound" and "toggle_music" by themselves.
  const settings::Settings& settings() const { return settings_; }
  // Sets the full screen, and whether it stays (no key leaves it); kept.
  void setFullscreen(bool on);
  void setStayInFullscreen(bool on);
  // Speaks language from now on ("" for the system's); kept.
  void setLanguage(const std::string& language);
  // The languages the game can speak: "" (English) and the catalogues'.
  std::vector<std::string> languages() const;
  // The photos; null when the game keeps nothing.
  photoStore::Store* photos() { return photos_ ? &*photos_ : nullptr; }
  const std::string& picturesFolder() const { return picturesFolder_; }
  const std::string& version() const { return version_; }

  // changeScene: goes to the scene of that name at once, handing it params;
  // ignored for 100 ms after each switch. In the browser, a screen whose
  // files have not arrived yet is gone to once they have (the page shows
  // its loading bar meanwhile); a later switch replaces a waiting one.
  void changeScene(const std::string& sceneName, const eng::SceneParams& params = {});
  // Decodes the pictures of the screen of that name ahead, in spare frame
  // time (eng::Engine::preloadImages); in the browser, only once the
  // screen's files have arrived (a picture looked for before would be
  // missing).
  // The sizes of the pictures it lays out without drawing them at first
  // are read ahead too, in idle slices that belong to owner
  // (eng::Engine::measureImagesAhead).
  void preloadScreen(const std::string& sceneName, const std::vector<std::string>& pictures,
                     std::vector<std::string> laidOut = {}, eng::Owner owner = eng::Owner::none());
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
  void useLanguage(const std::string& chosen);
  void keepSettings();
  std::vector<std::string> systemLanguages_;
  settings::Settings settings_;
  std::optional<settings::Store> settingsStore_;
  std::optional<photoStore::Store> photos_;
  std::string picturesFolder_;
  std::string version_;
  eng::Handler onSwitch_;
  std::vector<std::shared_ptr<eng::Scene>> scenes_;
  // A switch waiting for its screen's files (0: none); looks again each
  // kFilesLookMs until they are in.
  void switchWhenHere(const std::string& sceneName, const eng::SceneParams& params);
  eng::TimerHandle filesWait_ = 0;
  void switchNow(const std::string& sceneName, const eng::SceneParams& params);
  // The count of packages that had arrived at the last switch.
  int packagesSeen_ = 0;
  // Calls before this time (ms, engine clock) are dropped.
  double guardUntil_ = 0;
  eng::Handler onSystem_;
  eng::ListenerId touchPrinter_ = 0;
  eng::ListenerId pressFeedback_ = 0;
};

}  // namespace game
