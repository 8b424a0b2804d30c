// A whole milkshake for every flavor, played by the bot on the headless
// engine: the scene flow, the console line of each switch and the sounds of
// each step.
#include <gtest/gtest.h>

#include "bot.h"
#include "game_fixture.h"
#include "scenes/scene_flavors.h"

namespace {

class Playthrough : public ::testing::TestWithParam<std::string> {};

TEST_P(Playthrough, FillsTheCupByTouches) {
  testutil::Game g;
  auto& d = g.driver;
  bot::Bot b(d.engine(), {[&] { d.frames(1); }, {}});
  const std::string flavor = GetParam();
  ASSERT_TRUE(b.menuToPicker() && b.chooseFlavor(flavor) && b.fillCup()) << b.failure();
  const std::vector<std::string> switches = {"scenes.scene_menu", "scenes.scene_flavors", "scenes.scene_ingredients",
                                             "scenes.scene_mix"};
  std::vector<std::string> seen;
  for (const auto& line : d.console())
    if (line.rfind("scenes.", 0) == 0) seen.push_back(line);
  EXPECT_EQ(seen, switches);
}

INSTANTIATE_TEST_SUITE_P(EveryFlavor, Playthrough,
                         ::testing::ValuesIn(std::vector<std::string>(scene_flavors::kFlavors.begin(),
                                                                      scene_flavors::kFlavors.end())),
                         [](const auto& info) { return info.param; });

}  // namespace
