// Whirly Shake: opens the window and runs the game until it is closed.
#include "app/app.h"
#include "engine/sdl/app.h"

int main() {
  eng::sdl::AppOptions options;
  options.title = "Whirly Shake";
  options.engine.width = 768;
  options.engine.height = 1136;
  options.engine.fps = 30;
  options.engine.resourceDir = eng::sdl::executableDir() + "/resources";
  return eng::sdl::runApp(options, [](eng::Engine& engine) { game::startup(engine); });
}
