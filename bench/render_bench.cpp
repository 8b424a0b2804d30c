// Drawing the game's screens on SDL's offscreen video driver with the
// software renderer: the SDL backend's drawing beside a plain SDL program
// doing the same work (the "Plain" cases), so that each figure reads as a
// ratio. The plain program draws every visible object on every frame, each
// picture from one texture at its file's size, stretched and blended as it
// is drawn, and clears, draws and presents every frame; the backend copies
// pictures prepared at their pixel size, unblended where opaque, skips what
// is not drawn or lies outside the window, and the frame loop draws only
// frames that change the picture.
//
// Each screen runs at the window the game opens on a 1024 x 768 display
// (467 x 691) and at the logical screen's own size (768 x 1136). The
// counter image_MiB is the memory the pictures hold once the screen has
// been on view for five seconds, after the menu for the picker.
//
// Start-up: opening a window's renderer where OpenGL could only be
// emulated, and opening sound on a machine without a sound device.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "bot.h"
#include "engine/engine.h"
#include "engine/fonts.h"
#include "engine/console.h"
#include "engine/sdl/app.h"
#include "engine/sdl/audio.h"
#include "engine/sdl/backend.h"

namespace {

const char* const kResources = WS_RENDER_BENCH_RESOURCES;

// SDL as the render tests use it; the game's console lines are dropped.
class Sdl {
 public:
  Sdl() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    ok_ = SDL_Init(SDL_INIT_VIDEO) == 0 && TTF_Init() == 0;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  }
  ~Sdl() {
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
  }
  Sdl(const Sdl&) = delete;
  Sdl& operator=(const Sdl&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

// ------------------------------------------------------------ the drawers

// The game's way, as its frame loop draws: the engine's draw list, drawn
// by the backend unless it shows what is on screen.
class FastDrawer {
 public:
  FastDrawer(SDL_Renderer*, eng::sdl::SdlBackend& backend) : backend_(backend) {}
  void frame(eng::Engine& engine) {
    if (engine.draw())
      backend_.present();
    else
      backend_.releaseUnused();
  }
  size_t bytes() const { return backend_.imageBytes(); }

 private:
  eng::sdl::SdlBackend& backend_;
};

// A plain program: every visible object, every frame, blended; one texture
// per picture file, kept for the whole run. (The screens measured hold
// pictures and plain rectangles only.)
class PlainDrawer {
 public:
  PlainDrawer(SDL_Renderer* r, eng::sdl::SdlBackend&) : renderer_(r) {}
  ~PlainDrawer() {
    for (auto& [path, t] : textures_)
      if (t) SDL_DestroyTexture(t);
  }
  PlainDrawer(const PlainDrawer&) = delete;
  PlainDrawer& operator=(const PlainDrawer&) = delete;

  void frame(eng::Engine& engine) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const eng::DisplayObject& root = *engine.stage();
    draw(root, eng::Affine::scale(w / engine.width(), h / engine.height()) * root.worldTransform(),
         root.effectiveAlpha());
    SDL_RenderPresent(renderer_);
  }
  size_t bytes() const {
    size_t n = 0;
    for (auto& [path, t] : textures_) {
      int w = 0, h = 0;
      if (t && SDL_QueryTexture(t, nullptr, nullptr, &w, &h) == 0) n += static_cast<size_t>(w) * h * 4;
    }
    return n;
  }

 private:
  static Uint8 channel(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

  void quad(SDL_Texture* t, const eng::Affine& m, const eng::Bounds& b, const eng::Color& c, double alpha) {
    const SDL_Color col{channel(c.r), channel(c.g), channel(c.b), channel(c.a * alpha)};
    SDL_Vertex v[4];
    const double xs[4] = {b.xMin, b.xMax, b.xMax, b.xMin}, ys[4] = {b.yMin, b.yMin, b.yMax, b.yMax};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
      const eng::Point p = m.apply({xs[i], ys[i]});
      v[i] = {{static_cast<float>(p.x), static_cast<float>(p.y)}, col, {us[i], vs[i]}};
    }
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, t, v, 4, idx, 6);
  }

