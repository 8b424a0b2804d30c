#pragma once
// The desktop application: a window showing the logical screen stretched to
// fill it, 30 engine steps a second, mouse and touch input, sound.

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"

struct SDL_Renderer;
struct SDL_Window;

namespace eng::sdl {

struct AppOptions {
  std::string title = "Whirly Shake";
  EngineConfig engine;
  int maxFrames = 0;  // > 0: quit after so many frames
  bool fullscreen = false;  // start in full screen (F11 turns it off and on)
  // The colour beside the logical screen where the window is of another
  // shape (the screen keeps its own).
  Color margin{0, 0, 0, 1};
  // The pictures the first frame shows (relative to the resource folder),
  // decoded on threads of their own while the window opens; where they
  // are not all named, the first frame decodes the rest itself.
  std::vector<std::string> firstPictures;
  // Runs once the frames have stopped, while the engine still exists: what
  // start() made on the engine is let go here.
  std::function<void()> onStop;
};

// Opens the window, makes the engine on an SdlBackend with the standard
// fonts of the resource folder, calls start(engine), then runs frames until
// the window is closed or SIGINT, SIGTERM or SIGHUP comes. A signal during start(),
// which sees it in engine.quitRequested(), ends the program before its
// first frame. A frame that would show what the window already shows is
// not drawn. Keys do nothing but what keyAction (input.h) says. Returns
// the process exit code: 0 after a clean end, 1 when
// no window could be made, 128 + the signal's number after a clean end
// that a signal asked for. With WS_FRAME_STATS=1 in the environment it
// prints "fps N" (frames run), "drawn N" (frames drawn), "slowest frame
// N ms" (the longest frame's steps and drawing) and "mean frame N us" (the
// same, on average) every second; with WS_TAP_STATS=1, "tap to sound N
// ms" for each sound a press or release made (MixerAudio::
// measureTapToSound). In a browser the page hands the loop to
// the browser, which calls a pass at each of its frames; runApp then does
// not return.
int runApp(const AppOptions& options, const std::function<void(Engine&)>& start);

// How the window's renderer is chosen. A renderer named in SDL_RENDER_DRIVER
// is asked for. Otherwise, where OpenGL can only be emulated on the
// processor (LIBGL_ALWAYS_SOFTWARE is set, or the machine has no graphics
// device), SDL's software renderer is taken at once; elsewhere SDL's first
// choice is tried and dropped for the software renderer if it turns out
// to be OpenGL drawn by the processor.
enum class RendererPlan { Named, ProbeAccelerated, Software };
RendererPlan planRenderer(const char* namedDriver, const char* libglAlwaysSoftware, bool graphicsDevice);
// Whether dir (the kernel's /dev/dri) holds a render or card node.
bool hasGraphicsDevice(const std::string& dir);
// The renderer for a window, chosen so (null when none can be made).
SDL_Renderer* createRenderer(SDL_Window* win);

// The folder holding the running executable, without a trailing slash.
std::string executableDir();

}  // namespace eng::sdl
