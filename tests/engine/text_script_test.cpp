// What the engine knows of a text's writing: its code points, the script
// and direction its shaping takes, and the order in which a font's
// fallbacks are tried for it.
#include <gtest/gtest.h>

#include "engine/fonts.h"

namespace {

// Broken bytes never swallow the good text around them: decoding puts U+FFFD for each byte that
// fits no valid sequence and goes on with the next. The cut-short E2 82 therefore gives two marks,
// not one, and in a, 80, z the z survives.
TEST(TextScriptTest, CodePointsOfGoodAndBrokenText) {
  EXPECT_EQ(eng::codePoints("aé€😀"), (std::vector<char32_t>{U'a', U'é', U'€', U'😀'}));
  const struct {
    const char* what;
    std::string bytes;
    std::vector<char32_t> points;
  } broken[] = {
      {"a lone continuation byte", "a\x80z", {U'a', 0xFFFD, U'z'}},
      {"a sequence cut short", "\xE2\x82", {0xFFFD, 0xFFFD}},
      {"an overlong slash", "\xC0\xAF", {0xFFFD, 0xFFFD}},
      {"a surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
      {"a byte no sequence starts with", "\xFF", {0xFFFD}},
  };
  for (const auto& c : broken) EXPECT_EQ(eng::codePoints(c.bytes), c.points) << c.what;
}

// Letters without a script of their own here, such as Latin and Cyrillic, and digits are passed
// over, so "F11 ضع" is decided by its first Arabic letter. Text with nothing else, or none at all,
// gives the default value. Japanese kana and Chinese share one answer.
TEST(TextScriptTest, TheFirstLetterOfAScriptOfItsOwnDecides) {
  const struct {
    const char* text;
    eng::TextScript script;
  } cases[] = {
      {"Press the mix button!", {}},
      {"Нажми кнопку миксера!", {}},
      {"¡Enciende la máquina!", {}},
      {"ضع المكونات في الكوب!", {"Arab", true}},
      {"F11 ضع", {"Arab", true}},
      {"कप में सामग्री डालो!", {"Deva", false}},
      {"カップに ざいりょうを いれよう！", {"Hani", false}},
      {"把配料放进杯子里！", {"Hani", false}},
      {"7", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(eng::scriptOf(c.text), c.script) << c.text;
}

TEST(TextScriptTest, FallbacksComeAfterTheOwnFileAndTheLanguagesOwnFirst) {
  eng::FontTable t;
  t.set("Arial", "sans.ttf");
  t.set("CherryBomb", "title.otf");
  t.addFallback("Arial", "arabic.ttf");
  t.addFallback("Arial", "cjk-jp.otf", "ja");
  t.addFallback("Arial", "cjk-sc.otf", "zh");
  using Chain = std::vector<std::string>;
  EXPECT_EQ(t.chainFor("Arial"), (Chain{"sans.ttf", "arabic.ttf", "cjk-jp.otf", "cjk-sc.otf"}));
  // The language zh_CN matches the fallback added for zh, which moves up right behind the font's
  // own file. The others keep the order they were added in.
  EXPECT_EQ(t.chainFor("Arial", "zh_CN"), (Chain{"sans.ttf", "cjk-sc.otf", "arabic.ttf", "cjk-jp.otf"}));
  EXPECT_EQ(t.chainFor("Arial", "ja"), (Chain{"sans.ttf", "cjk-jp.otf", "arabic.ttf", "cjk-sc.otf"}));
  // No fallback was added for es, so the order stays as added; the name default leads to Arial's
  // chain.
  EXPECT_EQ(t.chainFor("default", "es"), (Chain{"sans.ttf", "arabic.ttf", "cjk-jp.otf", "cjk-sc.otf"}));
  EXPECT_EQ(t.chainFor("Unknown"), (Chain{"sans.ttf", "arabic.ttf", "cjk-jp.otf", "cjk-sc.otf"}))
      << "an unknown name is Arial, fallbacks and all";
  // A known font without fallbacks does not borrow Arial's.
  EXPECT_EQ(t.chainFor("CherryBomb"), (Chain{"title.otf"}));
  EXPECT_TRUE(eng::FontTable{}.chainFor("Arial").empty());
}

}  // namespace