  SDL_Texture* texture(const std::string& path) {
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second;
    SDL_Texture* t = path.empty() ? nullptr : IMG_LoadTexture(renderer_, path.c_str());
    if (t) {
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    textures_[path] = t;
    return t;
  }

  void draw(const eng::DisplayObject& o, const eng::Affine& m, double alpha) {
    switch (o.kind()) {
      case eng::Kind::Group:
        for (const auto& c : static_cast<const eng::Group&>(o).children())
          if (c->isVisible && c->alpha > 0) draw(*c, m * c->localTransform(), alpha * c->alpha);
        break;
      case eng::Kind::Image:
        if (SDL_Texture* t = texture(static_cast<const eng::Image&>(o).resolvedPath))
          quad(t, m, o.localBox(), o.tint, alpha);
        break;
      case eng::Kind::Rect:
      case eng::Kind::RoundedRect:
        quad(nullptr, m, o.localBox(), o.tint, alpha);
        break;
      case eng::Kind::Text:
        break;
    }
  }

  SDL_Renderer* renderer_;
  std::map<std::string, SDL_Texture*> textures_;
};

// ----------------------------------------------------------- the screens

enum class Screen { Menu, Picker };

struct WindowSize {
  int w, h;
};
WindowSize windowFor(const benchmark::State& state) {
  return state.range(0) == 0 ? WindowSize{467, 691} : WindowSize{768, 1136};
}

// The game on the SDL backend in a window, brought to one of its screens
// and drawn there by a drawer, frame by frame on the engine's clock.
template <class Drawer>
class GameOnScreen {
 public:
  GameOnScreen(WindowSize size, Screen screen) {
    window_ = SDL_CreateWindow("render bench", 0, 0, size.w, size.h, 0);
    renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer_) return;
    eng::Resources files;
    files.setResourceDir(kResources);
    auto backend = std::make_unique<eng::sdl::SdlBackend>(renderer_, std::make_unique<eng::sdl::SilentAudio>(),
                                                          eng::standardFonts(files, eng::Console([](const std::string&) {})));
    backend_ = backend.get();
    eng::EngineConfig cfg;
    cfg.consoleSink = [](const std::string&) {};
    cfg.resourceDir = kResources;
    engine_ = std::make_unique<eng::Engine>(cfg, std::move(backend));
    backend_->setClock([e = engine_.get()] { return e->now(); });
    drawer_ = std::make_unique<Drawer>(renderer_, *backend_);
    game_ = game::startup(*engine_);
    run(10);
    if (screen == Screen::Picker) {
      game_->changeScene("scene_flavors");
      run(150);  // the cards have slid in, and the menu is three seconds gone
      strip_ = engine_->stage()->findByName("strip");
    } else {
      run(150);
    }
  }
  ~GameOnScreen() {
    game_.reset();
    drawer_.reset();
    engine_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
  }
  GameOnScreen(const GameOnScreen&) = delete;
  GameOnScreen& operator=(const GameOnScreen&) = delete;

  bool ok() const { return game_ != nullptr; }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) {
      engine_->step();
      drawer_->frame(*engine_);
    }
  }
  // A finger dragging the strip: one unit a frame, back and forth.
  void drag() {
    if (strip_) strip_->x += (frame_++ / 60) % 2 ? 1 : -1;
    run(1);
  }
  double mib() const { return static_cast<double>(drawer_->bytes()) / (1 << 20); }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  eng::sdl::SdlBackend* backend_ = nullptr;
  std::unique_ptr<eng::Engine> engine_;
  std::unique_ptr<Drawer> drawer_;
  std::shared_ptr<game::Game> game_;
  eng::ObjectPtr strip_;
  long frame_ = 0;
};

// Frames of a screen left to itself: the menu, whose title bobs, so that
// nearly every frame changes the picture, or the picker at rest, where
// nothing changes.
template <class Drawer, Screen kScreen>
void screenFrame(benchmark::State& state) {
  Sdl sdl;
  GameOnScreen<Drawer> g(windowFor(state), kScreen);
  if (!sdl.ok() || !g.ok()) return state.SkipWithError("no offscreen window");
  for (auto _ : state) g.run(1);
  state.counters["image_MiB"] = g.mib();
}

