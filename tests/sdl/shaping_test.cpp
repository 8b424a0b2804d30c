// Texts in the scripts that the game's own fonts lack, measured through the
// SDL backend on the resource folder's fonts: each is set in the fallback
// that has its letters, and shaped (Arabic joined, Devanagari's clusters
// formed), or it would come out as boxes or as loose letters.
#include <SDL.h>
#include <SDL_ttf.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/fonts.h"
#include "engine/resources.h"
#include "engine/sdl/audio.h"
#include "engine/sdl/backend.h"

namespace {

class ShapingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(TTF_Init(), 0);
    eng::Resources files;
    files.setResourceDir(WS_RESOURCE_DIR);
    fonts_ = eng::standardFonts(files);
    backend_ = std::make_unique<eng::sdl::SdlBackend>(nullptr, std::make_unique<eng::sdl::SilentAudio>(), fonts_);
  }
  void TearDown() override {
    backend_.reset();
    TTF_Quit();
    SDL_Quit();
  }
  double width(const std::string& text, const std::string& font = "Arial") {
    return backend_->measureText(text, font, kSize, 0).width;
  }
  static constexpr double kSize = 40;
  eng::FontTable fonts_;
  std::unique_ptr<eng::sdl::SdlBackend> backend_;
};

TEST_F(ShapingTest, EveryFontHasItsFallbacksForTheOtherScripts) {
  for (const char* name : {"Arial", "ArialBold", "CherryBomb"}) {
    const auto chain = fonts_.chainFor(name);
    ASSERT_GE(chain.size(), 5u) << name;
    for (const char* file : {"NotoSansArabic", "NotoSansDevanagari", "NotoSansCJKjp", "NotoSansCJKsc"}) {
      bool found = false;
      for (const auto& f : chain) found = found || f.find(file) != std::string::npos;
      EXPECT_TRUE(found) << name << " lacks a fallback " << file;
    }
  }
}

TEST_F(ShapingTest, ChineseAndJapaneseComeFromTheirFontsAtFullWidth) {
  // A character of these scripts is an em wide; the sans's missing-glyph
  // box is far narrower. (The title font has kana of its own.)
  const struct {
    const char* text;
    const char* font;
  } cases[] = {{"把配料", "Arial"}, {"把配料", "ArialBold"}, {"把配料", "CherryBomb"},
               {"おとな", "Arial"}, {"おとな", "ArialBold"}};
  for (const auto& [text, font] : cases) {
    const double w = width(text, font);
    EXPECT_GT(w, 2.7 * kSize) << text << " in " << font;
    EXPECT_LT(w, 3.2 * kSize) << text << " in " << font;
  }
}

TEST_F(ShapingTest, ArabicLettersJoin) {
  // Joined, a letter between two others is a short stroke of the line;
  // unshaped, each would stand alone at its full isolated width.
  const double one = width("ب"), three = width("ببب");
  EXPECT_GT(one, 0.2 * kSize);
  EXPECT_LT(three, 2.4 * one);
}

TEST_F(ShapingTest, DevanagariClustersForm) {
  // क + virama + ष forms the one conjunct क्ष, narrower than its parts side
  // by side; and the vowel sign ि, typed after its consonant, is drawn
  // before it, on one cluster no wider than the two.
  const double ka = width("क"), ssa = width("ष"), virama = width("्");
  EXPECT_GT(ka, 0.3 * kSize);
  EXPECT_LT(width("क्ष"), ka + ssa + virama - 0.2 * kSize);
  EXPECT_LE(width("कि"), ka + width("ि") + 1);
}

}  // namespace
