#include "engine/sdl/app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "engine/fonts.h"
#include "engine/console.h"
#include "engine/screen.h"
#include "engine/sdl/audio.h"
#include "engine/sdl/backend.h"
#include "engine/sdl/frame_clock.h"
#include "engine/sdl/input.h"
#include "engine/sdl/quit_signals.h"
#include "pictures.h"
#include "window_system.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define WS_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WS_LEAK_CHECKER 1
#endif
#endif
#ifdef WS_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace eng::sdl {

namespace {

// An idle job's slice runs only when at least this much of the frame is
// left (a large picture decoded ahead takes a few ms).
constexpr double kAheadSpareMs = 15;

// While one lives, the leak checker of a sanitizer build takes no note of
// what is allocated. For the OpenGL driver: Mesa's software one keeps an
// allocation made once, in a library it unloads when the display closes,
// after which the checker can no longer tell whose it was.
struct ForeignAllocations {
#ifdef WS_LEAK_CHECKER
  ForeignAllocations() { __lsan_disable(); }
  ~ForeignAllocations() { __lsan_enable(); }
#else
  ForeignAllocations() {}
#endif
  ForeignAllocations(const ForeignAllocations&) = delete;
  ForeignAllocations& operator=(const ForeignAllocations&) = delete;
};

double nowMs() {
  static const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / freq;
}

// A portrait window of the logical screen's shape, at most 90 % of the
// usable height (and width) of the display.
void windowSize(double logicalW, double logicalH, int& w, int& h) {
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
    usable.w = static_cast<int>(logicalW);
    usable.h = static_cast<int>(logicalH);
  }
  double hh = 0.9 * usable.h;
  double ww = hh * logicalW / logicalH;
  if (ww > 0.9 * usable.w) {
    ww = 0.9 * usable.w;
    hh = ww * logicalH / logicalW;
  }
  w = std::max(1, static_cast<int>(std::lround(ww)));
  h = std::max(1, static_cast<int>(std::lround(hh)));
}

#ifndef __EMSCRIPTEN__
// Whether the renderer is OpenGL drawn by the processor (Mesa's llvmpipe
// and the like, as on a machine without a graphics card).
bool softwareGL(SDL_Renderer* r) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  if (!name) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (std::strstr(name, soft)) return true;
  return false;
}
#endif

bool envFlag(const char* name) {
  const char* v = std::getenv(name);
  return v && std::strcmp(v, "1") == 0;
}

// Going to the background and coming back: a phone's application events,
// and on the desktop the window being minimized and restored.
const char* lifecycleType(const SDL_Event& e) {
  switch (e.type) {
    case SDL_APP_WILLENTERBACKGROUND: return "applicationSuspend";
    case SDL_APP_DIDENTERFOREGROUND: return "applicationResume";
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) return "applicationSuspend";
      if (e.window.event == SDL_WINDOWEVENT_RESTORED) return "applicationResume";
      return nullptr;
    default: return nullptr;
  }
}

#ifndef __EMSCRIPTEN__
// SDL's software renderer draws into the window's own surface; SDL would
// otherwise put an OpenGL texture behind that surface, which on a machine
// without a graphics card costs half as much again each frame.
void plainWindowSurface() { SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); }
#endif

// Nothing is typed into the game, so the X input method needs no table of
// compose sequences; reading the system's (thousands of lines, parsed when
// SDL opens the input method) is a good part of SDL_Init. One the user
// names in XCOMPOSEFILE is left alone.
void skipComposeTable() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  setenv("XCOMPOSEFILE", "/dev/null", 0);
#endif
}

// The first screen's pictures that are in the resource folder, being
// decoded.
std::unique_ptr<EarlyPictures> firstPictures(const AppOptions& options) {
  if (options.firstPictures.empty()) return nullptr;
  Resources files;
  files.setResourceDir(options.engine.resourceDir);
  std::vector<Backend::Ahead> found;
  for (const std::string& path : options.firstPictures)
    if (auto full = files.pathFor(path)) found.push_back({path, *full});
  return std::make_unique<EarlyPictures>(std::move(found));
}

// Window events after which the picture on screen must be drawn again
// whether or not the scene changed.
bool needsRedraw(const SDL_Event& e) {
  if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) return true;
  if (e.type != SDL_WINDOWEVENT) return false;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: return true;
    default: return false;
  }
}

