// Whirly Shake: opens the window and runs the game until it is closed.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/commandLine.h"
#include "utility/language.h"
#include "engine/sdl/app.h"
#include "engine/user_files.h"

#ifndef WS_VERSION
#define WS_VERSION "unknown"
#endif

int main(int argc, char** argv) {
  const commandLine::Parsed cmd = commandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
  switch (cmd.action) {
    case commandLine::Action::Help:
      std::fputs(commandLine::helpText().c_str(), stdout);
      return 0;
    case commandLine::Action::Version:
      std::fputs(commandLine::versionText(WS_VERSION).c_str(), stdout);
      return 0;
    case commandLine::Action::Error:
      std::fprintf(stderr, "whirlyshake: %s\n%s", cmd.error.c_str(), commandLine::helpText().c_str());
      return commandLine::kBadCommandLine;
    case commandLine::Action::Run:
      break;
  }

  std::shared_ptr<game::Game> game;
  eng::sdl::AppOptions options;
  options.title = "Whirly Shake";
  options.fullscreen = cmd.options.fullscreen;
  // Beside the game, in a window of another shape: the pink of the menu's
  // background, as around the game in a browser.
  options.margin = {0xF9 / 255.0f, 0xBC / 255.0f, 0xD2 / 255.0f, 1};
  options.engine.resourceDir = commandLine::findResourceDir(eng::sdl::executableDir(), eng::Console());
  // The game goes before the engine it was started on.
  options.onStop = [&] { game.reset(); };
  game::StartOptions start;
  start.muted = cmd.options.mute;
  start.version = WS_VERSION;
  if (cmd.options.fullscreen || cmd.options.window) start.fullscreen = cmd.options.fullscreen;
  // The grown-ups' settings and the photos, kept in the user's folders (in
  // the browser, folders the page keeps in its own storage).
  const auto folder = [](eng::UserFolder which, const char* sub) {
    const auto base = eng::userFolder(which);
    return base ? *base + sub : std::string();
  };
  start.settingsFolder = folder(eng::UserFolder::Config, "/whirlyshake");
  start.photoFolder = folder(eng::UserFolder::Data, "/whirlyshake/photos");
  start.picturesFolder = folder(eng::UserFolder::Pictures, "");
  // The language the system asks for; in the browser, the languages the
  // page found in the browser come first.
  start.systemLanguages = language::wishesFrom([](const char* name) { return std::getenv(name); });
#ifdef __EMSCRIPTEN__
  if (const char* tags = std::getenv("WS_BROWSER_LANGUAGES")) {
    auto wishes = language::wishesFromTags(tags);
    start.systemLanguages.insert(start.systemLanguages.begin(), wishes.begin(), wishes.end());
  }
#endif
  // The menu's pictures are decoded while the window opens. The browser
  // has no thread to decode them on (its first frame decodes them), so it
  // does not look for them.
#ifndef __EMSCRIPTEN__
  options.firstPictures = game::firstPictures(options.engine.resourceDir, start);
#endif
  return eng::sdl::runApp(options, [&](eng::Engine& engine) { game = game::startup(engine, start); });
}
