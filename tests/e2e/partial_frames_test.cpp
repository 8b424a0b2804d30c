// Frames drawn only where they changed against the same frames drawn whole:
// the bot plays whole milkshakes (the picker's strip dragged and two
// drawers scrolled on the way) on two SDL backends at once, each on SDL's
// software renderer drawing into a surface of its own, one drawing in part
// and one always whole, and after every frame drawn the two pictures must
// be the same, pixel for pixel.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <ostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "bot.h"
#include "engine/engine.h"
#include "engine/fonts.h"
#include "engine/sdl/audio.h"
#include "engine/sdl/backend.h"

namespace {

// A software renderer on a hidden window of w x h pixels of SDL's
// offscreen driver, whose surface has no alpha, as an X window's has not:
// the backend keeps its opaque pixels in the window's own format, as on a
// real display.
struct Canvas {
  Canvas(int w, int h) {
    window = SDL_CreateWindow("partial frames", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer) surface = SDL_GetWindowSurface(window);
    if (surface && SDL_ISPIXELFORMAT_ALPHA(surface->format->format)) surface = nullptr;
  }
  ~Canvas() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;  // the window's
  SDL_Renderer* renderer = nullptr;
};

// Hands each frame to both backends and compares what they drew.
class Twin : public eng::Backend {
 public:
  Twin(int w, int h, const eng::FontTable& fonts)
      : w_(w), h_(h), partialCanvas_(w, h), wholeCanvas_(w, h),
        partial_(partialCanvas_.renderer, std::make_unique<eng::sdl::SilentAudio>(), fonts),
        whole_(wholeCanvas_.renderer, std::make_unique<eng::sdl::SilentAudio>(), fonts) {
    whole_.setPlainDrawing(true);
  }
  bool ready() const { return partialCanvas_.surface && wholeCanvas_.surface; }

  eng::Size measureText(const std::string& text, const std::string& font, double size, double boxWidth) override {
    return partial_.measureText(text, font, size, boxWidth);
  }
  void draw(const eng::DrawList& frame) override {
    partial_.draw(frame, w_, h_);
    whole_.draw(frame, w_, h_);
    SDL_RenderFlush(partialCanvas_.renderer);
    SDL_RenderFlush(wholeCanvas_.renderer);
    ++frames_;
    if (!partial_.lastDrawnWhole()) ++partialFrames_;
    compare();
  }
  eng::Audio& audio() override { return audio_; }
  bool openURL(const std::string&) override { return false; }
  void preload(const std::vector<Ahead>& pictures) override {
    partial_.preload(pictures);
    whole_.preload(pictures);
  }
  void setTextLanguage(const std::string& language) override {
    partial_.setTextLanguage(language);
    whole_.setTextLanguage(language);
  }

  std::string moment;  // where the bot is, for the report
  std::vector<std::string> faults;
  int frames() const { return frames_; }
  // Frames that changed in a few places and were drawn there alone.
  int partialFrames() const { return partialFrames_; }

 private:
  void compare() {
    const SDL_Surface* a = partialCanvas_.surface;
    const SDL_Surface* b = wholeCanvas_.surface;
    int differing = 0, fx = -1, fy = -1;
    Uint32 pa = 0, pb = 0;
    for (int y = 0; y < h_; ++y) {
      const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
      const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
      if (std::memcmp(ra, rb, static_cast<size_t>(w_) * 4) == 0) continue;
      for (int x = 0; x < w_; ++x)
        if ((ra[x] ^ rb[x]) & 0xFFFFFF) {
          if (differing++ == 0) {
            fx = x;
            fy = y;
            pa = ra[x];
            pb = rb[x];
          }
        }
    }
    if (differing == 0 || faults.size() >= 5) return;
    std::ostringstream s;
    s << "frame " << frames_ << " (" << moment << "): " << differing << " pixels differ, the first at " << fx << ","
      << fy << ": " << std::hex << pa << " drawn in part, " << pb << " drawn whole";
    faults.push_back(s.str());
  }