bool truthy(const char* v) {
  if (!v) return false;
  for (const char* yes : {"1", "true", "yes", "y"})
    if (SDL_strcasecmp(v, yes) == 0) return true;
  return false;
}

}  // namespace

RendererPlan planRenderer(const char* namedDriver, const char* libglAlwaysSoftware, bool graphicsDevice) {
  if (namedDriver && *namedDriver) return RendererPlan::Named;
  if (truthy(libglAlwaysSoftware) || !graphicsDevice) return RendererPlan::Software;
  return RendererPlan::ProbeAccelerated;
}

bool hasGraphicsDevice(const std::string& dir) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
  }
  return false;
}

SDL_Renderer* createRenderer(SDL_Window* win) {
#ifdef __EMSCRIPTEN__
  // In a browser: WebGL, which the page has made sure of; the browser
  // paces the frames. The page's SDL has no software renderer to fall
  // back on (web/libs.sh).
  return SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED);
#else
  // Vsync where the driver has it; the engine's step stays on its own clock.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
  const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const RendererPlan plan = planRenderer(named, std::getenv("LIBGL_ALWAYS_SOFTWARE"), hasGraphicsDevice("/dev/dri"));
  SDL_Renderer* r = nullptr;
  if (plan != RendererPlan::Software) {
    if (named && SDL_strcasecmp(named, "software") == 0) plainWindowSurface();
    const ForeignAllocations driver;
    r = SDL_CreateRenderer(win, -1, 0);
    // OpenGL emulated on the processor costs several times what SDL's own
    // software renderer does for the same picture; use that one instead,
    // unless a renderer was asked for by name.
    if (r && plan == RendererPlan::ProbeAccelerated && softwareGL(r)) {
      SDL_DestroyRenderer(r);
      r = nullptr;
    }
  }
  if (!r) {
    plainWindowSurface();
    r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
  }
  return r;
#endif
}