// The picker while a finger drags its strip: every frame changes.
template <class Drawer>
void pickerDrag(benchmark::State& state) {
  Sdl sdl;
  GameOnScreen<Drawer> g(windowFor(state), Screen::Picker);
  if (!sdl.ok() || !g.ok()) return state.SkipWithError("no offscreen window");
  for (auto _ : state) g.drag();
  state.counters["image_MiB"] = g.mib();
}


void BM_Render_Menu(benchmark::State& s) { screenFrame<FastDrawer, Screen::Menu>(s); }
void BM_Render_Menu_Plain(benchmark::State& s) { screenFrame<PlainDrawer, Screen::Menu>(s); }
void BM_Render_PickerDrag(benchmark::State& s) { pickerDrag<FastDrawer>(s); }
void BM_Render_PickerDrag_Plain(benchmark::State& s) { pickerDrag<PlainDrawer>(s); }
void BM_Render_PickerIdle(benchmark::State& s) { screenFrame<FastDrawer, Screen::Picker>(s); }
void BM_Render_PickerIdle_Plain(benchmark::State& s) { screenFrame<PlainDrawer, Screen::Picker>(s); }

void windows(benchmark::internal::Benchmark* b) {
  b->ArgName("window")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_Render_Menu)->Apply(windows);
BENCHMARK(BM_Render_Menu_Plain)->Apply(windows);
BENCHMARK(BM_Render_PickerDrag)->Apply(windows);
BENCHMARK(BM_Render_PickerDrag_Plain)->Apply(windows);
BENCHMARK(BM_Render_PickerIdle)->Apply(windows);
BENCHMARK(BM_Render_PickerIdle_Plain)->Apply(windows);

// ------------------------------------------------- moments of a milkshake

// The bot plays a rainbow milkshake with the game drawn by a drawer; at one
// moment the frames of what then moves are timed, kFrames of them, and the
// benchmark's time is the mean of one such frame (its steps and its
// drawing, presented). Once timed, the rest of the milkshake is not played
// out: the frames stop and the bot runs out of time on its own.
constexpr int kMomentFrames = 45;

struct Moment {
  const char* moment;  // as the bot names it
  // What the finger does while the frames are timed: called before each,
  // with a point to keep from one frame to the next.
  std::function<void(bot::Bot&, eng::Engine&, int frame, eng::Point& kept)> during;
  // Before the moment: called at "decorate: the drink full".
  std::function<void(bot::Bot&, eng::Engine&)> prepare;
};

template <class Drawer>
void atMoment(benchmark::State& state, const Moment& m) {
  Sdl sdl;
  const WindowSize size = windowFor(state);
  SDL_Window* win = SDL_CreateWindow("render bench", 0, 0, size.w, size.h, 0);
  SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!sdl.ok() || !ren) return state.SkipWithError("no offscreen window");
  double timedMs = -1;
  {
    eng::Resources files;
    files.setResourceDir(kResources);
    auto owner = std::make_unique<eng::sdl::SdlBackend>(ren, std::make_unique<eng::sdl::SilentAudio>(),
                                                        eng::standardFonts(files, eng::Console([](const std::string&) {})));
    eng::sdl::SdlBackend& backend = *owner;
    eng::EngineConfig cfg;
    cfg.consoleSink = [](const std::string&) {};
    cfg.resourceDir = kResources;
    eng::Engine engine(cfg, std::move(owner));
    backend.setClock([e = &engine] { return e->now(); });
    Drawer drawer(ren, backend);
    auto game = game::startup(engine);
    bool done = false;
    bot::Bot* player = nullptr;
    auto frame = [&] {
      if (done) return;
      engine.step();
      drawer.frame(engine);
    };
    auto moment = [&](const std::string& name) {
      if (done) return;
      if (m.prepare && name == "decorate: the drink full") m.prepare(*player, engine);
      if (name != m.moment) return;
      double total = 0;
      eng::Point kept;
      for (int i = 0; i < kMomentFrames; ++i) {
        if (m.during) m.during(*player, engine, i, kept);
        const auto t0 = std::chrono::steady_clock::now();
        engine.step();
        drawer.frame(engine);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      }
      timedMs = total / kMomentFrames;
      done = true;
    };
    bot::Bot bot(engine, {frame, moment, {}});
    player = &bot;
    for (auto _ : state) {
      if (timedMs < 0) bot.playMilkshake("rainbow");
      state.SetIterationTime(std::max(timedMs, 0.0) / 1000);
    }
    game.reset();
  }
  SDL_DestroyRenderer(ren);
  SDL_DestroyWindow(win);
  if (timedMs < 0) state.SkipWithError("the milkshake never came to that moment");
}

