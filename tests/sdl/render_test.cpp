// The display tree drawn by the SDL backend on SDL's offscreen video driver
// with the software renderer, read back pixel by pixel.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/fonts.h"
#include "engine/console.h"
#include "engine/screen.h"
#include "engine/sdl/audio.h"
#include "engine/sdl/backend.h"
#include "engine/sdl/early_pictures.h"
#include "test_files.h"

namespace {

using eng::Color;
using sdltest::Band;

struct Rgb {
  int r, g, b;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};
constexpr Rgb kGrey{128, 128, 128};

// A window of some pixel size showing the logical screen, an engine on the
// SDL backend, and a resource folder of pictures made for the test.
class RenderBase : public ::testing::Test {
 protected:
  virtual std::pair<int, int> windowSize() const = 0;

  void SetUp() override {
    sdltest::useOffscreenSdl();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(TTF_Init(), 0);
    pixelW_ = windowSize().first;
    pixelH_ = windowSize().second;
    window_ = SDL_CreateWindow("render test", 0, 0, pixelW_, pixelH_, 0);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();

    sdltest::writePng(dir_.file("rb.png"), 40, 20, {{0, 0.5, kRed}, {0.5, 1, kBlue}});
    sdltest::writePng(dir_.file("white.png"), 8, 8, {{0, 1, kWhite}});
    sdltest::writePng(dir_.file("red.png"), 8, 8, {{0, 1, kRed}});
    sdltest::writeBytes(dir_.file("broken.png"), "\x89PNG\r\n\x1a\n but nothing after");
    sdltest::copyFonts(dir_.path());

    makeEngine();
  }

  // An engine on a fresh backend, with the fonts the resource folder has.
  void makeEngine() {
    engine_.reset();
    eng::Resources files;
    files.setResourceDir(dir_.path().string());
    auto backend = std::make_unique<eng::sdl::SdlBackend>(renderer_, std::make_unique<eng::sdl::SilentAudio>(),
                                                          eng::standardFonts(files, eng::Console(sink())));
    backend_ = backend.get();
    eng::EngineConfig cfg;
    cfg.resourceDir = dir_.path().string();
    cfg.consoleSink = sink();
    engine_ = std::make_unique<eng::Engine>(cfg, std::move(backend));
  }

  void TearDown() override {
    engine_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    TTF_Quit();
    SDL_Quit();
  }

  const eng::GroupPtr& layer() { return engine_->sceneLayer(); }

  eng::ImagePtr image(const eng::GroupPtr& parent, const std::string& path, double x, double y, double w,
                      double h) {
    auto img = engine_->newImageRect(parent, path, w, h);
    img->x = x;
    img->y = y;
    return img;
  }

  // Draws the stage on black and reads the picture back.
  void render() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    ASSERT_EQ(w, pixelW_);
    ASSERT_EQ(h, pixelH_);
    backend_->draw(engine_->drawList());
    pixels_.assign(static_cast<size_t>(pixelW_) * pixelH_, 0);
    ASSERT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), pixelW_ * 4), 0)
        << SDL_GetError();
    SDL_RenderPresent(renderer_);
  }

  Rgb pixel(int px, int py) const { return rgb(pixels_.at(static_cast<size_t>(py) * pixelW_ + px)); }
  // Where the logical screen lies in the window.
  eng::ScreenFit fit() const { return eng::fitScreen(pixelW_, pixelH_); }
  int px(double lx) const { return std::min(pixelW_ - 1, static_cast<int>(fit().toWindow({lx, 0}).x)); }
  int py(double ly) const { return std::min(pixelH_ - 1, static_cast<int>(fit().toWindow({0, ly}).y)); }
  // The colour at a logical point.
  Rgb at(double lx, double ly) const { return pixel(px(lx), py(ly)); }

  static bool near(Rgb a, Rgb b, int tol = 3) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
  }
  static Rgb rgb(Uint32 v) {
    return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
  }

  // Pixels of picture a with nothing like them in b at their place or a
  // pixel beside it.
  int differingPixels(const std::vector<Uint32>& a, const std::vector<Uint32>& b) const {
    int n = 0;
    for (int y = 0; y < pixelH_; ++y)
      for (int x = 0; x < pixelW_; ++x) {
        const Rgb want = rgb(a[static_cast<size_t>(y) * pixelW_ + x]);
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy)
          for (int dx = -1; dx <= 1 && !found; ++dx) {
            const int xx = x + dx, yy = y + dy;
            if (xx >= 0 && yy >= 0 && xx < pixelW_ && yy < pixelH_)
              found = near(want, rgb(b[static_cast<size_t>(yy) * pixelW_ + xx]), 24);
          }
        if (!found) ++n;
      }
    return n;
  }

  // Pixels of a logical box matching a test.
  template <class F>
  int count(double x0, double y0, double x1, double y1, F f) const {
    int n = 0;
    for (int y = py(y0); y <= py(y1); ++y)
      for (int x = px(x0); x <= px(x1); ++x)
        if (f(pixel(x, y))) ++n;
    return n;
  }

  sdltest::TempDir dir_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  eng::sdl::SdlBackend* backend_ = nullptr;
  std::unique_ptr<eng::Engine> engine_;
  std::vector<Uint32> pixels_;
  std::vector<std::string> console_;
  eng::ConsoleSink sink() {
    return [this](const std::string& l) { console_.push_back(l); };
  }
  int pixelW_ = 0, pixelH_ = 0;
};

class RenderTest : public RenderBase, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  std::pair<int, int> windowSize() const override { return GetParam(); }
};

// The window the game opens on a 1024 x 768 screen: very nearly the
// screen's shape.
template <class P>
class GameWindowTest : public RenderBase, public ::testing::WithParamInterface<P> {
 protected:
  std::pair<int, int> windowSize() const override { return {467, 691}; }
};

#define EXPECT_COLOR(point, expected)                                                       \
  do {                                                                                      \
    const Rgb got_ = at point;                                                              \
    EXPECT_TRUE(near(got_, expected)) << "at " #point ": " << got_ << ", expected " << expected; \
  } while (0)

// The logical screen keeps its shape in a window of any other: as large as
// fits, centred, the margins beside it in the margin colour, a square drawn
// square, nothing of the game drawn into the margins, nothing cut off.
TEST_P(RenderTest, LogicalScreenKeepsItsShapeInTheWindow) {
  const Rgb kMargin{255, 0, 255};
  backend_->setMarginColor({1, 0, 1, 1});
  auto bg = eng::newRect(layer(), 384, 568, 768, 1136);
  bg->tint = {0.5f, 0.5f, 0.5f, 1};
  auto corner = eng::newRect(layer(), 748, 1116, 40, 40);
  corner->tint = kBlue;
  auto square = eng::newRect(layer(), 384, 568, 300, 300);
  square->tint = kRed;
  auto beyond = eng::newRect(layer(), 0, 300, 200, 100);  // half beyond the left edge
  beyond->tint = kWhite;
  render();
  const eng::ScreenFit f = fit();
  EXPECT_NEAR(f.width() / f.height(), 768.0 / 1136.0, 1e-9);
  EXPECT_TRUE(f.width() <= pixelW_ + 1e-9 && f.height() <= pixelH_ + 1e-9);
  EXPECT_TRUE(std::abs(f.width() - pixelW_) < 1e-9 || std::abs(f.height() - pixelH_) < 1e-9);  // as large as fits
  const int x0 = static_cast<int>(std::ceil(f.x)), y0 = static_cast<int>(std::ceil(f.y));
  const int x1 = static_cast<int>(f.x + f.width()) - 1, y1 = static_cast<int>(f.y + f.height()) - 1;
  EXPECT_TRUE(near(pixel(x0, y0 + 2), kGrey)) << pixel(x0, y0 + 2);
  EXPECT_TRUE(near(pixel(x1, y0), kGrey));
  EXPECT_TRUE(near(pixel(x0, y1), kGrey));
  EXPECT_TRUE(near(pixel(x1, y1), Rgb{0, 0, 255})) << pixel(x1, y1);
  if (x0 > 1) {  // margins left and right
    EXPECT_TRUE(near(pixel(0, pixelH_ / 2), kMargin)) << pixel(0, pixelH_ / 2);
    EXPECT_TRUE(near(pixel(x0 - 2, py(300)), kMargin)) << "the shape beyond the edge stays out of the margin";
    EXPECT_TRUE(near(pixel(pixelW_ - 1, pixelH_ / 2), kMargin));
  }
  if (y0 > 1) {  // above and below
    EXPECT_TRUE(near(pixel(pixelW_ / 2, 0), kMargin)) << pixel(pixelW_ / 2, 0);
    EXPECT_TRUE(near(pixel(pixelW_ / 2, pixelH_ - 1), kMargin));
  }
  EXPECT_COLOR((735, 1100), (Rgb{0, 0, 255}));
  EXPECT_COLOR((720, 1100), kGrey);
  EXPECT_COLOR((30, 300), (Rgb{255, 255, 255}));
  // The square, measured across and down its middle, is as wide as tall.
  const int redW = count(0, 568, 768, 568, [](Rgb c) { return near(c, Rgb{255, 0, 0}); });
  const int redH = count(384, 0, 384, 1136, [](Rgb c) { return near(c, Rgb{255, 0, 0}); });
  EXPECT_NEAR(redW, redH, 2);
  EXPECT_NEAR(redW, 300 * f.scale, 2);
}

