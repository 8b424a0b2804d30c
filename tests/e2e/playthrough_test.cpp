// A whole milkshake for every flavor, played by the bot on the headless
// engine: the scene flow, the console line of each switch and the sounds of
// each step.
#include <gtest/gtest.h>

#include <map>

#include "utility/events.h"
#include "bot.h"
#include "game_fixture.h"
#include "scenes/scene_ingredients.h"
#include "utility/flavors.h"

namespace {

// The bus events sent while each screen was shown, by name and count.
using Counts = std::map<std::string, size_t>;

class Playthrough : public ::testing::TestWithParam<std::string> {};

TEST_P(Playthrough, MakesAWholeMilkshakeByTouches) {
  testutil::Game g;
  auto& d = g.driver;
  // Each switch prints its line as it happens: the bus events sent before
  // it belong to the screen before it.
  std::vector<std::pair<std::string, size_t>> marks = {{"scene_menu", 0}};
  d.watchConsole([&](const std::string& line) {
    if (line.rfind("scenes.", 0) == 0) marks.push_back({line.substr(7), d.busEvents().size()});
  });
  bot::Bot b(d.engine(), {[&] { d.frames(1); }, {}, {}});
  const std::string flavor = GetParam();
  const bool played = b.playMilkshake(flavor);
  d.watchConsole(nullptr);
  ASSERT_TRUE(played) << b.failure();

  std::vector<std::pair<std::string, Counts>> screens;
  for (size_t i = 0; i < marks.size(); ++i) {
    Counts c;
    const size_t end = i + 1 < marks.size() ? marks[i + 1].second : d.busEvents().size();
    for (size_t k = marks[i].second; k < end; ++k) {
      const auto& e = d.busEvents()[k];
      std::string name = e.name;
      if (name == "stop_sound")
        if (auto* p = e.data<game::events::StopSound>()) name += ":" + p->sound;
      ++c[name];
    }
    screens.push_back({marks[i].first, c});
  }

  std::vector<std::string> switches;
  for (const auto& line : d.console())
    if (line.rfind("scenes.", 0) == 0) switches.push_back(line);
  // The start-up switch, then those of the milkshake.
  EXPECT_EQ(switches, (std::vector<std::string>{"scenes.scene_menu", "scenes.scene_flavors", "scenes.scene_ingredients",
                                                "scenes.scene_mix", "scenes.scene_decorate", "scenes.scene_menu"}));
  std::string order;
  for (auto& [name, counts] : screens) order += name + " ";
  ASSERT_EQ(screens.size(), 6u) << order;
  EXPECT_EQ(screens[4].first, "scene_decorate");
  EXPECT_EQ(screens[0].second["button_sound"], 1u);  // play
  EXPECT_EQ(screens[1].second["button_sound"], 1u);  // the card

  // Filling: a slide-in per step, a pour per use, three pops of ice cream.
  const auto steps = scene_ingredients::ingredientList(flavor);
  size_t pours = 0;
  for (const auto& key : steps) {
    const auto& spec = *scene_ingredients::ingredientSpec(key);
    if (key != "ice" && key != "scoop") pours += spec.isGroup ? static_cast<size_t>(spec.num) : 1;
  }
  Counts& fill = screens[2].second;
  EXPECT_EQ(fill["slide_sound"], steps.size());
  EXPECT_EQ(fill["pour_sound"], pours);
  EXPECT_EQ(fill["pop_sound"], 3u);
  EXPECT_GE(fill["pickup_sound"], pours + 3u);  // each grab, and each ice cube

  // Mixing: two pops for the cup, three buttons, the blender on and off, the
  // topping poured.
  Counts& mix = screens[3].second;
  EXPECT_EQ(mix["pop_sound"], 2u);
  EXPECT_EQ(mix["button_sound"], 3u);
  EXPECT_EQ(mix["mixer_sound"], 1u);
  EXPECT_EQ(mix["stop_sound:mixer_sound"], 1u);
  EXPECT_EQ(mix["pour_sound"], 1u);

  // Decorating: five drawers and an item from each, forward and home; one
  // undo; drinking.
  Counts& deco = screens[4].second;
  EXPECT_EQ(deco["button_sound"], 12u);
  EXPECT_EQ(deco["undo_sound"], 1u);
  EXPECT_EQ(deco["drink_sound"], 1u);
  EXPECT_GE(deco["stop_sound:drink_sound"], 2u);  // on the empty glass, and on release
}

INSTANTIATE_TEST_SUITE_P(EveryFlavor, Playthrough,
                         ::testing::ValuesIn(flavors::names()),
                         [](const auto& info) { return info.param; });

}  // namespace
