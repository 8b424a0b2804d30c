// See-through pictures copied in pieces (engine/sdl/pieces.h): the pieces
// hold every pixel that is not clear, the opaque ones nothing but opaque
// pixels, none overlaps another, and copied onto a picture they draw what
// one blended copy of the whole would, pixel for pixel, wherever they land.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pieces.h"

namespace {

constexpr int kPieceW = 45, kPieceH = 29;  // not a multiple of a piece's side

// A picture's alpha at (x, y); the colour comes from the place.
struct PieceCase {
  const char* name;
  std::function<int(int x, int y)> alpha;
  bool wholeCopy;  // no run is clear or opaque: no pieces, copied whole
};

std::vector<std::uint32_t> pixelsOf(const PieceCase& c) {
  std::vector<std::uint32_t> px(static_cast<size_t>(kPieceW) * kPieceH);
  for (int y = 0; y < kPieceH; ++y)
    for (int x = 0; x < kPieceW; ++x)
      px[static_cast<size_t>(y) * kPieceW + x] = (static_cast<std::uint32_t>(c.alpha(x, y)) << 24) |
                                            static_cast<std::uint32_t>((x * 5) << 16 | (y * 7) << 8 | (x ^ y));
  return px;
}

const PieceCase kPictures[] = {
    {"Clear", [](int, int) { return 0; }, false},
    {"Opaque", [](int, int) { return 255; }, false},
    // A tile: a clear pixel around it and cut corners, opaque inside.
    {"Tile",
     [](int x, int y) {
       if (x == 0 || y == 0 || x == kPieceW - 1 || y == kPieceH - 1) return 0;
       const int dx = std::min(x, kPieceW - 1 - x), dy = std::min(y, kPieceH - 1 - y);
       return dx + dy < 6 ? 0 : 255;
     },
     false},
    // An icon: opaque middle, soft edge, clear around.
    {"SoftEdge",
     [](int x, int y) {
       const int d = std::max(std::abs(2 * x - kPieceW), std::abs(2 * y - kPieceH));
       return d < 20 ? 255 : d < 26 ? 255 - 40 * (d - 19) : 0;
     },
     false},
    {"HalfAndHalf", [](int x, int) { return x < 20 ? 0 : 255; }, false},
    {"SeeThroughEverywhere", [](int x, int y) { return 1 + (x * 31 + y * 17) % 254; }, true},
    {"Speckled", [](int x, int y) { return (x * 7 + y * 3) % 5 == 0 ? 128 : (x + y) % 2 ? 255 : 0; }, true},
};

class PiecesTest : public ::testing::TestWithParam<PieceCase> {};

TEST_P(PiecesTest, HoldEveryPixelThatShowsOnceAndTheOpaqueOnesAlone) {
  const PieceCase& c = GetParam();
  const std::vector<std::uint32_t> px = pixelsOf(c);
  const std::vector<eng::sdl::Piece> pieces = eng::sdl::piecesOf(px.data(), kPieceW * 4, kPieceW, kPieceH);
  ASSERT_EQ(pieces.empty(), c.wholeCopy);
  if (pieces.empty()) return;
  std::vector<int> holders(px.size(), 0);
  for (const eng::sdl::Piece& p : pieces)
    for (int y = p.src.y; y < p.src.y + p.src.h; ++y)
      for (int x = p.src.x; x < p.src.x + p.src.w; ++x) {
        ASSERT_TRUE(x >= 0 && y >= 0 && x < kPieceW && y < kPieceH) << "a piece beyond the picture at " << x << "," << y;
        ++holders[static_cast<size_t>(y) * kPieceW + x];
        if (p.opaque) {
          EXPECT_EQ(px[static_cast<size_t>(y) * kPieceW + x] >> 24, 255u) << "at " << x << "," << y;
        }
      }
  for (int y = 0; y < kPieceH; ++y)
    for (int x = 0; x < kPieceW; ++x) {
      const size_t i = static_cast<size_t>(y) * kPieceW + x;
      EXPECT_LE(holders[i], 1) << "pieces overlap at " << x << "," << y;
      if (px[i] >> 24) {
        EXPECT_EQ(holders[i], 1) << "a pixel that shows is in no piece at " << x << "," << y;
      }
    }
}

// Onto a window-like picture (no alpha, patterned), at places inside it
// and partly beyond each edge: the same pixels as one blended copy. With
// the opaque pieces from the twin in the window's format, the same bytes
// as without it.
TEST_P(PiecesTest, CopiedInPiecesTheyDrawWhatABlendedCopyDraws) {
  const PieceCase& c = GetParam();
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  const std::vector<std::uint32_t> px = pixelsOf(c);
  const std::vector<eng::sdl::Piece> pieces = eng::sdl::piecesOf(px.data(), kPieceW * 4, kPieceW, kPieceH);
  constexpr int kOutW = 80, kOutH = 60;
  enum class How { Whole, Pieces, WithTwin };
  auto draw = [&](How how, int x, int y) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, kOutW, kOutH, 32, SDL_PIXELFORMAT_RGB888);
    for (int yy = 0; yy < kOutH; ++yy)
      for (int xx = 0; xx < kOutW; ++xx)
        static_cast<std::uint32_t*>(out->pixels)[yy * out->pitch / 4 + xx] =
            static_cast<std::uint32_t>(((xx * 3) & 0xFF) << 16 | ((yy * 4) & 0xFF) << 8 | 0x40);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(out);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPieceW, kPieceH);
    SDL_UpdateTexture(t, nullptr, px.data(), kPieceW * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_Texture* twin = nullptr;
    if (how == How::WithTwin) {
      twin = eng::sdl::opaqueTwin(r, SDL_PIXELFORMAT_RGB888, px.data(), kPieceW * 4, kPieceW, kPieceH, pieces);
      const bool anyOpaque = std::any_of(pieces.begin(), pieces.end(), [](const auto& p) { return p.opaque; });
      EXPECT_EQ(twin != nullptr, anyOpaque);
    }
    if (how != How::Whole) {
      eng::sdl::copyPieces(r, t, pieces, x, y, twin);
    } else {
      const SDL_Rect dst{x, y, kPieceW, kPieceH};
      SDL_RenderCopy(r, t, nullptr, &dst);
    }
    SDL_RenderFlush(r);
    std::vector<std::uint32_t> got(static_cast<size_t>(kOutW) * kOutH);
    for (int yy = 0; yy < kOutH; ++yy)
      for (int xx = 0; xx < kOutW; ++xx)
        got[static_cast<size_t>(yy) * kOutW + xx] =
            static_cast<std::uint32_t*>(out->pixels)[yy * out->pitch / 4 + xx] & (how == How::Whole ? 0xFFFFFFu : ~0u);
    if (twin) SDL_DestroyTexture(twin);
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(out);
    return got;
  };
  if (pieces.empty()) return;  // copied whole, as the plain way
  for (const SDL_Point at : {SDL_Point{10, 12}, SDL_Point{-17, 3}, SDL_Point{60, -9}, SDL_Point{51, 44}}) {
    const auto whole = draw(How::Whole, at.x, at.y), parts = draw(How::Pieces, at.x, at.y),
               twinned = draw(How::WithTwin, at.x, at.y);
    int differing = 0, differingBytes = 0;
    for (size_t i = 0; i < whole.size(); ++i) {
      differing += whole[i] != (parts[i] & 0xFFFFFF);
      differingBytes += parts[i] != twinned[i];
    }
    EXPECT_EQ(differing, 0) << "copied at " << at.x << "," << at.y;
    EXPECT_EQ(differingBytes, 0) << "copied with the twin at " << at.x << "," << at.y;
  }
  SDL_Quit();
}

INSTANTIATE_TEST_SUITE_P(Sdl, PiecesTest, ::testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
