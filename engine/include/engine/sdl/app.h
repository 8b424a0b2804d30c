#pragma once
// The desktop application: a window showing the logical screen stretched to
// fill it, 30 engine steps a second, mouse and touch input, sound.

#include <functional>
#include <string>

#include "engine/engine.h"

namespace eng::sdl {

struct AppOptions {
  std::string title = "Whirly Shake";
  EngineConfig engine;
  int maxFrames = 0;  // > 0: quit after so many frames
};

// Opens the window, makes the engine (current while it runs), calls
// start(engine), then runs frames until the window is closed. Returns the
// process exit code: 0 after a clean close, 1 when no window could be made.
// With WS_FRAME_STATS=1 in the environment it prints "fps N" every second.
int runApp(const AppOptions& options, const std::function<void(Engine&)>& start);

// The folder holding the running executable, without a trailing slash.
std::string executableDir();

}  // namespace eng::sdl
