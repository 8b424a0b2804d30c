// Whirly Shake: opens the window and runs the game until it is closed.
#include <memory>

#include "app/app.h"
#include "engine/sdl/app.h"

int main() {
  std::shared_ptr<game::Game> game;
  eng::sdl::AppOptions options;
  options.title = "Whirly Shake";
  options.engine.resourceDir = eng::sdl::executableDir() + "/resources";
  // The game goes before the engine it was started on.
  options.onStop = [&] { game.reset(); };
  return eng::sdl::runApp(options, [&](eng::Engine& engine) { game = game::startup(engine); });
}
