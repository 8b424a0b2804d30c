// Turned pictures drawn by the SDL backend on the software renderer in a
// large window (5120 x 2880), read back and compared with the drawing
// expected of them: each window pixel sampled from the picture file
// through the inverse of the picture's transform. SDL's software triangle
// blitter works out texture coordinates in 32-bit integers; a large
// picture, or a small one large on screen, drawn as two triangles would
// come out as streaks or crash.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/sdl/audio.h"
#include "engine/sdl/backend.h"
#include "test_files.h"

namespace {

constexpr int kW = 5120, kH = 2880;
constexpr eng::Color kQuarterRed{1, 0, 0, 1}, kQuarterGreen{0, 1, 0, 1}, kQuarterBlue{0, 0, 1, 1}, kQuarterWhite{1, 1, 1, 1};

struct TurnedCase {
  const char* name;
  int fileW, fileH;       // a picture of flat colour quarters of this size; 0: the shipped sugar
  double drawW, drawH;    // its size on screen, in pixels
  double rotation;        // degrees
};

void PrintTo(const TurnedCase& c, std::ostream* os) { *os << c.name; }

class TurnedTest : public ::testing::TestWithParam<TurnedCase> {
 protected:
  void SetUp() override {
    sdltest::useOffscreenSdl();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("turned test", 0, 0, kW, kH, 0);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    backend_ = std::make_unique<eng::sdl::SdlBackend>(renderer_, std::make_unique<eng::sdl::SilentAudio>(),
                                                      eng::FontTable());
    backend_->useConsole(eng::Console([this](const std::string& l) { console_.push_back(l); }));
  }
  void TearDown() override {
    backend_.reset();
    if (source_) SDL_FreeSurface(source_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  // Draws the list on black and reads the window back.
  std::vector<Uint32> render(const eng::DrawList& list) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    backend_->draw(list, kW, kH);
    std::vector<Uint32> px(static_cast<size_t>(kW) * kH);
    EXPECT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), kW * 4), 0);
    SDL_RenderPresent(renderer_);
    return px;
  }

  // The colour the file has at a point of the picture's own box, over
  // black, at the file's pixel there moved by (dx, dy) pixels; black
  // outside it.
  Uint32 expected(const eng::Affine& inverse, const eng::Bounds& box, double x, double y, int dx = 0,
                  int dy = 0) const {
    const eng::Point p = inverse.apply({x, y});
    const double u = (p.x - box.xMin) / box.width(), v = (p.y - box.yMin) / box.height();
    if (u < 0 || v < 0 || u >= 1 || v >= 1) return 0xFF000000u;
    const int sx = std::clamp(static_cast<int>(u * source_->w) + dx, 0, source_->w - 1);
    const int sy = std::clamp(static_cast<int>(v * source_->h) + dy, 0, source_->h - 1);
    const Uint32 s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source_->pixels) + sy * source_->pitch)[sx];
    const Uint32 a = s >> 24;
    auto ch = [&](int shift) { return (((s >> shift) & 0xFF) * a / 255) << shift; };
    return 0xFF000000u | ch(16) | ch(8) | ch(0);
  }

  static bool near(Uint32 a, Uint32 b, int tol) {
    for (int shift : {16, 8, 0})
      if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tol) return false;
    return true;
  }

  sdltest::TempDir dir_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<eng::sdl::SdlBackend> backend_;
  SDL_Surface* source_ = nullptr;  // the file's pixels, ARGB8888
  std::vector<std::string> console_;
};

TEST_P(TurnedTest, LooksAsThePictureTurned) {
  const TurnedCase& c = GetParam();
  std::string file;
  if (c.fileW == 0) {
    file = std::string(WS_RESOURCE_DIR) + "/assets/images/ingredients/sugar.png";
  } else {
    file = dir_.file("quarters.png");
    sdltest::writeQuarters(file, c.fileW, c.fileH, kQuarterRed, kQuarterGreen, kQuarterBlue, kQuarterWhite);
  }
  SDL_Surface* loaded = IMG_Load(file.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  source_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(source_, nullptr);

  // The screen is the window's pixels, one to one.
  auto root = eng::newGroup();
  auto img = std::make_shared<eng::Image>();
  img->path = "picture";
  img->resolvedPath = file;
  img->width = c.drawW;
  img->height = c.drawH;
  img->x = kW / 2.0;
  img->y = kH / 2.0;
  img->rotation = c.rotation;
  root->insert(img);
  eng::DrawList list;
  list.build(*root, {kW, kH});
  ASSERT_EQ(list.entries().size(), 1u);
  const eng::DrawEntry& e = list.entries()[0];
  const std::optional<eng::Affine> inverse = e.transform.inverse();
  ASSERT_TRUE(inverse);

  // Twice: the first draw and the one after it (where copies are kept).
  for (int round = 0; round < 2; ++round) {
    const std::vector<Uint32> got = render(list);
    // Every third pixel each way; one that matches nothing at its place
    // or a pixel beside it is wrong. Edges and the borders of the
    // quarters may be off by a pixel's place (of the window's, or of the
    // file's when it is drawn larger) or a shade of filtering.
    int wrong = 0, inside = 0;
    for (int y = 1; y < kH - 1; y += 3)
      for (int x = 1; x < kW - 1; x += 3) {
        if (expected(*inverse, e.box, x + 0.5, y + 0.5) != 0xFF000000u) ++inside;
        bool found = false;
        for (int sy = -1; sy <= 1 && !found; ++sy)
          for (int sx = -1; sx <= 1 && !found; ++sx) {
            const Uint32 want = expected(*inverse, e.box, x + 0.5, y + 0.5, sx, sy);
            for (int dy = -1; dy <= 1 && !found; ++dy)
              for (int dx = -1; dx <= 1 && !found; ++dx)
                found = near(want, got[static_cast<size_t>(y + dy) * kW + x + dx], 40);
          }
        if (!found) ++wrong;
      }
    ASSERT_GT(inside, 1000);
    EXPECT_LE(wrong, inside / 50) << "round " << round << ": " << wrong << " of " << inside
                                  << " sampled pixels inside the picture";
  }
  EXPECT_TRUE(console_.empty()) << console_.front();
}

INSTANTIATE_TEST_SUITE_P(
    Sdl, TurnedTest,
    ::testing::Values(
        // The sugar tipping over the cup, as large as a 5120 x 2880 window
        // stretches it.
        TurnedCase{"ShippedSugarTipping", 0, 0, 1667, 973, 130},
        TurnedCase{"ShippedSugarHalfWay", 0, 0, 1667, 973, 65},
        TurnedCase{"Wide8192x2048", 8192, 2048, 3000, 750, 30},
        TurnedCase{"Wide7000x2048", 7000, 2048, 3000, 880, -20},
        TurnedCase{"Tall2048x8192", 2048, 8192, 700, 2800, 100},
        TurnedCase{"Largest8192x8192", 8192, 8192, 2600, 2600, 45},
        // A small picture far larger than the window.
        TurnedCase{"SmallDrawnHuge", 600, 400, 9000, 6000, 20}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
