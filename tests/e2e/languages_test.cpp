// Every screen in every language, with the real fonts measuring: the bot
// plays a milkshake and opens the grown-ups check, and at each moment
// every text on screen must stand whole inside the screen and inside what
// holds it (a key's face, the check's panel, clear of its neighbours). In
// the pseudo-language (each text accented, 40 % longer and in brackets)
// a text without brackets is one that skipped the catalogues.
#include <SDL.h>
#include <SDL_ttf.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "bot.h"
#include "engine/engine.h"
#include "engine/fonts.h"
#include "engine/png_write.h"
#include "engine/sdl/audio.h"
#include "engine/sdl/backend.h"
#include "gameplay/numberWords.h"
#include "gameplay/parentalGate.h"
#include "utility/catalogue.h"
#include "utility/photoStore.h"

namespace {

std::vector<std::string> languages() {
  std::vector<std::string> out = {"", "en@pseudo"};
  std::ifstream in(WS_SOURCE_DIR "/po/LINGUAS");
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') out.push_back(line);
  return out;
}

std::string label(const std::string& lang) { return lang.empty() ? "en" : lang; }

struct Placed {
  eng::TextPtr text;
  eng::Bounds box;
  std::string where;  // the names of its groups, innermost first
};

void collect(const eng::ObjectPtr& o, const std::string& where, std::vector<Placed>& out) {
  if (!o->isVisible || o->alpha <= 0 || !o->drawn) return;
  const std::string here = o->name.empty() ? where : o->name + (where.empty() ? "" : " < " + where);
  if (o->kind() == eng::Kind::Text) {
    auto t = std::static_pointer_cast<eng::Text>(o);
    if (!t->text.empty()) out.push_back({t, t->contentBounds(), where});
    return;
  }
  if (o->isGroup())
    for (const auto& c : std::static_pointer_cast<eng::Group>(o)->children()) collect(c, here, out);
}

bool inside(const eng::Bounds& inner, const eng::Bounds& outer, double margin) {
  return inner.xMin >= outer.xMin + margin && inner.xMax <= outer.xMax - margin && inner.yMin >= outer.yMin + margin &&
         inner.yMax <= outer.yMax - margin;
}

bool overlap(const eng::Bounds& a, const eng::Bounds& b) {
  return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

std::string describe(const eng::Bounds& b) {
  std::ostringstream s;
  s << "[" << b.xMin << ".." << b.xMax << " x " << b.yMin << ".." << b.yMax << "]";
  return s.str();
}

// The SDL backend, measuring only (no window), on the game's fonts.
class LanguagesTest : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(TTF_Init(), 0);
  }
  static void TearDownTestSuite() {
    TTF_Quit();
    SDL_Quit();
  }

  void SetUp() override {
    eng::EngineConfig cfg;
    cfg.resourceDir = WS_RESOURCE_DIR;
    cfg.consoleSink = [this](const std::string& l) { console_.push_back(l); };
    eng::Resources files;
    files.setResourceDir(cfg.resourceDir);
    auto backend = std::make_unique<eng::sdl::SdlBackend>(nullptr, std::make_unique<eng::sdl::SilentAudio>(),
                                                          eng::standardFonts(files));
    engine_ = std::make_unique<eng::Engine>(cfg, std::move(backend));
    engine_->random().seed(7);
    game::StartOptions start;
    start.language = GetParam();
    start.parentalGate = true;
    // Photos enough for two pages of the corner's and the shelf's.
    photoDir_ = ::testing::TempDir() + "languages_photos_" + label(GetParam());
    std::filesystem::remove_all(photoDir_);
    {
      photoStore::Store store(photoDir_, eng::Console());
      const std::vector<std::uint8_t> rgb(6 * 9 * 3, 200);
      for (int i = 0; i < 14; ++i) store.add(eng::encodePng(6, 9, rgb.data(), 6 * 3));
    }
    start.photoFolder = photoDir_;
    start.version = "1.0";
    game_ = game::startup(*engine_, start);
  }
  void TearDown() override {
    game_.reset();
    engine_.reset();
    std::filesystem::remove_all(photoDir_);
  }