TEST_P(RenderTest, ImagesFollowTheirWholeTransform) {
  auto bg = eng::newRect(layer(), 384, 568, 768, 1136);
  bg->tint = {0.5f, 0.5f, 0.5f, 1};

  // The test picture: red on the left half, blue on the right.
  image(layer(), "rb.png", 150, 150, 200, 100);
  auto mirrored = image(layer(), "rb.png", 150, 300, 200, 100);
  mirrored->xScale = -1;
  auto turned = image(layer(), "rb.png", 450, 200, 200, 100);
  turned->rotation = 90;  // clockwise: the left half ends up on top
  auto anchored = image(layer(), "rb.png", 600, 500, 100, 50);
  anchored->anchorX = 0;
  anchored->anchorY = 0;

  auto grown = eng::newGroup(layer());
  grown->x = 384;
  grown->y = 650;
  grown->xScale = grown->yScale = 2;
  image(grown, "rb.png", 0, 0, 50, 25);
  auto flipped = eng::newGroup(layer());
  flipped->x = 384;
  flipped->y = 750;
  flipped->xScale = -2;
  flipped->yScale = 2;
  image(flipped, "rb.png", 0, 0, 50, 25);

  // The first draw stretches the pictures; the second copies them from
  // copies prepared at their pixel sizes.
  for (const char* pass : {"first draw", "prepared copies"}) {
    SCOPED_TRACE(pass);
    render();
    EXPECT_COLOR((100, 150), (Rgb{255, 0, 0}));
    EXPECT_COLOR((200, 150), (Rgb{0, 0, 255}));
    EXPECT_COLOR((100, 300), (Rgb{0, 0, 255}));
    EXPECT_COLOR((200, 300), (Rgb{255, 0, 0}));
    EXPECT_COLOR((450, 140), (Rgb{255, 0, 0}));
    EXPECT_COLOR((450, 260), (Rgb{0, 0, 255}));
    EXPECT_COLOR((380, 200), kGrey);  // where it would lie unturned
    EXPECT_COLOR((620, 525), (Rgb{255, 0, 0}));  // its top-left corner at (600, 500)
    EXPECT_COLOR((680, 525), (Rgb{0, 0, 255}));
    EXPECT_COLOR((590, 525), kGrey);
    EXPECT_COLOR((350, 650), (Rgb{255, 0, 0}));  // 50 x 25 at scale 2
    EXPECT_COLOR((418, 650), (Rgb{0, 0, 255}));
    EXPECT_COLOR((440, 650), kGrey);
    EXPECT_COLOR((350, 750), (Rgb{0, 0, 255}));  // mirrored by its group
    EXPECT_COLOR((418, 750), (Rgb{255, 0, 0}));
  }
  // One for each size and turn: the anchored one and the one grown by its
  // group share theirs.
  EXPECT_EQ(backend_->preparedTextureCount(), 5u);
}

TEST_P(RenderTest, TintAndOpacityMultiplyThroughGroups) {
  auto bg = eng::newRect(layer(), 384, 568, 768, 1136);
  bg->tint = {0.5f, 0.5f, 0.5f, 1};
  auto green = image(layer(), "white.png", 100, 100, 100, 100);
  green->tint = {0, 1, 0, 1};
  auto darkRed = image(layer(), "rb.png", 300, 100, 100, 100);
  darkRed->tint = {0.5f, 1, 1, 1};
  auto half = image(layer(), "red.png", 500, 100, 100, 100);
  half->alpha = 0.5;
  auto halfGroup = eng::newGroup(layer());
  halfGroup->alpha = 0.5;
  auto quarter = image(halfGroup, "red.png", 100, 300, 100, 100);
  quarter->alpha = 0.5;
  auto halfRect = eng::newRect(halfGroup, 300, 300, 100, 100);
  halfRect->tint = {0, 0, 1, 1};

  auto hidden = image(layer(), "red.png", 500, 300, 100, 100);
  hidden->isVisible = false;
  auto clear = eng::newGroup(layer());
  clear->alpha = 0;
  image(clear, "red.png", 100, 500, 100, 100);
  auto hiddenGroup = eng::newGroup(layer());
  hiddenGroup->isVisible = false;
  image(hiddenGroup, "red.png", 300, 500, 100, 100);

  for (const char* pass : {"first draw", "prepared copies"}) {
    SCOPED_TRACE(pass);
    render();
    EXPECT_COLOR((100, 100), (Rgb{0, 255, 0}));
    EXPECT_COLOR((280, 100), (Rgb{128, 0, 0}));
    EXPECT_COLOR((500, 100), (Rgb{191, 64, 64}));   // half red over grey
    EXPECT_COLOR((100, 300), (Rgb{159, 96, 96}));   // a quarter
    EXPECT_COLOR((300, 300), (Rgb{64, 64, 191}));   // half blue
    EXPECT_COLOR((500, 300), kGrey);
    EXPECT_COLOR((100, 500), kGrey);
    EXPECT_COLOR((300, 500), kGrey);
  }
}

// Pictures without a transparent pixel are drawn unblended when drawn fully
// opaque; every other picture, and those drawn see-through, blend as
// before.
TEST_P(RenderTest, OnlyFullyOpaqueDrawsCoverWhatLiesBeneath) {
  auto bg = eng::newRect(layer(), 384, 568, 768, 1136);
  bg->tint = {0.5f, 0.5f, 0.5f, 1};
  sdltest::writePng(dir_.file("holes.png"), 40, 20, {{0, 0.5, Color{1, 0, 0, 0}}, {0.5, 1, kRed}});
  sdltest::writePng(dir_.file("glass.png"), 40, 20, {{0, 0.5, Color{0, 0, 1, 0.5f}}, {0.5, 1, Color{0, 1, 0, 1}}});
  sdltest::writeJpg(dir_.file("red.jpg"), 16, 16, {{0, 1, kRed}});
  image(layer(), "holes.png", 150, 150, 200, 100);
  image(layer(), "glass.png", 450, 150, 200, 100);
  image(layer(), "red.png", 150, 350, 100, 100)->alpha = 0.5;
  image(layer(), "red.png", 350, 350, 100, 100)->tint = {1, 1, 1, 0.5f};
  auto faded = eng::newGroup(layer());
  faded->alpha = 0.5;
  image(faded, "red.jpg", 550, 350, 100, 100);
  image(layer(), "red.jpg", 150, 550, 100, 100);
  image(layer(), "red.png", 350, 550, 100, 100)->tint = {0, 1, 0, 1};  // tinted, still opaque

  for (const char* pass : {"first draw", "prepared copies"}) {
    SCOPED_TRACE(pass);
    render();
    EXPECT_COLOR((100, 150), kGrey);  // a transparent half
    EXPECT_COLOR((200, 150), (Rgb{255, 0, 0}));
    EXPECT_COLOR((400, 150), (Rgb{64, 64, 191}));  // half-transparent blue
    EXPECT_COLOR((500, 150), (Rgb{0, 255, 0}));
    EXPECT_COLOR((150, 350), (Rgb{191, 64, 64}));
    EXPECT_COLOR((350, 350), (Rgb{191, 64, 64}));
    EXPECT_COLOR((550, 350), (Rgb{191, 64, 64}));
    EXPECT_TRUE(near(at(150, 550), Rgb{254, 0, 0}, 6)) << at(150, 550);  // a JPEG has no alpha at all
    EXPECT_COLOR((350, 550), (Rgb{0, 0, 0}));  // red through a green tint
  }
}

