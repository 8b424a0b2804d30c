#include "app/app.h"

#include <algorithm>

#include "app/events.h"
#include "build_settings.h"
#include "engine/log.h"
#include "scenes/scenes.h"

namespace game {

namespace {
// The games that run, in the order they started: the last is current.
std::vector<Game*>& running() {
  static std::vector<Game*> games;
  return games;
}

// A switch asked for this close to the guard's end counts as at its end:
// frame times are sums of thirds of a millisecond.
constexpr double kGuardMs = 100;
constexpr double kGuardSlack = 1e-6;

void printTouch(const eng::TouchEvent& e) { eng::print(e.x, e.y, "PERCENT", e.x / W, e.y / H); }
}  // namespace

Game* current() { return running().empty() ? nullptr : running().back(); }

Globals& globals() {
  Game* g_current = current();
  if (!g_current) {
    // Only a test or a tool can get here: keep it a plain value.
    static Globals none;
    eng::print("globals: no game is running");
    return none;
  }
  return g_current->globals();
}

void changeScene(const std::string& sceneName, const eng::SceneParams& params) {
  Game* g_current = current();
  if (!g_current) {
    eng::print("changeScene: no game is running");
    return;
  }
  g_current->changeScene(sceneName, params);
}

Game::Game(eng::Engine& engine) : engine_(engine), registry_(engine), sounds_(engine, globals_) {
  running().push_back(this);
}

Game::~Game() {
  // The scenes go first, while everything they use still exists.
  engine_.scenes().leaveAll();
  engine_.scenes().clear();
  scenes_.clear();
  if (touchPrinter_) engine_.touch().removeGlobalListener(touchPrinter_);
  if (onSystem_) engine_.bus().removeEventListener("system", onSystem_);
  auto& games = running();
  games.erase(std::remove(games.begin(), games.end(), this), games.end());
}

void Game::send(const std::string& name) { engine_.bus().dispatchEvent(eng::Event(name)); }

void Game::changeScene(const std::string& sceneName, const eng::SceneParams& params) {
  // The guard holds until 100 ms after the last switch, on the engine's
  // clock: a call at that time is honoured even in a frame whose input
  // comes before its timers, so a switch 100 ms after the last always works.
  if (engine_.timers().baseTime() + kGuardSlack < guardUntil_) return;
  guardUntil_ = engine_.timers().baseTime() + kGuardMs;
  eng::print("scenes." + sceneName);
  engine_.scenes().gotoScene(sceneName, params);
}

void Game::start(const StartOptions& options) {
  // 1. The status bar stays hidden for the whole run.
  engine_.backend().setStatusBarHidden(true);

  // 2. The global values.
  globals_ = Globals{};
  globals_.MORE_GAMES_LINK = WS_MORE_GAMES_LINK;
  globals_.DEMO_GAME_URL = WS_DEMO_GAME_URL;
  globals_.ENABLE_DEMO_GAME_BUTTON = options.demoGameButton.value_or(WS_ENABLE_DEMO_GAME_BUTTON != 0);
  globals_._testMode = options.testMode.value_or(WS_TEST_MODE != 0);
  globals_.parentalGate = options.parentalGate.value_or(WS_PARENTAL_GATE != 0);

  // 3. Every scene; the scene manager discards the screen of the scene left.
  scenes_ = registerScenes(*this, engine_.scenes());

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
  if (options.muted) engine_.bus().dispatchEvent(eng::Event("toggle_sound", events::Toggle{"off"}));

  // 7. The diagnostic touch printer.
  touchPrinter_ = engine_.touch().addGlobalListener(printTouch);

  // 8. The first scene.
  if (!globals_._testMode) {
    changeScene("scene_menu");
  } else {
    globals_.SELECTED_FLAVOR = "rainbow";
    changeScene("scene_decorate");
  }
}

std::shared_ptr<Game> startup(eng::Engine& engine, const StartOptions& options) {
  auto g = std::make_shared<Game>(engine);
  g->start(options);
  return g;
}

}  // namespace game