  // Every text now on screen, each checked; the moment names the place.
  void check(const std::string& moment) {
    std::vector<Placed> texts;
    collect(engine_->stage(), "", texts);
    const eng::Bounds screen{0, 0, eng::kLogicalWidth, eng::kLogicalHeight, true};
    for (const Placed& p : texts) {
      const std::string what = label(GetParam()) + ", " + moment + ": \"" + p.text->text + "\" in " + p.where;
      seen_.insert(p.text->text);
      // Which sentences had to be drawn smaller to fit.
      if (p.where.rfind("prompt", 0) == 0 && p.text->fontSize < 48 && shrunk_.insert(p.text->text).second)
        std::printf("smaller to fit: %s \"%s\" at %g\n", label(GetParam()).c_str(), p.text->text.c_str(),
                    p.text->fontSize);
      if (p.where.rfind("cardName", 0) == 0) {
        // A flavor's name on the band at the foot of its card (the strip
        // carries cards beyond the screen's edges).
        const eng::Group* card = p.text->parent() ? p.text->parent()->parent() : nullptr;
        ASSERT_TRUE(card) << what;
        const eng::Bounds c = card->contentBounds();
        const double h = c.yMax - c.yMin;
        // The band's inside, less its rounded ends; a text's box holds its
        // font's whole line height, so it may come nearer top and bottom.
        const eng::Bounds band{c.xMin + 20, c.yMin + h * 418 / 569 + 2, c.xMax - 20, c.yMin + h * 546 / 569 - 2, true};
        EXPECT_TRUE(inside(p.box, band, 0)) << what << " " << describe(p.box) << " leaves its card's band "
                                            << describe(band);
        continue;
      }
      EXPECT_TRUE(inside(p.box, screen, 10)) << what << " " << describe(p.box) << " leaves the screen";
      // A key's label inside its face.
      if (auto parent = p.text->parent()) {
        for (const auto& c : parent->children())
          if (c->kind() == eng::Kind::RoundedRect && parent->name.rfind("gateKey", 0) == 0) {
            EXPECT_TRUE(inside(p.box, c->contentBounds(), 6)) << what << " " << describe(p.box) << " is wider than its key";
          }
      }
      // The works' names and licences, and each language's name in itself,
      // are not the catalogue's to translate.
      const bool foreign = p.where.find("cornerLanguage_") != std::string::npos ||
                           p.text->name == "aboutCredits" || p.text->name == "aboutName";
      if (GetParam() == "en@pseudo" && !symbol(p.text->text) && !foreign) {
        EXPECT_NE(p.text->text.find('['), std::string::npos) << what << " is not from the catalogue";
      }
    }
    // The check's texts stand clear of each other and of its controls.
    if (auto gate = bot_->find("parentalGate")) {
      std::vector<std::pair<std::string, eng::Bounds>> parts;
      for (const char* name : {"gateTitle", "gateQuestion", "gateClose", "gateEntry", "gateKeypad"})
        if (auto o = bot_->find(name)) parts.push_back({name, o->contentBounds()});
      for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = i + 1; j < parts.size(); ++j)
          if (overlap(parts[i].second, parts[j].second))
            ADD_FAILURE() << label(GetParam()) << ", " << moment << ": " << parts[i].first << " "
                          << describe(parts[i].second) << " runs into " << parts[j].first << " "
                          << describe(parts[j].second);
      if (auto panel = bot_->find("gatePanel")) {
        for (const auto& [name, box] : parts) {
          EXPECT_TRUE(inside(box, panel->contentBounds(), 8)) << label(GetParam()) << ": " << name << " leaves the panel";
        }
      }
    }
  }
  // Digits, page numbers ("1 / 2"), arrows and the close button's cross
  // are the same in every language.
  static bool symbol(const std::string& s) {
    return s == "X" || s == "<" || s == ">" ||
           std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || c == ' ' || c == '/'; });
  }

  // Every text of the corner's page inside its panel, clear of each other.
  void checkCornerPage(const std::string& moment) {
    check(moment);
    auto page = bot_->find("cornerPage");
    auto panel = bot_->find("cornerPanel");
    ASSERT_TRUE(page && panel) << moment;
    std::vector<Placed> texts;
    collect(page, "", texts);
    for (size_t i = 0; i < texts.size(); ++i) {
      const std::string what = label(GetParam()) + ", " + moment + ": \"" + texts[i].text->text + "\"";
      EXPECT_TRUE(inside(texts[i].box, panel->contentBounds(), 8)) << what << " " << describe(texts[i].box) << " leaves the panel";
      for (size_t j = i + 1; j < texts.size(); ++j)
        if (overlap(texts[i].box, texts[j].box))
          ADD_FAILURE() << what << " " << describe(texts[i].box) << " runs into \"" << texts[j].text->text << "\" "
                        << describe(texts[j].box);
    }
    // A key's or a switch row's words inside their key, clear of the switch.
    for (const Placed& p : texts) {
      auto parent = p.text->parentGroup();
      if (!parent || parent->name == "cornerPage") continue;
      for (const auto& c : parent->children())
        if (c->kind() == eng::Kind::RoundedRect) {
          EXPECT_TRUE(inside(p.box, c->contentBounds(), 6))
              << label(GetParam()) << ", " << moment << ": \"" << p.text->text << "\" is wider than its key";
          break;
        }
    }
    // The keys and switches stand clear of each other.
    std::vector<eng::ObjectPtr> keys;
    for (const auto& c : std::static_pointer_cast<eng::Group>(page)->children())
      if (c->isGroup() && c->name.rfind("corner", 0) == 0 && c->name != "cornerNote") keys.push_back(c);
    for (size_t i = 0; i < keys.size(); ++i)
      for (size_t j = i + 1; j < keys.size(); ++j)
        EXPECT_FALSE(overlap(keys[i]->contentBounds(), keys[j]->contentBounds()))
            << label(GetParam()) << ", " << moment << ": " << keys[i]->name << " runs into " << keys[j]->name;
    for (const char* sw : {"cornerSound", "cornerMusic", "cornerFullscreen", "cornerStay"}) {
      auto words = bot_->find(std::string(sw) + "Label");
      auto control = bot_->find(sw);
      if (words && control) {
        EXPECT_FALSE(overlap(words->contentBounds(), control->contentBounds()))
            << label(GetParam()) << ": the words of " << sw << " run into its switch";
      }
    }
  }

  // Taps a key of the corner by name.
  void tapNamed(const std::string& name) {
    auto o = bot_->find(name);
    ASSERT_TRUE(o) << label(GetParam()) << ": no " << name;
    bot_->tap(bot::Bot::centre(o));
    bot_->wait(300);
  }

  std::string photoDir_;

  std::unique_ptr<eng::Engine> engine_;
  std::shared_ptr<game::Game> game_;
  std::unique_ptr<bot::Bot> bot_;
  std::vector<std::string> console_;
  std::set<std::string> seen_, shrunk_;
};