// An object that is not drawn leaves the picture as it was, whatever its
// opacity; in a group that is not drawn nothing is, and a picture never
// drawn is never decoded.
TEST_P(RenderTest, ObjectsNotDrawnLeaveNothing) {
  auto bg = eng::newRect(layer(), 384, 568, 768, 1136);
  bg->tint = {0.5f, 0.5f, 0.5f, 1};
  auto catcher = eng::newRect(layer(), 384, 568, 768, 1136);
  catcher->tint = kRed;
  catcher->drawn = false;
  auto group = eng::newGroup(layer());
  group->drawn = false;
  image(group, "red.png", 200, 300, 100, 100);
  eng::TextOptions o;
  o.text = "Hidden";
  o.x = 500;
  o.y = 300;
  o.fontSize = 60;
  engine_->newText(group, o)->tint = kRed;
  image(layer(), "rb.png", 200, 600, 100, 100)->drawn = false;
  render();
  render();
  for (auto [x, y] : {std::pair{200.0, 300.0}, {500.0, 300.0}, {200.0, 600.0}, {600.0, 900.0}}) {
    EXPECT_TRUE(near(at(x, y), kGrey)) << x << ", " << y << ": " << at(x, y);
  }
  EXPECT_EQ(backend_->imageTextureCount(), 0u);
  EXPECT_EQ(backend_->textTextureCount(), 0u);
}

TEST_P(RenderTest, RoundedRectangleWithStroke) {
  auto bg = eng::newRect(layer(), 384, 568, 768, 1136);
  bg->tint = {0.5f, 0.5f, 0.5f, 1};
  // The box spans x 100..300 and y 840..960; the stroke lies on its edge.
  auto card = eng::newRoundedRect(layer(), 200, 900, 200, 120, 40);
  card->tint = {1, 1, 0, 1};
  card->strokeColor = {0, 0, 1, 1};
  card->strokeWidth = 8;
  auto plain = eng::newRect(layer(), 550, 900, 100, 100);
  plain->tint = {0, 1, 0, 1};
  plain->strokeColor = {1, 0, 0, 1};
  plain->strokeWidth = 8;
  auto turned = eng::newRoundedRect(layer(), 550, 200, 200, 40, 20);
  turned->tint = {1, 1, 1, 1};
  turned->rotation = 90;

  render();
  EXPECT_COLOR((200, 900), (Rgb{255, 255, 0}));
  EXPECT_COLOR((100.5, 900), (Rgb{0, 0, 255}));
  EXPECT_COLOR((200, 961), (Rgb{0, 0, 255}));
  EXPECT_COLOR((112, 900), (Rgb{255, 255, 0}));
  EXPECT_COLOR((310, 900), kGrey);
  EXPECT_COLOR((103, 843), kGrey);  // the corner is cut away
  EXPECT_COLOR((120, 860), (Rgb{255, 255, 0}));
  // The stroke runs on unbroken where the corners begin (x 140 and 260):
  // on its middle line, or a pixel beside it where the window is small.
  auto blue = [](Rgb c) { return c.b > 200 && c.r < 60 && c.g < 60; };
  for (double y : {840.0, 960.0}) {
    const int row = py(y);
    for (int x = px(128); x <= px(272); ++x)
      EXPECT_TRUE(blue(pixel(x, row)) || blue(pixel(x, row - 1)) || blue(pixel(x, row + 1))) << x << ", " << row;
  }
  // A plain rectangle keeps square corners, stroke included.
  EXPECT_COLOR((550, 900), (Rgb{0, 255, 0}));
  EXPECT_COLOR((502, 852), (Rgb{255, 0, 0}));
  EXPECT_COLOR((550, 850), (Rgb{255, 0, 0}));
  EXPECT_COLOR((497, 847), (Rgb{255, 0, 0}));
  // Turned upright: 40 wide, 200 tall.
  EXPECT_COLOR((550, 120), (Rgb{255, 255, 255}));
  EXPECT_COLOR((600, 200), kGrey);
}

TEST_P(RenderTest, TextIsDrawnInsideItsMeasuredBox) {
  auto bg = eng::newRect(layer(), 384, 568, 768, 1136);
  bg->tint = {1, 1, 1, 1};
  eng::TextOptions o;
  o.text = "Hello";
  o.x = 384;
  o.y = 200;
  o.fontSize = 80;
  auto line = engine_->newText(layer(), o);
  line->tint = {0, 0, 0, 1};
  o.text = "one two three four five six";
  o.y = 600;
  o.fontSize = 40;
  o.width = 200;
  auto boxed = engine_->newText(layer(), o);
  boxed->tint = {0, 0, 1, 1};

  render();
  auto dark = [](Rgb c) { return c.r < 100 && c.g < 100; };
  const eng::Bounds lb = line->contentBounds();
  ASSERT_TRUE(lb.valid);
  EXPECT_GT(lb.width(), 150);
  EXPECT_GT(count(lb.xMin, lb.yMin, lb.xMax, lb.yMax, dark), 50);
  // Nothing outside the box; ink across most of its width.
  EXPECT_EQ(count(lb.xMin - 40, lb.yMin - 40, lb.xMin - 4, lb.yMax + 40, dark), 0);
  EXPECT_EQ(count(lb.xMax + 4, lb.yMin - 40, lb.xMax + 40, lb.yMax + 40, dark), 0);
  EXPECT_GT(count(lb.xMin, lb.yMin, lb.xMin + 0.15 * lb.width(), lb.yMax, dark), 0);
  EXPECT_GT(count(lb.xMax - 0.15 * lb.width(), lb.yMin, lb.xMax, lb.yMax, dark), 0);

  // Wrapped in its box: several lines, each centred, none outside.
  const eng::Bounds bb = boxed->contentBounds();
  EXPECT_NEAR(bb.width(), 200, 1e-9);
  EXPECT_GT(bb.height(), 2.5 * 40);
  auto blue = [](Rgb c) { return c.b > 150 && c.r < 120; };
  const double third = bb.height() / 3;
  for (int i = 0; i < 3; ++i)
    EXPECT_GT(count(bb.xMin, bb.yMin + i * third, bb.xMax, bb.yMin + (i + 1) * third, blue), 10) << "line " << i;
  EXPECT_EQ(count(bb.xMin - 60, bb.yMin - 20, bb.xMin - 2, bb.yMax + 20, blue), 0);
  EXPECT_EQ(count(bb.xMax + 2, bb.yMin - 20, bb.xMax + 60, bb.yMax + 20, blue), 0);
  EXPECT_EQ(count(bb.xMin, bb.yMax + 4, bb.xMax, bb.yMax + 40, blue), 0);
}