// The finger on the open toppings drawer, moving up five units a frame
// (the drawer scrolls with it), let go at the end.
void scrollDrawer(bot::Bot& b, eng::Engine&, int i, eng::Point&) {
  const eng::Point at{384, 900.0 - 5 * i};
  if (i == 0)
    b.press(at);
  else
    b.moveTo(at);
  if (i + 1 == kMomentFrames) b.release(at);
}

// Fifty toppings, one after the other, from the open drawer.
void placeFifty(bot::Bot& b, eng::Engine&) {
  for (int n = 0; n < 50; ++n) {
    auto button = b.find("toppings");
    if (!button) return;
    b.tap(bot::Bot::centre(button));
    b.wait(400);
    b.tap({120, 240});  // the drawer's first item
    b.wait(300);
  }
}

// The newest decoration, under a finger moving across, four units a frame.
void dragNewest(bot::Bot& b, eng::Engine& en, int i, eng::Point& start) {
  if (i == 0) {
    auto view = en.scenes().currentView();
    if (!view || view->children().empty()) return;
    start = bot::Bot::centre(view->children().back());
    b.press(start);
    return;
  }
  b.moveTo({start.x + 4 * ((i / 20) % 2 ? 20 - i % 20 : i % 20), start.y});
}

// The sugar dragged over the cup and let go: the timed frames pour it.
void pourSugar(bot::Bot& b, eng::Engine&, int i, eng::Point&) {
  if (i != 0) return;
  auto sugar = b.find("sugar");
  if (!sugar) return;
  const eng::Point from = bot::Bot::centre(sugar);
  b.drag(from, {from.x, 620}, 8, false);
  b.release({from.x, 620});
}

const Moment kPouring{"ingredient sugar arrived", pourSugar, nullptr};
const Moment kShaking{"mix: blending", nullptr, nullptr};
const Moment kDrawer{"drawer toppings open", scrollDrawer, nullptr};
const Moment kFiftyDragged{"decorate: decorated", dragNewest, placeFifty};

void BM_Moment_Pouring(benchmark::State& s) { atMoment<FastDrawer>(s, kPouring); }
void BM_Moment_Pouring_Plain(benchmark::State& s) { atMoment<PlainDrawer>(s, kPouring); }
void BM_Moment_CupShaking(benchmark::State& s) { atMoment<FastDrawer>(s, kShaking); }
void BM_Moment_CupShaking_Plain(benchmark::State& s) { atMoment<PlainDrawer>(s, kShaking); }
void BM_Moment_DrawerScrolled(benchmark::State& s) { atMoment<FastDrawer>(s, kDrawer); }
void BM_Moment_DrawerScrolled_Plain(benchmark::State& s) { atMoment<PlainDrawer>(s, kDrawer); }
void BM_Moment_FiftyOneDragged(benchmark::State& s) { atMoment<FastDrawer>(s, kFiftyDragged); }
void BM_Moment_FiftyOneDragged_Plain(benchmark::State& s) { atMoment<PlainDrawer>(s, kFiftyDragged); }

void moments(benchmark::internal::Benchmark* b) {
  b->ArgName("window")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1);
}
BENCHMARK(BM_Moment_Pouring)->Apply(moments);
BENCHMARK(BM_Moment_Pouring_Plain)->Apply(moments);
BENCHMARK(BM_Moment_CupShaking)->Apply(moments);
BENCHMARK(BM_Moment_CupShaking_Plain)->Apply(moments);
BENCHMARK(BM_Moment_DrawerScrolled)->Apply(moments);
BENCHMARK(BM_Moment_DrawerScrolled_Plain)->Apply(moments);
BENCHMARK(BM_Moment_FiftyOneDragged)->Apply(moments);
BENCHMARK(BM_Moment_FiftyOneDragged_Plain)->Apply(moments);

