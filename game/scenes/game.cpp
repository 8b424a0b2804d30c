#include "scenes/game.h"

#include "build_settings.h"
#include "utility/events.h"
#include "utility/language.h"
#include "utility/touchResponses.h"

namespace game {

namespace {
// A switch asked for this close to the guard's end counts as at its end:
// frame times are sums of thirds of a millisecond.
constexpr double kGuardMs = 100;
constexpr double kGuardSlack = 1e-6;
}  // namespace

Game::Game(eng::Engine& engine)
    : engine_(engine), registry_(engine), sounds_(engine, globals_), kit_{&engine} {}

Game::~Game() {
  // The scenes go first, while everything they use still exists.
  engine_.scenes().leaveAll();
  engine_.scenes().clear();
  scenes_.clear();
  if (touchPrinter_) engine_.touch().removeGlobalListener(touchPrinter_);
  if (pressFeedback_) engine_.touch().removeGlobalListener(pressFeedback_);
  if (onSystem_) engine_.bus().removeEventListener("system", onSystem_);
}

void Game::changeScene(const std::string& sceneName, const eng::SceneParams& params) {
  // The guard holds until 100 ms after the last switch, on the engine's
  // clock: a call at that time is honoured even in a frame whose input
  // comes before its timers, so a switch 100 ms after the last always works.
  if (engine_.timers().baseTime() + kGuardSlack < guardUntil_) return;
  guardUntil_ = engine_.timers().baseTime() + kGuardMs;
  engine_.print("scenes." + sceneName);
  engine_.scenes().gotoScene(sceneName, params);
}

void Game::leadOn(const eng::GroupPtr& view, const std::string& tag, const std::string& why,
                  const std::string& next) {
  engine_.print(why + "; going on to " + next);
  engine_.tweens().wait(view, kLeadOnMs, tag, [this, next] { changeScene(next); });
}

void Game::start(const StartOptions& options,
                 std::vector<std::pair<std::string, std::shared_ptr<eng::Scene>>> scenes) {
  // 1. The status bar stays hidden for the whole run.
  engine_.backend().setStatusBarHidden(true);

  // 2. The global values.
  globals_ = Globals{};
  globals_.MORE_GAMES_LINK = WS_MORE_GAMES_LINK;
  globals_.DEMO_GAME_URL = WS_DEMO_GAME_URL;
  globals_.ENABLE_DEMO_GAME_BUTTON = options.demoGameButton.value_or(WS_ENABLE_DEMO_GAME_BUTTON != 0);
  globals_._testMode = options.testMode.value_or(WS_TEST_MODE != 0);
  globals_.parentalGate = options.parentalGate.value_or(WS_PARENTAL_GATE != 0);

  // The language: a grown-up's choice, else the system's, else English.
  const std::string lang = language::choose(options.language, options.systemLanguages, [this](const std::string& l) {
    return engine_.resources().pathFor(catalogue::pathFor(l)).has_value();
  });
  catalogue_ = catalogue::load(engine_.resources(), lang, engine_.console());
  engine_.backend().setTextLanguage(catalogue_.language());
  engine_.print("language", catalogue_.language().empty() ? std::string("en") : catalogue_.language());

  // 3. Every scene; the scene manager discards the screen of the scene left.
  // Module state lives as long as the game: each scene object is made once.
  for (auto& [name, scene] : scenes) {
    engine_.scenes().registerScene(name, scene);
    scenes_.push_back(std::move(scene));
  }

  // 4. The application's life-cycle events.
  onSystem_ = eng::Handler([this](const eng::Event& e) {
    // Coming back to the foreground: no busy indicator may be left showing.
    const auto* s = e.data<eng::SystemEvent>();
    if (s && s->type == "applicationResume") engine_.backend().setBusyIndicator(false);
  });
  engine_.bus().addEventListener("system", onSystem_);

  // 5 and 6. The registry and the sound effects, before the first scene.
  registry_.initialize();
  sounds_.initialize();
  if (engine_.quitRequested()) return;
  // Muted, the game starts with both switches off: the effects first, so
  // that the music switch's click is not heard.
  if (options.muted) {
    engine_.bus().dispatchEvent(eng::Event("toggle_sound", events::Toggle{"off"}));
    engine_.bus().dispatchEvent(eng::Event("toggle_music", events::Toggle{"off"}));
  }

  // 7. The diagnostic touch printer.
  touchPrinter_ = engine_.touch().addGlobalListener([en = &engine_](const eng::TouchEvent& e) {
    en->print(e.x, e.y, "PERCENT", e.x / W, e.y / H);
  });
  // Every button shows the finger's press.
  pressFeedback_ = touchResponses::addPressFeedback(engine_);

  // 8. The first scene.
  if (!globals_._testMode) {
    changeScene("scene_menu");
  } else {
    globals_.SELECTED_FLAVOR = "rainbow";
    changeScene("scene_decorate");
  }
}

}  // namespace game