TEST_P(RenderTest, MissingAndBrokenPicturesShowAPlaceholder) {
  auto bg = eng::newRect(layer(), 384, 568, 768, 1136);
  bg->tint = {0.5f, 0.5f, 0.5f, 1};
  image(layer(), "nowhere.png", 200, 300, 200, 200);
  image(layer(), "broken.png", 500, 300, 200, 200);
  render();
  render();
  auto magenta = [](Rgb c) { return c.r > 200 && c.g < 60 && c.b > 200; };
  auto white = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  for (double x : {200.0, 500.0}) {
    EXPECT_GT(count(x - 100, 200, x + 100, 400, magenta), 20) << x;
    EXPECT_GT(count(x - 100, 200, x + 100, 400, white), 20) << x;
    EXPECT_EQ(count(x - 130, 200, x - 104, 400, magenta), 0) << x;  // at the requested size
  }
  // One line each, from when they were made; none from drawing.
  int lines = 0;
  for (auto& l : console_)
    if (l.find("nowhere.png") != std::string::npos || l.find("broken.png") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 2);
}

TEST_P(RenderTest, OneTexturePerFileAndPerText) {
  for (int i = 0; i < 5; ++i) image(layer(), "rb.png", 100 + 100 * i, 100, 50, 50);
  image(layer(), "red.png", 100, 300, 50, 50);
  eng::TextOptions o;
  o.text = "Same";
  for (int i = 0; i < 3; ++i) {
    o.x = 200 * i + 100;
    o.y = 600;
    engine_->newText(layer(), o);
  }
  o.text = "Other";
  engine_->newText(layer(), o);
  render();
  render();
  EXPECT_EQ(backend_->imageTextureCount(), 2u);
  EXPECT_EQ(backend_->textTextureCount(), 2u);
}

// A frame that draws the same texts as the one before breaks no text into
// lines; a changed text is laid out again, and a new window scale renders
// every text afresh.
TEST_P(RenderTest, UnchangedTextsAreNotLaidOutAgain) {
  eng::TextOptions o;
  o.text = "Whirly Shake";
  o.x = 384;
  o.y = 200;
  o.fontSize = 60;
  auto title = engine_->newText(layer(), o);
  o.text = "one two three four five six";
  o.y = 600;
  o.width = 200;
  engine_->newText(layer(), o);
  o.text = "";
  o.y = 900;
  engine_->newText(layer(), o);
  render();
  const size_t drawn = backend_->textLayoutCount();
  render();
  render();
  EXPECT_EQ(backend_->textLayoutCount(), drawn);
  EXPECT_EQ(backend_->textTextureCount(), 2u);

  title->text = "Whirly";
  title->remeasure();
  const size_t measured = backend_->textLayoutCount();
  EXPECT_GT(measured, drawn);
  render();
  const size_t redrawn = backend_->textLayoutCount();
  EXPECT_GT(redrawn, measured);
  render();
  EXPECT_EQ(backend_->textLayoutCount(), redrawn);

  backend_->draw(engine_->drawList(), 2 * pixelW_, 2 * pixelH_);
  const size_t rescaled = backend_->textLayoutCount();
  EXPECT_GT(rescaled, redrawn);
  EXPECT_EQ(backend_->textTextureCount(), 2u);  // the old scale's are gone
  backend_->draw(engine_->drawList(), 2 * pixelW_, 2 * pixelH_);
  EXPECT_EQ(backend_->textLayoutCount(), rescaled);
}

// Without the fonts in the resource folder texts are still drawn, in a font
// the system has; one line names each missing file.
TEST_P(RenderTest, TextInSystemFontsWhenTheFolderHasNone) {
  std::filesystem::remove_all(dir_.path() / "fonts");
  console_.clear();
  makeEngine();
  EXPECT_EQ(console_.size(), 3u);
  for (const char* file : {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "CherryBomb-Regular.otf"}) {
    int lines = 0;
    for (auto& l : console_)
      if (l.find(file) != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1) << file;
  }
  auto bg = eng::newRect(layer(), 384, 568, 768, 1136);
  bg->tint = {1, 1, 1, 1};
  eng::TextOptions o;
  o.text = "Hello";
  o.x = 384;
  o.fontSize = 80;
  std::vector<eng::TextPtr> texts;
  for (const char* font : {"Arial", "ArialBold", "CherryBomb"}) {
    o.y += 250;
    o.font = font;
    texts.push_back(engine_->newText(layer(), o));
    texts.back()->tint = {0, 0, 0, 1};
  }
  render();
  auto dark = [](Rgb c) { return c.r < 100 && c.g < 100; };
  for (const auto& t : texts) {
    const eng::Bounds b = t->contentBounds();
    EXPECT_GT(b.width(), 150) << t->font;
    EXPECT_GT(count(b.xMin, b.yMin, b.xMax, b.yMax, dark), 50) << t->font;
  }
}

