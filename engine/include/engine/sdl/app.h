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
  // Runs once the frames have stopped, while the engine still exists: what
  // start() made on the engine is let go here.
  std::function<void()> onStop;
};

// Opens the window, makes the engine on an SdlBackend with the standard
// fonts of the resource folder, calls start(engine), then runs frames until
// the window is closed or SIGINT or SIGTERM comes. A signal during start(),
// which sees it in engine.quitRequested(), ends the program before its
// first frame. Returns the process exit code: 0 after a clean end, 1 when
// no window could be made. With WS_FRAME_STATS=1 in the environment it
// prints "fps N" every second.
int runApp(const AppOptions& options, const std::function<void(Engine&)>& start);

// The folder holding the running executable, without a trailing slash.
std::string executableDir();

}  // namespace eng::sdl