std::string executableDir() {
  std::string dir;
  if (char* base = SDL_GetBasePath()) {
    dir = base;
    SDL_free(base);
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir.empty() ? std::string(".") : dir;
}

namespace {

// The engine on its backend, the input and the frame clock: everything the
// frames use, from start() to the end.
class Session {
 public:
  Session(const AppOptions& options, SDL_Window* win, SDL_Renderer* ren, const std::function<void(Engine&)>& start,
          std::unique_ptr<EarlyPictures> early)
      : options_(options), win_(win) {
    files_.setResourceDir(options.engine.resourceDir);
    const Console console(options.engine.consoleSink);
    // The sound is opened, and its sounds decoded, once the first frame
    // is on screen.
    auto audio = std::make_unique<LaterAudio>(console);
    sound_ = audio.get();
    auto backendOwner = std::make_unique<SdlBackend>(ren, std::move(audio), standardFonts(files_, console));
    backend_ = backendOwner.get();
    backend_->expectPictures(std::move(early));
    backend_->setMarginColor(options.margin);
    backend_->setWindow(win);
    if (options.fullscreen) backend_->setFullscreen(true);
    engine_ = std::make_unique<Engine>(options.engine, std::move(backendOwner));
    start(*engine_);
    if (!backend_->quitRequested()) engine_->bus().dispatchEvent(Event("system", SystemEvent{"applicationStart"}));
    clock_.emplace(engine_->frameMs(), nowMs());
    statsStart_ = nowMs();
  }

  // One pass: the events that came, the engine steps that are due and,
  // when the picture changed, a frame drawn. False once the game is to
  // end. A signal or a closed window ends the program within a frame.
  bool pass() {
    Engine& engine = *engine_;
    FrameClock& clock = *clock_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    if (backend_->quitSeen()) return false;
#ifdef __EMSCRIPTEN__
    // The browser shows a frame once the pass that drew it has returned:
    // the sound opens at the pass after the first frame's, so as not to
    // hold that frame back.
    if (shownOnce_ && !sound_->opened()) openSound();
#endif

    int steps = clock.due(nowMs());
#ifndef __EMSCRIPTEN__
    if (steps == 0) {
      // Sleep until the next frame is due or an event comes. An event is
      // handled at once, and the rest of a burst at the next pass; a wait
      // that ended on the clock read the window system's queue as it
      // waited, so the frame due follows without reading it again.
      const double wait = clock.nextDue() - nowMs();
      const int ms = std::max(0, static_cast<int>(std::ceil(wait)));
      if (ms > 0 && SDL_WaitEventTimeout(&e, ms)) {
        handle(e);
        return true;
      }
      if (backend_->quitSeen()) return false;
      steps = clock.due(nowMs());
    }
#endif
    // (The browser calls again at its next frame by itself.)
    if (steps == 0) return true;

    const double frameStart = stats_ ? nowMs() : 0;
    followWindowSize();
    for (int i = 0; i < steps && running_; ++i) {
      engine.step();
      if (options_.maxFrames > 0 && engine.frameCount() >= options_.maxFrames) running_ = false;
    }

    // A frame that would show what the window shows is not drawn.
    if (engine.draw()) {
      backend_->present();
#ifndef __EMSCRIPTEN__
      if (!shownOnce_) openSound();
#endif
      shownOnce_ = true;
      if (!backend_->lastDrewNothing()) ++statsDrawn_;
    } else {
      backend_->releaseUnused();
    }
    // Spare time before the next frame builds ahead (the next screen's
    // pictures), so that the switch to it stays within a frame.
    engine.idle().run([&] { return clock.nextDue() - nowMs() > kAheadSpareMs; });

    if (stats_) {
      ++statsFrames_;
      const double t = nowMs();
      statsSlowest_ = std::max(statsSlowest_, t - frameStart);
      statsWork_ += t - frameStart;
      if (t - statsStart_ >= 1000) {
        engine_->print("fps", statsFrames_);
        engine_->print("drawn", statsDrawn_);
        engine_->print("slowest frame", std::lround(statsSlowest_), "ms");
        engine_->print("mean frame", std::lround(statsWork_ * 1000 / std::max(1, statsFrames_)), "us");
        statsFrames_ = statsDrawn_ = 0;
        statsSlowest_ = statsWork_ = 0;
        statsStart_ += 1000 * std::floor((t - statsStart_) / 1000);
      }
    }
    return running_;
  }

 private:
  // What is drawn, and where the pointer lands, follow the window's real
  // size: SDL's, or the window system's where that is smaller (a full
  // screen asked for and not given). The window system is asked (a round
  // trip to the X server) when SDL's size changed or a window event came.
  void followWindowSize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(win_, &w, &h);
    if (w != sdlW_ || h != sdlH_) askWindowSystem_ = true;
    sdlW_ = w;
    sdlH_ = h;
    if (askWindowSystem_) real_ = windowSystem_.of(win_);
    askWindowSystem_ = false;
    std::optional<std::pair<int, int>> shown;
    if (const auto& real = real_; real && (real->first < w || real->second < h)) {
      w = std::min(w, real->first);
      h = std::min(h, real->second);
      shown = std::pair<int, int>{w, h};
    }
    if (shown != shown_) {
      shown_ = shown;
      backend_->setShownSize(shown);
      engine_->redraw();
    }
    windowW_ = w;
    windowH_ = h;
  }

  void openSound() {
    sound_->open();
    mixer_ = dynamic_cast<MixerAudio*>(sound_->opened());
    if (mixer_ && envFlag("WS_TAP_STATS")) mixer_->measureTapToSound();
  }

  void handle(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
      // While a grown-up has the game stay in full screen, a request to
      // close the window (Alt+F4 and other keys of the system's) is
      // refused; a signal still ends the game.
      if (backend_->fullscreenLocked()) {
        engine_->print("the window stays: the game is to stay in full screen");
        return;
      }
      backend_->requestQuit();
      return;
    }
    if (needsRedraw(e)) engine_->redraw();
    if (e.type == SDL_WINDOWEVENT) askWindowSystem_ = true;
    // The application's life cycle reaches the game as "system" events.
    if (const char* type = lifecycleType(e)) {
      engine_->bus().dispatchEvent(Event("system", SystemEvent{type}));
    }
    if (isKeyboardEvent(e)) {
      // F11 turns full screen on and off, unless a grown-up locked it.
      if (keyAction(e) == KeyAction::ToggleFullscreen && !backend_->fullscreenLocked())
        backend_->setFullscreen(!backend_->fullscreen());
      return;
    }
    if (mixer_ && (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_FINGERDOWN ||
                      e.type == SDL_FINGERUP))
      mixer_->notePointer(e.common.timestamp);
    if (windowW_ <= 0) followWindowSize();
    input_.setWindowSize(windowW_, windowH_);
    // A touch is handled when it comes, at the clock of the step shown,
    // so that the sound it makes starts at once; what it moves is drawn
    // with the next step, which stays on its schedule.
    for (const PointerInput& in : input_.translate(e)) engine_->inputNow(in);
  }

  AppOptions options_;
  SDL_Window* win_;
  Resources files_;
  SdlBackend* backend_ = nullptr;  // owned by the engine
  LaterAudio* sound_ = nullptr;  // the backend's
  MixerAudio* mixer_ = nullptr;  // what sound_ opened, where there is a sound device
  std::unique_ptr<Engine> engine_;
  InputMapper input_{kLogicalWidth, kLogicalHeight};
  WindowSystemSize windowSystem_;
  std::optional<std::pair<int, int>> shown_;
  int windowW_ = 0, windowH_ = 0;  // as followWindowSize found it
  int sdlW_ = -1, sdlH_ = -1;      // SDL's size of the window when the window system was asked
  std::optional<std::pair<int, int>> real_;  // the window system's answer then
  bool askWindowSystem_ = true;
  std::optional<FrameClock> clock_;
  const bool stats_ = envFlag("WS_FRAME_STATS");
  double statsStart_ = 0;
  int statsFrames_ = 0, statsDrawn_ = 0;
  double statsSlowest_ = 0;  // ms of the longest frame's work this second
  double statsWork_ = 0;     // ms of all the frames' work this second
  bool running_ = true;
  bool shownOnce_ = false;  // a frame has been put on screen
};

}  // namespace