TEST_P(LanguagesTest, EveryTextFitsItsPlaceOnEveryScreen) {
  bot_ = std::make_unique<bot::Bot>(*engine_, bot::Hooks{[this] { engine_->step(); },
                                                         [this](const std::string& m) { check(m); }, {}});
  ASSERT_TRUE(bot_->waitForScene("scene_menu"));
  bot_->wait(300);
  auto more = bot_->find("more_games");
  ASSERT_TRUE(more);
  bot_->tap(bot::Bot::centre(more));
  ASSERT_TRUE(bot_->within([&] { return bot_->find("gateQuestion") != nullptr; }, 1000));
  bot_->wait(300);
  check("the grown-ups check");

  // The longest questions the check can ask, each in the question's place.
  auto question = std::static_pointer_cast<eng::Text>(bot_->find("gateQuestion"));
  const catalogue::Catalogue& words = game_->catalogue();
  std::vector<std::string> asked;
  auto add = [&](const char* pattern, int a, int b) {
    asked.push_back(catalogue::format(words.tr(pattern), {numberWords::inWords(words, a), numberWords::inWords(words, b)}));
  };
  for (int b = 2; b <= 9; ++b)
    for (int a = 2; a <= 99; ++a) {
      add("What is %1$s plus %2$s?", a, b);
      add("What is %1$s minus %2$s?", a, b);
      if (a <= 9) add("What is %1$s times %2$s?", a, b);
    }
  std::sort(asked.begin(), asked.end(), [](const std::string& x, const std::string& y) { return x.size() > y.size(); });
  asked.resize(40);
  for (const std::string& q : asked) {
    parentalGate::showQuestion(*question, q);
    check("the question \"" + q + "\"");
  }
  if (auto close = bot_->find("gateClose")) bot_->tap(bot::Bot::centre(close));
  bot_->wait(300);

  // The grown-ups' corner, page by page, behind its button held and the check.
  auto button = bot_->find("cornerButton");
  ASSERT_TRUE(button);
  bot_->press(bot::Bot::centre(button));
  bot_->wait(2200);
  bot_->release(bot::Bot::centre(button));
  ASSERT_TRUE(bot_->within([&] { return bot_->find("gateQuestion") != nullptr; }, 1000));
  const int answer = bot_->find("parentalGate")->fields<parentalGate::Question>().answer;
  for (char d : std::to_string(answer)) tapNamed(std::string("gateKey") + d);
  ASSERT_TRUE(bot_->within([&] { return bot_->find("corner") != nullptr; }, 1000));
  checkCornerPage("the grown-ups' corner");
  tapNamed("cornerLanguage");
  checkCornerPage("the corner's languages");
  tapNamed("cornerBack");
  tapNamed("cornerPhotos");
  checkCornerPage("the corner's photos");
  tapNamed("cornerDeleteAll");
  checkCornerPage("the corner's photos, asking again before deleting");
  tapNamed("cornerPhotosNext");
  checkCornerPage("the corner's second page of photos");
  tapNamed("cornerBack");
  tapNamed("cornerAbout");
  checkCornerPage("the corner's about page");
  tapNamed("cornerClose");
  ASSERT_FALSE(bot_->find("corner"));

  // The shelf.
  tapNamed("shelfButton");
  check("the shelf");
  if (auto t = bot_->find("shelfTitle"), home = bot_->find("shelfHome"); t && home) {
    EXPECT_FALSE(overlap(t->contentBounds(), home->contentBounds())) << label(GetParam()) << ": the shelf's title runs into home";
  }
  tapNamed("shelfHome");

  ASSERT_TRUE(bot_->playMilkshake("vanilla")) << bot_->failure();
  // The prompts were all on screen at some moment.
  for (const char* prompt : {"Add ingredients to the cup!", "Power on the machine!", "Press the mix button!",
                             "Press the whipped topping button!", "For grown-ups", "Clear", "Sound", "Music",
                             "About this game", "More games", "Back", "Delete all", "Tap again to delete all",
                             "Free software under the MIT licence.", "Made with these fonts and libraries:",
                             "My milkshakes"})
    EXPECT_TRUE(seen_.count(words.tr(prompt))) << label(GetParam()) << ": \"" << words.tr(prompt) << "\" never shown";
}

INSTANTIATE_TEST_SUITE_P(Catalogues, LanguagesTest, ::testing::ValuesIn(languages()),
                         [](const ::testing::TestParamInfo<std::string>& i) {
                           std::string n;
                           for (char c : label(i.param)) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return n;
                         });

}  // namespace
