#include "scenes/game.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "build_settings.h"
#include "engine/screen_files.h"
#include "engine/user_files.h"
#include "utility/events.h"
#include "utility/language.h"
#include "utility/touchResponses.h"

namespace game {

namespace {
// A switch asked for this close to the guard's end counts as at its end:
// frame times are sums of thirds of a millisecond.
constexpr double kGuardMs = 100;
constexpr double kGuardSlack = 1e-6;
// How often a switch that waits for its screen's files looks again.
constexpr double kFilesLookMs = 50;
}  // namespace

Game::Game(eng::Engine& engine)
    : engine_(engine), registry_(engine), sounds_(engine, globals_), kit_{&engine} {}

Game::~Game() {
  engine_.timers().cancel(filesWait_);
  // The scenes go first, while everything they use still exists.
  engine_.scenes().leaveAll();
  engine_.scenes().clear();
  scenes_.clear();
  if (touchPrinter_) engine_.touch().removeGlobalListener(touchPrinter_);
  if (pressFeedback_) engine_.touch().removeGlobalListener(pressFeedback_);
  if (onSystem_) engine_.bus().removeEventListener("system", onSystem_);
  if (onSwitch_ && settingsStore_) {
    engine_.bus().removeEventListener("toggle_sound", onSwitch_);
    engine_.bus().removeEventListener("toggle_music", onSwitch_);
  }
}

void Game::changeScene(const std::string& sceneName, const eng::SceneParams& params) {
  // The guard holds until 100 ms after the last switch, on the engine's
  // clock: a call at that time is honoured even in a frame whose input
  // comes before its timers, so a switch 100 ms after the last always works.
  if (engine_.timers().baseTime() + kGuardSlack < guardUntil_) return;
  guardUntil_ = engine_.timers().baseTime() + kGuardMs;
  // The latest switch asked for wins over one still waiting.
  engine_.timers().cancel(filesWait_);
  filesWait_ = 0;
  if (!eng::screenFilesHere(sceneName)) {
    engine_.print("waiting for the files of " + sceneName);
    eng::wantScreenFiles(sceneName);
    switchWhenHere(sceneName, params);
    return;
  }
  switchNow(sceneName, params);
}

void Game::switchNow(const std::string& sceneName, const eng::SceneParams& params) {
  // Files that have arrived since the last switch (the browser's packages)
  // are looked for where they were missing before.
  if (const int arrived = eng::screenPackagesArrived(); arrived != packagesSeen_) {
    packagesSeen_ = arrived;
    engine_.resources().forgetMissing();
    sounds_.lookAgain();
  }
  engine_.print("scenes." + sceneName);
  engine_.scenes().gotoScene(sceneName, params);
}

void Game::switchWhenHere(const std::string& sceneName, const eng::SceneParams& params) {
  filesWait_ = engine_.timers().performWithDelay(
      kFilesLookMs,
      [this, sceneName, params] {
        filesWait_ = 0;
        if (!eng::screenFilesHere(sceneName)) return switchWhenHere(sceneName, params);
        switchNow(sceneName, params);
      },
      eng::Owner::none());
}

void Game::preloadScreen(const std::string& sceneName, const std::vector<std::string>& pictures,
                         std::vector<std::string> laidOut, eng::Owner owner) {
  if (!eng::screenFilesHere(sceneName)) return;
  engine_.preloadImages(pictures);
  if (!laidOut.empty()) engine_.measureImagesAhead(std::move(laidOut), std::move(owner));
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

  // What a grown-up chose before, where the game keeps it.
  if (options.settingsFolder) {
    settingsStore_.emplace(*options.settingsFolder, engine_.console());
    settings_ = settingsStore_->load();
    const auto onOff = [](bool b) { return b ? "on" : "off"; };
    engine_.print("settings: sound", onOff(settings_.sound), "music", onOff(settings_.music), "fullscreen",
                  onOff(settings_.fullscreen), "stay", onOff(settings_.stayInFullscreen), "language",
                  settings_.language.empty() ? std::string("system") : settings_.language);
  }
  if (options.photoFolder) photos_.emplace(*options.photoFolder, engine_.console());
  picturesFolder_ = options.picturesFolder;
  version_ = options.version;

  // The language: a grown-up's choice, else the system's, else English.
  systemLanguages_ = options.systemLanguages;
  useLanguage(options.language.empty() ? settings_.language : options.language);

  // The window as a grown-up left it; the command line wins for this run.
  const bool fullscreen = options.fullscreen.value_or(settings_.fullscreen);
  if (fullscreen && !engine_.backend().fullscreen()) engine_.backend().setFullscreen(true);
  if (!fullscreen && engine_.backend().fullscreen()) engine_.backend().setFullscreen(false);
  engine_.backend().lockFullscreen(settings_.stayInFullscreen && engine_.backend().fullscreen());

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
  // The switches as they were left: the effects first, so that the music
  // switch's click is not heard. Muted (--mute), the game starts with both
  // off for this run and leaves them as kept.
  if (options.muted || !settings_.sound) engine_.bus().dispatchEvent(eng::Event("toggle_sound", events::Toggle{"off"}));
  if (options.muted || !settings_.music) engine_.bus().dispatchEvent(eng::Event("toggle_music", events::Toggle{"off"}));
  // From now on each change of a switch is kept, where the game keeps its
  // settings.
  onSwitch_ = eng::Handler([this](const eng::Event&) {
    const bool sound = !globals_.SOUND_MUTED, music = !globals_.MUSIC_MUTED;
    if (sound == settings_.sound && music == settings_.music) return;
    settings_.sound = sound;
    settings_.music = music;
    keepSettings();
  });
  if (settingsStore_) {
    engine_.bus().addEventListener("toggle_sound", onSwitch_);
    engine_.bus().addEventListener("toggle_music", onSwitch_);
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

void Game::useLanguage(const std::string& chosen) {
  const std::string lang = language::choose(chosen, systemLanguages_, [this](const std::string& l) {
    return engine_.resources().pathFor(catalogue::pathFor(l)).has_value();
  });
  catalogue_ = catalogue::load(engine_.resources(), lang, engine_.console());
  engine_.backend().setTextLanguage(catalogue_.language());
  engine_.print("language", catalogue_.language().empty() ? std::string("en") : catalogue_.language());
}

void Game::keepSettings() {
  if (settingsStore_ && settingsStore_->save(settings_)) eng::userFilesChanged();
}

void Game::setFullscreen(bool on) {
  engine_.backend().setFullscreen(on);
  engine_.backend().lockFullscreen(on && settings_.stayInFullscreen);
  if (settings_.fullscreen == on) return;
  settings_.fullscreen = on;
  keepSettings();
}

void Game::setStayInFullscreen(bool on) {
  engine_.backend().lockFullscreen(on && engine_.backend().fullscreen());
  if (settings_.stayInFullscreen == on) return;
  settings_.stayInFullscreen = on;
  keepSettings();
}

void Game::setLanguage(const std::string& lang) {
  useLanguage(lang);
  if (settings_.language == lang) return;
  settings_.language = lang;
  keepSettings();
}

std::vector<std::string> Game::languages() const {
  std::vector<std::string> out = {""};
  std::error_code ec;
  const auto dir = std::filesystem::path(engine_.resources().resourceDir()) / "locale";
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Test languages ("en@pseudo") are not offered.
    const bool code = !name.empty() && name.size() <= 8 && std::all_of(name.begin(), name.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    });
    if (!code) continue;
    if (engine_.resources().pathFor(catalogue::pathFor(name))) out.push_back(name);
  }
  std::sort(out.begin() + 1, out.end());
  return out;
}

}  // namespace game
