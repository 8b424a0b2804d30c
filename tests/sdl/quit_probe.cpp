// A program on runApp for the tests of ending by signal. It prints
// "loading" when start-up begins and "running" on its first frame. With
// "slow-start" its start-up loads in many short steps, a minute in all, and
// stops early once the platform asks the program to end, printing
// "loaded N of M". The second argument is the resource folder.
#include <SDL.h>

#include <string>

#include "engine/console.h"
#include "engine/sdl/app.h"

int main(int argc, char** argv) {
  const bool slow = argc > 1 && std::string(argv[1]) == "slow-start";
  eng::sdl::AppOptions opt;
  opt.title = "quit probe";
  if (argc > 2) opt.engine.resourceDir = argv[2];
  return eng::sdl::runApp(opt, [slow](eng::Engine& en) {
    en.print("loading");
    if (slow) {
      constexpr int kSteps = 1200;
      int done = 0;
      for (; done < kSteps && !en.quitRequested(); ++done) SDL_Delay(50);
      en.print("loaded", done, "of", kSteps);
    }
    en.frames().add(
        [&en, first = true](double) mutable {
          if (first) en.print("running");
          first = false;
        },
        eng::Owner::none());
  });
}