  int w_, h_;
  Canvas partialCanvas_, wholeCanvas_;
  eng::sdl::SdlBackend partial_, whole_;
  eng::sdl::SilentAudio audio_;
  int frames_ = 0, partialFrames_ = 0;
};

struct Play {
  std::string flavor;
  int w, h;  // the window's pixels
};

void PrintTo(const Play& p, std::ostream* os) { *os << p.flavor << " at " << p.w << " x " << p.h; }

std::string playName(const ::testing::TestParamInfo<Play>& info) {
  return info.param.flavor + "_" + std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

// What a finger does at a moment of the milkshake on top of the bot's own
// play, for what moves under it to be drawn in part too: each leaves the
// screen as it found it, so that the bot plays on.
struct Gesture {
  const char* moment;  // as the bot names it
  const char* what;
  std::function<void(bot::Bot&)> play;
};

// A finger on an open drawer, up by `step` units a frame (uneven, so that
// the grid lands between pixels) for `frames` frames, then down past the
// top, and off.
void scrollDrawer(bot::Bot& b, double step, int frames) {
  eng::Point at{384, 1000};
  b.press(at);
  for (int i = 0; i < frames; ++i) {
    b.wait(1);
    at.y -= step;
    b.moveTo(at);
  }
  for (int i = 0; i < frames + 4; ++i) {
    b.wait(1);
    at.y += step + 1;
    b.moveTo(at);
  }
  b.wait(1);
  b.release(at);
  b.wait(1);
}

// The picker's strip dragged left and right along the empty lower part,
// by uneven steps, back where it was.
void dragStrip(bot::Bot& b) {
  b.drag({600, 900}, {351.7, 900}, 13, false);
  b.drag({351.7, 900}, {523.9, 900}, 7, false);
  b.drag({523.9, 900}, {600, 900}, 5);
  b.wait(3);
}

const Gesture kGestures[] = {
    {"picker", "the strip dragged", dragStrip},
    {"drawer toppings open", "the drawer scrolled", [](bot::Bot& b) { scrollDrawer(b, 7.3, 30); }},
    {"drawer extras open", "the drawer scrolled far", [](bot::Bot& b) { scrollDrawer(b, 23.9, 40); }},
};

class PartialFramesTest : public ::testing::TestWithParam<Play> {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(TTF_Init(), 0);
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  }
  static void TearDownTestSuite() {
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
  }
};

TEST_P(PartialFramesTest, DrawnInPartTheyAreTheFramesDrawnWhole) {
  const Play& play = GetParam();
  eng::EngineConfig cfg;
  cfg.resourceDir = WS_RESOURCE_DIR;
  cfg.consoleSink = [](const std::string&) {};
  eng::Resources files;
  files.setResourceDir(cfg.resourceDir);
  auto owner = std::make_unique<Twin>(play.w, play.h, eng::standardFonts(files));
  Twin& twin = *owner;
  ASSERT_TRUE(twin.ready()) << SDL_GetError();
  eng::Engine engine(cfg, std::move(owner));
  engine.random().seed(11);
  auto game = game::startup(engine, game::StartOptions{});
  bot::Bot* bot = nullptr;
  bot::Bot player(engine, {[&] {
                             engine.step();
                             engine.draw();
                           },
                           [&](const std::string& moment) {
                             twin.moment = moment;
                             for (const Gesture& g : kGestures)
                               if (moment == g.moment) {
                                 twin.moment = moment + ", " + g.what;
                                 g.play(*bot);
                               }
                           },
                           {}});
  bot = &player;
  const bool played = player.playMilkshake(play.flavor);
  game.reset();
  EXPECT_TRUE(played) << player.failure();
  for (const std::string& f : twin.faults) ADD_FAILURE() << f;
  // Most frames of a milkshake change a small part of the screen.
  EXPECT_GT(twin.partialFrames(), twin.frames() / 3) << twin.partialFrames() << " of " << twin.frames();
  std::printf("%d frames drawn, %d of them in part\n", twin.frames(), twin.partialFrames());
}

// The window the game opens on a 1024 x 768 display, and one wider than
// the screen's shape (margins at the sides).
INSTANTIATE_TEST_SUITE_P(Playthroughs, PartialFramesTest,
                         ::testing::Values(Play{"rainbow", 467, 691}, Play{"cookiedough", 640, 691}), playName);

}  // namespace