// --------------------------------------------------------- scene switches

// The bot plays a rainbow milkshake, menu to menu, on the SDL backend as
// the window's frame loop runs it: each frame's steps, its drawing and its
// present timed, and a picture of the next screen decoded ahead after it
// (untimed: the spare time of a frame). The counters are the slowest frame
// of each switch (the frame that switched and the two after it), in ms;
// the benchmark's time is the slowest of them.
void BM_Milkshake_SwitchFrames(benchmark::State& state) {
  Sdl sdl;
  const WindowSize size = windowFor(state);
  SDL_Window* win = SDL_CreateWindow("render bench", 0, 0, size.w, size.h, 0);
  SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!sdl.ok() || !ren) return state.SkipWithError("no offscreen window");
  std::map<std::string, double> slowest;
  bool played = false;
  {
    eng::Resources files;
    files.setResourceDir(kResources);
    auto owner = std::make_unique<eng::sdl::SdlBackend>(ren, std::make_unique<eng::sdl::SilentAudio>(),
                                                        eng::standardFonts(files, eng::Console([](const std::string&) {})));
    eng::sdl::SdlBackend& backend = *owner;
    eng::EngineConfig cfg;
    cfg.consoleSink = [](const std::string&) {};
    cfg.resourceDir = kResources;
    eng::Engine engine(cfg, std::move(owner));
    backend.setClock([e = &engine] { return e->now(); });
    FastDrawer drawer(ren, backend);
    auto game = game::startup(engine);
    std::string scene = engine.scenes().currentName(), into;
    int after = 0;
    auto frame = [&] {
      const auto t0 = std::chrono::steady_clock::now();
      engine.step();
      drawer.frame(engine);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      if (engine.scenes().currentName() != scene) {
        scene = engine.scenes().currentName();
        into = scene;
        after = 3;
      }
      if (after > 0) {
        --after;
        double& worst = slowest["to " + into];
        worst = std::max(worst, ms);
      }
      // The frame loop's spare time: idle slices while more than 15 ms of
      // the 33 ms frame is left.
      engine.idle().run([&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() <
               engine.frameMs() - 15;
      });
    };
    // Input can switch the screen between frames: that frame counts too.
    auto input = [&] {
      if (engine.scenes().currentName() != scene) {
        scene = engine.scenes().currentName();
        into = scene;
        after = 3;
      }
    };
    bot::Bot bot(engine, {frame, {}, input});
    for (auto _ : state) {
      if (!played) {
        played = bot.playMilkshake("rainbow");
        bot.wait(200);  // the menu's first frames
      }
      double worst = 0;
      for (auto& [name, ms] : slowest) worst = std::max(worst, ms);
      state.SetIterationTime(worst / 1000);
    }
    game.reset();
  }
  SDL_DestroyRenderer(ren);
  SDL_DestroyWindow(win);
  if (!played) return state.SkipWithError("the milkshake did not come back to the menu");
  for (auto& [name, ms] : slowest) state.counters[name] = ms;
}
BENCHMARK(BM_Milkshake_SwitchFrames)->Apply(moments);

