#include "app/app.h"

#include "app/globals.h"
#include "build_settings.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "scenes/scenes.h"
#include "sound/soundManager.h"
#include "utility/eventManager.h"

namespace game {

namespace {
Globals g_globals;
bool g_switchGuard = false;

void printTouch(const eng::TouchEvent& e) { eng::print(e.x, e.y, "PERCENT", e.x / W, e.y / H); }

void onSystemEvent(const eng::Event& e) {
  // Coming back to the foreground: no busy indicator may be left showing.
  if (e.str("type") == "applicationResume") eng::engine().backend().setBusyIndicator(false);
}
}  // namespace

Globals& globals() { return g_globals; }

void changeScene(const std::string& sceneName) {
  if (g_switchGuard) return;
  g_switchGuard = true;
  eng::print("scenes." + sceneName);
  eng::engine().scenes().gotoScene(sceneName);
  eng::engine().timers().performWithDelay(100, [] { g_switchGuard = false; });
}

void startup(eng::Engine& engine, const StartOptions& options) {
  // 1. The status bar stays hidden for the whole run.
  engine.backend().setStatusBarHidden(true);

  // 2. The global values.
  g_globals = Globals{};
  g_globals.MORE_GAMES_LINK = WS_MORE_GAMES_LINK;
  g_globals.DEMO_GAME_URL = WS_DEMO_GAME_URL;
  g_globals.ENABLE_DEMO_GAME_BUTTON = options.demoGameButton.value_or(WS_ENABLE_DEMO_GAME_BUTTON != 0);
  g_globals._testMode = options.testMode.value_or(WS_TEST_MODE != 0);
  g_globals.parentalGate = options.parentalGate.value_or(WS_PARENTAL_GATE != 0);
  g_switchGuard = false;

  // 3. Every scene; the scene manager discards the screen of the scene left.
  registerScenes(engine.scenes());

  // 4. The application's life-cycle events.
  engine.bus().addEventListener("system", eng::Handler(onSystemEvent));

  // 5 and 6. The registry and the sound effects, before the first scene.
  eventManager::initialize();
  soundManager::initialize();

  // 7. The diagnostic touch printer.
  engine.touch().addGlobalListener(printTouch);

  // 8. The first scene.
  if (!g_globals._testMode) {
    changeScene("scene_menu");
  } else {
    g_globals.SELECTED_FLAVOR = "rainbow";
    changeScene("scene_decorate");
  }
}

}  // namespace game