int runApp(const AppOptions& options, const std::function<void(Engine&)>& start) {
  // A terminate signal is a request to end, honoured between start-up's
  // loading steps and at the next frame; SDL's own handlers would only
  // queue an event that nobody reads while the game loads.
  QuitSignals signals;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // With the keyboard held in full screen, SDL would still let Alt+Tab
  // shrink the window away; F11 is the way back to the desktop.
  SDL_SetHint(SDL_HINT_ALLOW_ALT_TAB_WHILE_GRABBED, "0");
  const Console console(options.engine.consoleSink);
  // The first screen's pictures are decoded while SDL opens the window.
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  std::unique_ptr<EarlyPictures> early = firstPictures(options);
  skipComposeTable();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    console.print("cannot open a window:", SDL_GetError());
    early.reset();
    IMG_Quit();
    return 1;
  }
  if (TTF_Init() != 0) console.print("cannot start the text renderer:", TTF_GetError());

  int w = 0, h = 0;
  windowSize(kLogicalWidth, kLogicalHeight, w, h);
  Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
  // A window for WebGL (OpenGL ES 2) from the start: SDL's renderer would
  // otherwise make the window again for it, sizing the canvas twice more.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  windowFlags |= SDL_WINDOW_OPENGL;
#endif
  SDL_Window* win =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, windowFlags);
  SDL_Renderer* ren = win ? createRenderer(win) : nullptr;
  if (!ren) {
#ifdef __EMSCRIPTEN__
    const char* what = win ? "cannot draw in this browser: WebGL did not start:" : "cannot open a window:";
#else
    const char* what = "cannot open a window:";
#endif
    console.print(what, SDL_GetError());
    if (win) SDL_DestroyWindow(win);
    early.reset();
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
    return 1;
  }
  // Nothing is typed: no input method opens its window over the game.
  SDL_StopTextInput();

#ifdef __EMSCRIPTEN__
  // The browser owns the loop: it calls a pass at each of its frames, and
  // this call does not return. What the loop uses lives on the heap, as
  // the browser unwinds this function's frame; the page closing ends it.
  auto* session = new Session(options, win, ren, start, std::move(early));
  emscripten_set_main_loop_arg([](void* p) { static_cast<Session*>(p)->pass(); }, session, 0, 1);
#else
  {
    Session session(options, win, ren, start, std::move(early));
    while (session.pass()) {
    }
    if (options.onStop) options.onStop();
    // The engine, then the backend with its textures and sounds, end here,
    // while the renderer and the mixer still exist.
  }
#endif

  SDL_DestroyRenderer(ren);
  SDL_DestroyWindow(win);
  IMG_Quit();
  TTF_Quit();
  SDL_Quit();
  // Ended by a signal: after the clean shutdown, the code a launcher expects
  // of a program ended by that signal.
  return QuitSignals::raised() ? 128 + QuitSignals::which() : 0;
}

}  // namespace eng::sdl