// A full-screen opaque picture under a full-screen touch catcher at
// opacity 0.01 that is not drawn: the menu's and the picker's backdrop,
// redrawn every frame (the still-screen rule is not asked).
template <bool Fast>
void backdrop(benchmark::State& state) {
  Sdl sdl;
  const WindowSize size = windowFor(state);
  SDL_Window* win = SDL_CreateWindow("render bench", 0, 0, size.w, size.h, 0);
  SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!sdl.ok() || !ren) return state.SkipWithError("no offscreen window");
  {
    eng::Resources files;
    files.setResourceDir(kResources);
    auto owner = std::make_unique<eng::sdl::SdlBackend>(ren, std::make_unique<eng::sdl::SilentAudio>(),
                                                        eng::FontTable());
    eng::sdl::SdlBackend& backend = *owner;
    eng::EngineConfig cfg;
    cfg.consoleSink = [](const std::string&) {};
    cfg.resourceDir = kResources;
    eng::Engine engine(cfg, std::move(owner));
    auto bg = engine.newImageRect(engine.sceneLayer(), "assets/images/background/bg.png", 768, 1136);
    bg->x = 384;
    bg->y = 568;
    auto catcher = eng::newRect(engine.sceneLayer(), 384, 568, 768, 1136);
    catcher->alpha = 0.01;
    catcher->drawn = false;
    PlainDrawer plainDrawer(ren, backend);
    for (auto _ : state) {
      if constexpr (Fast) {
        backend.draw(engine.drawList());
        SDL_RenderPresent(ren);
      } else {
        plainDrawer.frame(engine);
      }
    }
  }
  SDL_DestroyRenderer(ren);
  SDL_DestroyWindow(win);
}
void BM_Render_Backdrop(benchmark::State& s) { backdrop<true>(s); }
void BM_Render_Backdrop_Plain(benchmark::State& s) { backdrop<false>(s); }
BENCHMARK(BM_Render_Backdrop)->Apply(windows);
BENCHMARK(BM_Render_Backdrop_Plain)->Apply(windows);

// ---------------------------------------------------------------- start-up

// A window and its renderer. The plain program asks SDL for its first
// choice (OpenGL, emulated on the processor here), finds it emulated and
// takes the software renderer; the game knows beforehand.
bool emulatedGL(SDL_Renderer* r) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(r, &info) == 0 && std::strncmp(info.name, "opengl", 6) == 0;
}

template <bool Fast>
void openRenderer(benchmark::State& state) {
  unsetenv("SDL_RENDER_DRIVER");
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return state.SkipWithError("no offscreen video");
  for (auto _ : state) {
    SDL_Window* win = SDL_CreateWindow("render bench", 0, 0, 467, 691, 0);
    SDL_Renderer* r = nullptr;
    if constexpr (Fast) {
      r = eng::sdl::createRenderer(win);
    } else {
      r = SDL_CreateRenderer(win, -1, 0);
      if (r && emulatedGL(r)) {
        SDL_DestroyRenderer(r);
        r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
      }
    }
    benchmark::DoNotOptimize(r);
    if (r) SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
  }
  SDL_Quit();
}
void BM_Startup_Renderer(benchmark::State& s) { openRenderer<true>(s); }
void BM_Startup_Renderer_Plain(benchmark::State& s) { openRenderer<false>(s); }
BENCHMARK(BM_Startup_Renderer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Startup_Renderer_Plain)->Unit(benchmark::kMillisecond);

// Sound on a machine without a sound card (SDL's ALSA driver up, no device
// to open). The plain program shuts the audio subsystem down again at once
// and waits for its device watcher; the game leaves that to the end of the
// run, which is not timed here. ALSA's own complaints are kept off the
// console meanwhile.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(2)) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 2);
      close(null);
    }
  }
  ~QuietStderr() {
    if (saved_ >= 0) {
      dup2(saved_, 2);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

template <bool Fast>
void openSilentAudio(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  if (SDL_Init(SDL_INIT_EVENTS) != 0) return state.SkipWithError("no SDL");
  const eng::Console quietConsole([](const std::string&) {});
  bool silent = true;
  {
    const QuietStderr quiet;
    for (auto _ : state) {
      if constexpr (Fast) {
        std::unique_ptr<eng::Audio> audio = eng::sdl::openAudio(quietConsole);
        silent = silent && dynamic_cast<eng::sdl::SilentAudio*>(audio.get()) != nullptr;
        state.PauseTiming();
        audio.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        state.ResumeTiming();
      } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) {
          silent = false;
          Mix_CloseAudio();
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
      }
    }
  }
  SDL_Quit();
  unsetenv("SDL_AUDIODRIVER");
  if (!silent) state.SkipWithError("this machine has a sound device: nothing to compare");
}
void BM_Startup_SilentAudio(benchmark::State& s) { openSilentAudio<true>(s); }
void BM_Startup_SilentAudio_Plain(benchmark::State& s) { openSilentAudio<false>(s); }
BENCHMARK(BM_Startup_SilentAudio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Startup_SilentAudio_Plain)->Unit(benchmark::kMillisecond);

}  // namespace