INSTANTIATE_TEST_SUITE_P(Sdl, RenderTest,
                         ::testing::Values(std::make_pair(384, 852), std::make_pair(768, 1136),
                                           std::make_pair(600, 500), std::make_pair(467, 691)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// A picture drawn upright, mirrored or at a right angle is copied from a
// copy prepared at its pixel size, turned as it lies; it looks as the
// general path draws it when turned by a hair more. Other turns keep to
// the general path.
struct TurnCase {
  const char* name;
  double rotation, xScale, yScale;
  bool prepared;
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

using PreparedTurnTest = GameWindowTest<TurnCase>;

TEST_P(PreparedTurnTest, LooksAsTheGeneralPathDrawsIt) {
  const TurnCase& c = GetParam();
  auto bg = eng::newRect(layer(), 384, 568, 768, 1136);
  bg->tint = {0.5f, 0.5f, 0.5f, 1};
  sdltest::writeQuarters(dir_.file("quarters.png"), 60, 40, kRed, Color{0, 1, 0, 1}, kBlue, kWhite);
  auto img = image(layer(), "quarters.png", 384, 500, 300, 180);
  img->rotation = c.rotation + 0.05;
  img->xScale = c.xScale;
  img->yScale = c.yScale;
  render();
  EXPECT_EQ(backend_->preparedTextureCount(), 0u);
  const std::vector<Uint32> general = pixels_;

  img->rotation = c.rotation;
  render();
  render();
  EXPECT_EQ(backend_->preparedTextureCount(), c.prepared ? 1u : 0u);
  // Along the quarters' borders and the picture's edges the two may
  // differ by a pixel's place or a shade of the blend; a wrong turn or
  // mirroring would change most of the picture.
  const int differing = differingPixels(pixels_, general);
  const eng::Bounds b = img->contentBounds();
  const double areaPx = b.width() * pixelW_ / eng::kLogicalWidth * b.height() * pixelH_ / eng::kLogicalHeight;
  EXPECT_LE(differing, 0.1 * areaPx);
  // And the top-left quarter (red) lies where the transform puts it.
  const eng::Point red = img->localToContent({-75, -45});
  EXPECT_TRUE(near(at(red.x, red.y), Rgb{255, 0, 0})) << at(red.x, red.y);
  const eng::Point white = img->localToContent({75, 45});
  EXPECT_TRUE(near(at(white.x, white.y), Rgb{255, 255, 255})) << at(white.x, white.y);
}

INSTANTIATE_TEST_SUITE_P(Sdl, PreparedTurnTest,
                         ::testing::Values(TurnCase{"Upright", 0, 1, 1, true},
                                           TurnCase{"StretchedUnevenly", 0, 1.7, 0.6, true},
                                           TurnCase{"MirroredAcross", 0, -1, 1, true},
                                           TurnCase{"UpsideDown", 0, 1, -1, true},
                                           TurnCase{"QuarterTurn", 90, 1, 1, true},
                                           TurnCase{"HalfTurn", 180, 1, 1, true},
                                           TurnCase{"QuarterTurnBack", -90, 1, 1, true},
                                           TurnCase{"QuarterTurnMirrored", 90, -1, 1, true},
                                           TurnCase{"ThreeQuartersUpsideDown", 270, 1, -1, true},
                                           TurnCase{"TurnedAThirdOfAQuarter", 30, 1, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

using PictureCacheTest = GameWindowTest<int>;

// A size that changes from draw to draw (a picture in the middle of a
// tween) prepares nothing; once it holds, it is prepared; a new window
// size drops what was prepared for the old one.
TEST_F(PictureCacheTest, PreparesOnlyWhatHoldsStill) {
  auto img = image(layer(), "rb.png", 384, 500, 200, 100);
  for (int i = 0; i < 10; ++i) {
    img->xScale = img->yScale = 1 + 0.05 * i;
    render();
  }
  EXPECT_EQ(backend_->preparedTextureCount(), 0u);
  render();
  EXPECT_EQ(backend_->preparedTextureCount(), 1u);
  render();
  EXPECT_EQ(backend_->preparedTextureCount(), 1u);

  backend_->draw(engine_->drawList(), 2 * pixelW_, 2 * pixelH_);
  EXPECT_EQ(backend_->preparedTextureCount(), 0u);
  backend_->draw(engine_->drawList(), 2 * pixelW_, 2 * pixelH_);
  EXPECT_EQ(backend_->preparedTextureCount(), 1u);
}

// An opaque picture kept for drawing one to one may be kept a column wider
// than its pixels (see PreparedCopies::textureOf): drawn from what is kept
// it paints exactly what the copy made for its first draw alone painted,
// at widths of either parity.
TEST_F(PictureCacheTest, AnOpaqueKeptCopyPaintsWhatItsFirstDrawPainted) {
  sdltest::writeJpg(dir_.file("stripes.jpg"), 90, 40,
                    {{0, 0.3, kRed}, {0.3, 0.7, Color{0, 1, 0, 1}}, {0.7, 1, kBlue}});
  auto bg = eng::newRect(layer(), 384, 568, 768, 1136);
  bg->tint = {0.5f, 0.5f, 0.5f, 1};
  size_t kept = 0;
  for (const double width : {100.0, 101.6, 103.3, 105.0, 131.0, 132.6}) {
    auto img = image(layer(), "stripes.jpg", 384.3, 500.2, width, 50);
    render();
    const std::vector<Uint32> first = pixels_;
    render();
    render();
    EXPECT_EQ(backend_->preparedTextureCount(), ++kept) << width;
    EXPECT_EQ(differingPixels(pixels_, first), 0) << width;
    img->removeSelf();
    render();
  }
}

// A picture that holds still keeps only its prepared copy: its decoded
// pixels go after three seconds, and come back when a new size needs them.
TEST_F(PictureCacheTest, StillPicturesKeepOnlyTheirPreparedCopy) {
  double now = 0;
  backend_->setClock([&now] { return now; });
  auto img = image(layer(), "rb.png", 384, 500, 200, 100);
  render();
  render();
  const size_t decodedAndPrepared = backend_->imageBytes();
  now = 3500;
  render();
  EXPECT_EQ(backend_->imageTextureCount(), 1u);
  EXPECT_EQ(backend_->preparedTextureCount(), 1u);
  EXPECT_GT(backend_->imageBytes(), 0u);
  EXPECT_LE(backend_->imageBytes(), decodedAndPrepared - 40 * 20 * 4);

  img->xScale = 1.5;
  render();
  EXPECT_COLOR((250, 500), (Rgb{255, 0, 0}));
  EXPECT_COLOR((518, 500), (Rgb{0, 0, 255}));
  EXPECT_GE(backend_->imageBytes(), 40 * 20 * 4u);
}

// The pictures of a screen that was left are let go three seconds after
// it was last drawn, while those of the screen on view stay, even where
// they lie outside the window or are hidden for the moment.
TEST_F(PictureCacheTest, LetsGoOfTheScreenLeft) {
  double now = 0;
  backend_->setClock([&now] { return now; });
  sdltest::writePng(dir_.file("green.png"), 8, 8, {{0, 1, Color{0, 1, 0, 1}}});
  auto left = eng::newGroup(layer());
  image(left, "rb.png", 200, 300, 200, 100);
  image(left, "red.png", 500, 300, 100, 100);
  render();
  render();
  EXPECT_EQ(backend_->imageTextureCount(), 2u);
  EXPECT_EQ(backend_->preparedTextureCount(), 2u);
  const size_t firstScreen = backend_->imageBytes();

  left->removeSelf();
  auto onView = eng::newGroup(layer());
  auto outside = image(onView, "white.png", 200, 300, 100, 100);
  auto hidden = image(onView, "green.png", 500, 300, 100, 100);
  now = 100;
  render();
  EXPECT_EQ(backend_->imageTextureCount(), 4u);
  outside->x = -500;
  hidden->isVisible = false;
  now = 2000;
  render();
  EXPECT_EQ(backend_->imageTextureCount(), 4u);  // not yet three seconds
  now = 3100;
  backend_->releaseUnused();  // as while no frame is drawn
  EXPECT_EQ(backend_->imageTextureCount(), 2u);
  EXPECT_EQ(backend_->preparedTextureCount(), 0u);
  EXPECT_LT(backend_->imageBytes(), firstScreen);
  now = 60000;
  render();
  EXPECT_EQ(backend_->imageTextureCount(), 2u);  // the screen on view keeps its own

  onView->removeSelf();
  now = 70000;
  render();
  EXPECT_EQ(backend_->imageTextureCount(), 0u);
  EXPECT_EQ(backend_->imageBytes(), 0u);
}

// The next screen's pictures, asked for ahead, are decoded one at a time in
// spare time and kept until they are drawn, however long that takes; once
// drawn they live as any other picture.
TEST_F(PictureCacheTest, PicturesAskedForAheadWaitForTheirScreen) {
  double now = 0;
  backend_->setClock([&now] { return now; });
  sdltest::writePng(dir_.file("green.png"), 8, 8, {{0, 1, Color{0, 1, 0, 1}}});
  backend_->preload({{"green.png", dir_.file("green.png")}, {"rb.png", dir_.file("rb.png")},
                     {"green.png", dir_.file("green.png")}});
  EXPECT_EQ(backend_->imageTextureCount(), 0u) << "nothing is decoded before there is time";
  EXPECT_TRUE(backend_->decodeAhead());
  EXPECT_TRUE(backend_->decodeAhead());
  EXPECT_FALSE(backend_->decodeAhead()) << "a picture asked for twice is decoded once";
  EXPECT_EQ(backend_->imageTextureCount(), 2u);
  EXPECT_EQ(backend_->heldAheadCount(), 2u);
  now = 60000;
  backend_->releaseUnused();
  EXPECT_EQ(backend_->imageTextureCount(), 2u) << "kept for the screen they were decoded for";

  auto next = eng::newGroup(layer());
  image(next, "green.png", 384, 500, 100, 100);
  render();
  EXPECT_COLOR((384, 500), (Rgb{0, 255, 0}));
  EXPECT_EQ(backend_->heldAheadCount(), 1u);
  backend_->preload({});  // another screen's turn: what was never drawn may go
  now = 70000;
  backend_->releaseUnused();
  EXPECT_EQ(backend_->imageTextureCount(), 1u);
}

// A new screen's first frame makes the copies its pictures are drawn from
// on the threads that decode them, before it is drawn, in place of each
// draw making its own as it comes. The frame is the one those draws would
// have made, pixel for pixel; the copies are kept when the next frame
// draws them again, and go with the first frame that does not.
struct AheadPicture {
  const char* file;
  double x, y, w, h, rotation = 0, xScale = 1, yScale = 1, alpha = 1;
  bool opaque = false;
};

struct AheadCase {
  const char* name;
  std::vector<AheadPicture> pictures;
  size_t copies;  // distinct copies the frame draws from
};

void PrintTo(const AheadCase& c, std::ostream* os) { *os << c.name; }

using CopiesAheadTest = GameWindowTest<AheadCase>;

TEST_P(CopiesAheadTest, DrawTheFrameTheDrawsWouldHaveMade) {
  const AheadCase& c = GetParam();
  sdltest::writeQuarters(dir_.file("quarters.png"), 60, 40, kRed, Color{0, 1, 0, 1}, kBlue, kWhite);
  sdltest::writeQuarters(dir_.file("see_through.png"), 30, 30, Color{1, 0, 0, 0.5f}, Color{0, 1, 0, 0},
                         Color{0, 0, 1, 0.25f}, kWhite);
  const auto build = [&] {
    auto bg = eng::newRect(layer(), 384, 568, 768, 1136);
    bg->tint = {0.5f, 0.5f, 0.5f, 1};
    std::vector<eng::ImagePtr> out;
    for (const AheadPicture& p : c.pictures) {
      auto img = image(layer(), p.file, p.x, p.y, p.w, p.h);
      img->rotation = p.rotation;
      img->xScale = p.xScale;
      img->yScale = p.yScale;
      img->alpha = p.alpha;
      img->opaque = p.opaque;
      out.push_back(img);
    }
    return out;
  };

  // Each draw making its copy for itself: the pictures were decoded before.
  build();
  std::vector<eng::Backend::Ahead> files;
  for (const AheadPicture& p : c.pictures) files.push_back({p.file, dir_.file(p.file)});
  backend_->preload(files);
  while (backend_->decodeAhead()) {
  }
  render();
  EXPECT_EQ(backend_->preparedTextureCount(), 0u);
  const std::vector<Uint32> oneByOne = pixels_;
  render();
  const std::vector<Uint32> secondOneByOne = pixels_;
  const size_t keptOneByOne = backend_->preparedTextureCount();

  // The same frame as the first of a new screen.
  makeEngine();
  std::vector<eng::ImagePtr> shown = build();
  render();
  EXPECT_EQ(backend_->preparedTextureCount(), c.copies) << "made ahead";
  EXPECT_TRUE(pixels_ == oneByOne) << differingPixels(pixels_, oneByOne) << " pixels differ";
  render();
  EXPECT_EQ(backend_->preparedTextureCount(), keptOneByOne) << "kept, drawn a second time";
  EXPECT_TRUE(pixels_ == secondOneByOne) << differingPixels(pixels_, secondOneByOne) << " pixels differ";

  // The same frame as the first of all, its pictures decoded (and the
  // copies at their own size on screen made) while the window opened.
  makeEngine();
  backend_->expectPictures(std::make_unique<eng::sdl::EarlyPictures>(files));
  shown = build();
  render();
  EXPECT_EQ(backend_->preparedTextureCount(), c.copies) << "made early or ahead";
  EXPECT_TRUE(pixels_ == oneByOne) << differingPixels(pixels_, oneByOne) << " pixels differ";

  // Made ahead for a frame that a tween moves on from: not kept.
  makeEngine();
  shown = build();
  render();
  for (auto& img : shown) img->xScale *= 1.25;
  render();
  EXPECT_EQ(backend_->preparedTextureCount(), 0u) << "sizes asked for once";
}

INSTANTIATE_TEST_SUITE_P(
    Sdl, CopiesAheadTest,
    ::testing::Values(
        AheadCase{"Upright", {{"quarters.png", 384, 500, 300, 180}}, 1},
        AheadCase{"AtItsOwnSize", {{"quarters.png", 384, 500, 60 * 768.0 / 467, 40 * 1136.0 / 691}}, 1},
        // The size a copy made early is made at: the file's pixels as logical units.
        AheadCase{"AtItsSizeOnTheScreen", {{"quarters.png", 384, 500, 60, 40}}, 1},
        AheadCase{"StretchedUnevenly", {{"quarters.png", 384, 500, 300, 180, 0, 1.7, 0.6}}, 1},
        AheadCase{"TurnedAndMirrored",
                  {{"quarters.png", 200, 300, 300, 180, 90, -1, 1}, {"quarters.png", 500, 800, 300, 180, 180}},
                  2},
        AheadCase{"SeeThroughAndFaded", {{"see_through.png", 384, 500, 200, 200, 0, 1, 1, 0.6}}, 1},
        AheadCase{"Opaque", {{"quarters.png", 384, 500, 300, 180, 0, 1, 1, 1, true}}, 1},
        // One copy drawn opaque and blended: each draw makes its own.
        AheadCase{"OpaqueAndBlendedAtOneSize",
                  {{"quarters.png", 200, 300, 300, 180, 0, 1, 1, 1, true},
                   {"quarters.png", 500, 800, 300, 180, 0, 1, 1, 0.5}},
                  0},
        AheadCase{"OnePictureTwice",
                  {{"rb.png", 200, 300, 200, 100}, {"rb.png", 500, 800, 200, 100}, {"rb.png", 400, 600, 100, 50}},
                  2},
        AheadCase{"TurnedByAnyAngle", {{"quarters.png", 384, 500, 300, 180, 30}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A PNG cut short (its chunks run past the end of the file, or it has no
// IEND) is refused before the decoder sees it: one line, ours, naming the
// path inside the resource folder whether it was decoded ahead or when
// drawn, nothing from the decoder on stderr, and the placeholder.
struct CutPngCase {
  const char* name;
  size_t keep;   // bytes of a whole PNG kept: all but this many from its end
  bool ahead;    // decoded ahead of its screen
};

void PrintTo(const CutPngCase& c, std::ostream* os) { *os << c.name; }

using CutPngTest = GameWindowTest<CutPngCase>;

TEST_P(CutPngTest, OneLineOfOursWithThePathInTheFolder) {
  const CutPngCase& c = GetParam();
  sdltest::writePng(dir_.file("pics/whole.png"), 64, 64, {{0, 0.3, kRed}, {0.3, 1, kBlue}});
  std::string bytes;
  {
    std::ifstream in(dir_.file("pics/whole.png"), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(bytes.size(), c.keep + 60);
  sdltest::writeBytes(dir_.file("pics/cut.png"), bytes.substr(0, bytes.size() - c.keep));

  // The decoder's own messages would go to stderr: catch them.
  const std::string errFile = dir_.file("stderr.txt");
  std::fflush(stderr);
  const int saved = dup(2);
  const int fd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  dup2(fd, 2);
  close(fd);
  if (c.ahead) {
    engine_->preloadImages({"pics/cut.png"});
    while (backend_->decodeAhead()) {
    }
  }
  image(layer(), "pics/cut.png", 384, 500, 200, 200);
  render();
  render();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::ifstream err(errFile);
  const std::string stderrText((std::istreambuf_iterator<char>(err)), {});
  EXPECT_EQ(stderrText, "");

  int lines = 0;
  for (const std::string& l : console_) {
    if (l.find("cut.png") == std::string::npos) continue;
    ++lines;
    EXPECT_NE(l.find(" pics/cut.png"), std::string::npos) << l;
    EXPECT_EQ(l.find(dir_.path().string()), std::string::npos) << l;
  }
  EXPECT_EQ(lines, 1);
  // The placeholder's magenta, not the picture's red.
  EXPECT_EQ(count(300, 420, 468, 580, [](Rgb p) { return near(p, Rgb{255, 0, 255}); }) > 0, true);
}

INSTANTIATE_TEST_SUITE_P(Sdl, CutPngTest,
                         ::testing::Values(CutPngCase{"CutInItsData", 40, false},
                                           CutPngCase{"CutInItsDataDecodedAhead", 40, true},
                                           CutPngCase{"NoEnd", 12, false},
                                           CutPngCase{"NoEndDecodedAhead", 12, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Objects wholly outside the window are not drawn: their pictures are
// never decoded. Anything reaching into the window is.
struct OffScreenCase {
  const char* name;
  double x, y, rotation;
  bool drawn;
};

void PrintTo(const OffScreenCase& c, std::ostream* os) { *os << c.name; }

using OffScreenTest = GameWindowTest<OffScreenCase>;

TEST_P(OffScreenTest, OnlyWhatReachesTheWindowIsDrawn) {
  const OffScreenCase& c = GetParam();
  auto img = image(layer(), "red.png", c.x, c.y, 100, 100);  // 100 x 100 around (x, y)
  img->rotation = c.rotation;
  render();
  EXPECT_EQ(backend_->imageTextureCount(), c.drawn ? 1u : 0u);
  if (c.drawn) {
    const eng::Bounds b = img->contentBounds();
    const double x = std::clamp((std::max(b.xMin, 0.0) + std::min(b.xMax, 768.0)) / 2, 0.0, 767.0);
    const double y = std::clamp((std::max(b.yMin, 0.0) + std::min(b.yMax, 1136.0)) / 2, 0.0, 1135.0);
    EXPECT_TRUE(near(at(x, y), Rgb{255, 0, 0})) << at(x, y);
  }
}

INSTANTIATE_TEST_SUITE_P(Sdl, OffScreenTest,
                         ::testing::Values(OffScreenCase{"LeftOfTheWindow", -52, 500, 0, false},
                                           OffScreenCase{"RightOfIt", 820, 500, 0, false},
                                           OffScreenCase{"AboveIt", 384, -51, 0, false},
                                           OffScreenCase{"BelowIt", 384, 1190, 0, false},
                                           OffScreenCase{"FarAwayInAStrip", 384 + 5 * 768, 500, 0, false},
                                           OffScreenCase{"ReachingInFromTheLeft", -40, 500, 0, true},
                                           OffScreenCase{"ReachingInFromBelow", 384, 1180, 0, true},
                                           OffScreenCase{"TurnedCornerReachingIn", -60, 500, 45, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Something drawn at whole pixels (a drawer's grid, the picker's strip,
// by steps of two pixels the menu's title) moved by less than half a step
// either way draws the same picture, and the frame loop's frame is not
// drawn at all: its origin is put on the nearest step. Moved by a whole
// step, the picture moves by one.
struct WholePixelsCase {
  int step;
  double move;  // in pixels
};

void PrintTo(const WholePixelsCase& c, std::ostream* os) { *os << c.move << " px in steps of " << c.step; }

class WholePixelsTest : public GameWindowTest<WholePixelsCase> {
 protected:
  // The frame loop's way: compared with the frame on screen, drawn only
  // where it changed, never cleared.
  std::vector<Uint32> frame() {
    engine_->draw();
    std::vector<Uint32> px(static_cast<size_t>(pixelW_) * pixelH_);
    EXPECT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), pixelW_ * 4), 0);
    for (Uint32& p : px) p &= 0xFFFFFF;
    return px;
  }
};

TEST_P(WholePixelsTest, MovedByLessThanHalfAStepItDrawsTheSame) {
  const WholePixelsCase& c = GetParam();
  const double scale = fit().scale;
  auto strip = eng::newGroup(layer());
  strip->wholePixels = true;
  strip->pixelStep = c.step;
  // Its origin on a step of the window's pixels.
  const double atX = (c.step * std::round((fit().x + 300 * scale) / c.step) - fit().x) / scale;
  const double atY = (c.step * std::round((fit().y + 300 * scale) / c.step) - fit().y) / scale;
  strip->x = atX;
  strip->y = atY;
  image(strip, "rb.png", 0.37, 0.61, 40, 20);
  image(layer(), "white.png", 100, 100, 8, 8);
  const std::vector<Uint32> still = frame();
  strip->x = atX + c.move / scale;
  strip->y = atY + c.move / scale;
  const std::vector<Uint32> moved = frame();
  EXPECT_TRUE(backend_->lastDrewNothing());
  int differing = 0;
  for (size_t i = 0; i < still.size(); ++i) differing += still[i] != moved[i];
  EXPECT_EQ(differing, 0);
  strip->x = atX + c.step / scale;
  strip->y = atY + c.step / scale;
  const std::vector<Uint32> stepped = frame();
  EXPECT_FALSE(backend_->lastDrewNothing());
  int unmoved = 0;
  for (int y = 0; y + c.step < pixelH_; ++y)
    for (int x = 0; x + c.step < pixelW_; ++x)
      if (std::abs(x - px(100)) > 8 || std::abs(y - py(100)) > 8)  // the white square stays
        unmoved += still[static_cast<size_t>(y) * pixelW_ + x] !=
                   stepped[static_cast<size_t>(y + c.step) * pixelW_ + x + c.step];
  EXPECT_EQ(unmoved, 0) << "moved by a step";
}

INSTANTIATE_TEST_SUITE_P(Sdl, WholePixelsTest,
                         ::testing::Values(WholePixelsCase{1, -0.49}, WholePixelsCase{1, -0.2}, WholePixelsCase{1, 0.1},
                                           WholePixelsCase{1, 0.3}, WholePixelsCase{1, 0.49}, WholePixelsCase{2, -0.9},
                                           WholePixelsCase{2, 0.7}, WholePixelsCase{2, 0.99}));

// The measure the core uses for layout is the one the drawing uses.
TEST(SdlMeasure, WrapsAtWordsAndCountsLines) {
  ASSERT_EQ(TTF_Init(), 0);
  {
    eng::FontTable fonts;
    fonts.set("Arial", std::string(WS_FONT_DIR) + "/LiberationSans-Regular.ttf");
    fonts.set("Broken", "/nonexistent/font.ttf");
    eng::sdl::SdlBackend be(nullptr, std::make_unique<eng::sdl::SilentAudio>(), fonts);
    const eng::Size one = be.measureText("Hello", "Arial", 40, 0);
    EXPECT_GT(one.width, 60);
    EXPECT_LT(one.width, 140);
    EXPECT_GT(one.height, 40);
    EXPECT_LT(one.height, 60);
    const eng::Size two = be.measureText("Hello Hello", "Arial", 40, 0);
    EXPECT_GT(two.width, 2 * one.width);
    EXPECT_NEAR(two.height, one.height, 1e-9);

    // In a box a little wider than one word: one line per word.
    const eng::Size boxed = be.measureText("Hello Hello Hello", "Arial", 40, one.width + 5);
    EXPECT_NEAR(boxed.width, one.width + 5, 1e-9);
    EXPECT_GT(boxed.height, 2.5 * one.height);
    EXPECT_LT(boxed.height, 3.5 * one.height);
    const eng::Size breaks = be.measureText("a\nb", "Arial", 40, 0);
    EXPECT_GT(breaks.height, 1.5 * one.height);
    // A word wider than its box keeps a line of its own, as wide as it is.
    const eng::Size word = be.measureText("Hello Hello", "Arial", 40, one.width / 2);
    EXPECT_NEAR(word.width, one.width, 1e-9);
    EXPECT_NEAR(word.height, breaks.height, 1e-9);

    std::vector<std::string> lines;
    be.useConsole(eng::Console([&](const std::string& l) { lines.push_back(l); }));
    // The default and unknown names are set in Arial; an unknown one is
    // named once.
    for (const char* name : {"", "default", "Comic", "Comic"})
      EXPECT_NEAR(be.measureText("Hello", name, 40, 0).width, one.width, 1e-9) << name;
    // Without a readable file: an estimate, and one line naming the file.
    const eng::Size guess = be.measureText("abcd", "Broken", 20, 0);
    be.measureText("abcd", "Broken", 30, 0);
    EXPECT_NEAR(guess.width, 40, 1e-9);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Comic"), std::string::npos);
    EXPECT_NE(lines[1].find("/nonexistent/font.ttf"), std::string::npos);
  }
  TTF_Quit();
}

// Picture files as the backend meets them: sized from their headers,
// decoded when first drawn, and never decoded when they claim more than
// kMaxImageSide pixels on a side.
struct PictureCase {
  const char* name;
  std::function<void(const std::string& path)> make;
  std::optional<eng::Size> size;  // what imageSize says
  const char* line;               // in the one line naming the file, or null for none
  bool drawn;                     // a texture is made when it is drawn
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

// The signature and IHDR chunk of a PNG claiming w x h pixels, and nothing
// after them.
std::string pngHeader(uint32_t w, uint32_t h) {
  std::string chunk("IHDR");
  for (uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>((v >> shift) & 0xFF);
  chunk += std::string("\x08\x06\0\0\0", 5);
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : chunk) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc ^= 0xFFFFFFFFu;
  std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0d", 12);
  s += chunk;
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((crc >> shift) & 0xFF);
  return s;
}

class PictureFileTest : public ::testing::TestWithParam<PictureCase> {
 protected:
  void SetUp() override {
    sdltest::useOffscreenSdl();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("picture test", 0, 0, 200, 200, 0);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    backend_ = std::make_unique<eng::sdl::SdlBackend>(renderer_, std::make_unique<eng::sdl::SilentAudio>(),
                                                      eng::FontTable());
    backend_->useConsole(eng::Console([this](const std::string& l) { console_.push_back(l); }));
  }
  void TearDown() override {
    backend_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  sdltest::TempDir dir_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<eng::sdl::SdlBackend> backend_;
  std::vector<std::string> console_;
};

TEST_P(PictureFileTest, SizedFromTheHeaderAndDecodedOnlyWhenSane) {
  const PictureCase& c = GetParam();
  const std::string path = dir_.file("sample");
  c.make(path);

  const std::optional<eng::Size> size = backend_->imageSize(path);
  ASSERT_EQ(size.has_value(), c.size.has_value());
  if (size) {
    EXPECT_EQ(size->width, c.size->width);
    EXPECT_EQ(size->height, c.size->height);
  }
  EXPECT_EQ(backend_->imageTextureCount(), 0u);  // nothing decoded yet

  // Drawn even so (as a picture the engine did not size would be): the
  // backend itself keeps from decoding what it refused.
  auto root = eng::newGroup();
  auto img = std::make_shared<eng::Image>();
  img->path = "sample";
  img->resolvedPath = path;
  img->width = img->height = 100;
  img->x = img->y = 100;
  root->insert(img);
  eng::DrawList list;
  list.build(*root, {200, 200});
  backend_->draw(list, 200, 200);
  backend_->draw(list, 200, 200);
  EXPECT_EQ(backend_->imageTextureCount(), c.drawn ? 1u : 0u);

  // One line at most, naming the file, however often it is asked for.
  int lines = 0;
  for (auto& l : console_)
    if (l.find("sample") != std::string::npos) ++lines;
  EXPECT_EQ(lines, c.line ? 1 : 0);
  if (c.line) {
    ASSERT_FALSE(console_.empty());
    EXPECT_NE(console_[0].find(c.line), std::string::npos) << console_[0];
  }
}

const std::vector<sdltest::Band> kRedBand = {{0, 1, kRed}};

const std::vector<PictureCase>& pictureCases() {
  static const std::vector<PictureCase> cases = {

        PictureCase{"Png", [](const std::string& p) { sdltest::writePng(p, 40, 20, kRedBand); }, eng::Size{40, 20},
                    nullptr, true},
        PictureCase{"Jpeg", [](const std::string& p) { sdltest::writeJpg(p, 30, 10, kRedBand); }, eng::Size{30, 10},
                    nullptr, true},
        PictureCase{"LargestSide", [](const std::string& p) { sdltest::writePng(p, 8192, 1, kRedBand); },
                    eng::Size{8192, 1}, nullptr, true},
        PictureCase{"TooWide", [](const std::string& p) { sdltest::writePng(p, 8193, 2, kRedBand); }, std::nullopt,
                    "8193 x 2", false},
        PictureCase{"TooTall", [](const std::string& p) { sdltest::writePng(p, 2, 9000, kRedBand); }, std::nullopt,
                    "2 x 9000", false},
        PictureCase{"HugeHeader", [](const std::string& p) { sdltest::writeBytes(p, pngHeader(100000, 100000)); },
                    std::nullopt, "100000 x 100000", false},
        // Sized from its header; its data is found wanting when drawn.
        PictureCase{"CutShort", [](const std::string& p) { sdltest::writeBytes(p, pngHeader(40, 20)); },
                    eng::Size{40, 20}, "could not be drawn", false},
        PictureCase{"NotAPicture", [](const std::string& p) { sdltest::writeBytes(p, "GIF89a and so on"); },
                    std::nullopt, "could not be drawn", false}};
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Sdl, PictureFileTest, ::testing::ValuesIn(pictureCases()),
    [](const auto& info) { return std::string(info.param.name); });

// A frame that shows many pictures no draw has met decodes them side by
// side: each is drawn or refused as it would be alone, with its one line,
// and the lines come in the frame's order. So it is when they were decoded
// early, before the backend was made (the first screen's pictures, while
// the window opens); one decoded early that the frame does not show is
// kept as one decoded ahead.
class PicturesInOneFrameTest : public PictureFileTest {
 protected:
  void drawEveryCase(bool early) {
    auto root = eng::newGroup();
    const auto& cases = pictureCases();
    std::vector<eng::Backend::Ahead> files;
    for (size_t i = 0; i < cases.size(); ++i) {
      const std::string name = std::string("sample_") + cases[i].name;
      cases[i].make(dir_.file(name));
      files.push_back({name, dir_.file(name)});
      auto img = std::make_shared<eng::Image>();
      img->path = name;
      img->resolvedPath = dir_.file(name);
      img->width = img->height = 20;
      img->x = 10 + 20.0 * static_cast<double>(i % 10);
      img->y = 10 + 20.0 * static_cast<double>(i / 10);
      root->insert(img);
    }
    sdltest::writePng(dir_.file("not_shown.png"), 4, 4, kRedBand);
    files.push_back({"not_shown.png", dir_.file("not_shown.png")});
    if (early) backend_->expectPictures(std::make_unique<eng::sdl::EarlyPictures>(files));
    eng::DrawList list;
    list.build(*root, {200, 200});
    backend_->draw(list, 200, 200);
    backend_->draw(list, 200, 200);

    size_t drawn = 0, seen = 0;
    for (const PictureCase& c : cases) {
      SCOPED_TRACE(c.name);
      if (c.drawn) ++drawn;
      if (!c.line) continue;
      // This case's one line, after the lines of the cases before it.
      const std::string name = std::string("sample_") + c.name;
      int lines = 0;
      for (size_t i = 0; i < console_.size(); ++i) {
        if (console_[i].find(name + " ") == std::string::npos && !console_[i].ends_with(name)) continue;
        ++lines;
        EXPECT_EQ(i, seen);
        EXPECT_NE(console_[i].find(c.line), std::string::npos) << console_[i];
      }
      EXPECT_EQ(lines, 1);
      ++seen;
    }
    EXPECT_EQ(console_.size(), seen);
    EXPECT_EQ(backend_->imageTextureCount(), drawn + (early ? 1 : 0));
    EXPECT_EQ(backend_->heldAheadCount(), early ? 1u : 0u);
  }
};

TEST_F(PicturesInOneFrameTest, AreDecodedTogetherAsEachWouldBeAlone) { drawEveryCase(false); }

TEST_F(PicturesInOneFrameTest, DecodedEarlyAreDrawnAsIfDecodedThen) { drawEveryCase(true); }

}  // namespace
