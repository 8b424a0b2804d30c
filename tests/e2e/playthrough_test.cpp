// A whole milkshake for every flavor, played by the bot on the headless
// engine: the scene flow, the console line of each switch and the sounds of
// each step.
#include <gtest/gtest.h>

#include <algorithm>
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
  // Every screen asks for its tune once, as it is shown.
  const std::vector<std::string> tunes = {"menu_music", "picker_music", "ingredients_music",
                                          "mix_music", "decorate_music", "menu_music"};
  for (size_t i = 0; i < screens.size(); ++i) EXPECT_EQ(screens[i].second[tunes[i]], 1u) << screens[i].first;
  EXPECT_EQ(screens[0].second["button_sound"], 1u);  // play
  EXPECT_EQ(screens[1].second["button_sound"], 1u);  // the card

  // Filling: a slide-in per step, a pour per use, three pops of ice cream;
  // six loads of the scoops, three clinks of ice and three plops of ice
  // cream into the cup; a landing for every mix-in dropped in, and the
  // patter of the coffee beans.
  const auto steps = scene_ingredients::ingredientList(flavor);
  size_t pours = 0, lands = 0, beans = 0;
  for (const auto& key : steps) {
    const auto& spec = *scene_ingredients::ingredientSpec(key);
    if (key == "ice" || key == "scoop") continue;
    pours += spec.isGroup ? static_cast<size_t>(spec.num) : 1;
    if (spec.isGroup)
      lands += static_cast<size_t>(spec.num);
    else if (spec.use == flavors::Use::Drop)
      ++lands;
    if (spec.use == flavors::Use::PourCoffeeBeans) ++beans;
  }
  // A row that is the last step: the screen goes on as soon as a drop ends
  // after its last piece was used, before that piece has settled itself.
  if (scene_ingredients::ingredientSpec(steps.back())->isGroup) --lands;
  Counts& fill = screens[2].second;
  EXPECT_EQ(fill["slide_sound"], steps.size());
  EXPECT_EQ(fill["pour_sound"], pours);
  EXPECT_EQ(fill["pop_sound"], 3u);
  EXPECT_GE(fill["pickup_sound"], pours + 3u);  // each grab, and each ice cube
  EXPECT_EQ(fill["scoop_sound"], 6u);
  EXPECT_EQ(fill["clink_sound"], 3u);
  EXPECT_EQ(fill["plop_sound"], 3u);
  EXPECT_EQ(fill["land_sound"], lands);
  EXPECT_EQ(fill["beans_sound"], beans);

  // Mixing: two pops for the cup, three buttons, the blender on and off, the
  // topping poured and whipped out, the cup locked into the machine.
  Counts& mix = screens[3].second;
  EXPECT_EQ(mix["pop_sound"], 2u);
  EXPECT_EQ(mix["button_sound"], 3u);
  EXPECT_EQ(mix["mixer_sound"], 1u);
  EXPECT_EQ(mix["stop_sound:mixer_sound"], 1u);
  EXPECT_EQ(mix["pour_sound"], 1u);
  EXPECT_EQ(mix["whip_sound"], 1u);
  EXPECT_EQ(mix["lock_sound"], 1u);

  // Decorating: five drawers opened and shut and an item placed from each,
  // forward and home; one undo, taking the newest off; drinking it empty,
  // then one refill.
  Counts& deco = screens[4].second;
  EXPECT_EQ(deco["button_sound"], 12u);
  EXPECT_EQ(deco["drawer_open_sound"], 5u);
  EXPECT_EQ(deco["drawer_close_sound"], 5u);
  EXPECT_EQ(deco["place_sound"], 5u);
  EXPECT_EQ(deco["undo_sound"], 1u);
  EXPECT_EQ(deco["remove_sound"], 1u);
  EXPECT_EQ(deco["drink_sound"], 1u);
  EXPECT_GE(deco["stop_sound:drink_sound"], 2u);  // on the empty glass, and on release
  EXPECT_EQ(deco["empty_sound"], 1u);
  EXPECT_EQ(deco["refill_sound"], 1u);
}

// Something can be heard in nearly every second of a milkshake: each frame
// of the bot's play, the headless mixer (which knows every sound's real
// length) says whether any channel plays at a volume above 0; a second
// counts when any of its frames did.
TEST_P(Playthrough, IsHeardInNearlyEverySecond) {
  testutil::Game g;
  auto& d = g.driver;
  std::vector<bool> heard;  // by whole second of the clock
  bot::Bot b(d.engine(), {[&] {
               d.frames(1);
               bool any = false;
               for (int ch = 1; ch <= eng::Audio::kChannels; ++ch)
                 any = any || (d.audio().isPlaying(ch) && d.audio().volume(ch) > 0);
               const auto second = static_cast<size_t>(d.now() / 1000);
               if (heard.size() <= second) heard.resize(second + 1, false);
               if (any) heard[second] = true;
             },
             {},
             {}});
  ASSERT_TRUE(b.playMilkshake(GetParam())) << b.failure();
  ASSERT_GT(heard.size(), 30u);
  heard.pop_back();  // the last second, cut short
  const auto seconds = static_cast<double>(heard.size());
  const double share = static_cast<double>(std::count(heard.begin(), heard.end(), true)) / seconds;
  EXPECT_GE(share, 0.95) << "of " << heard.size() << " seconds";
}

INSTANTIATE_TEST_SUITE_P(EveryFlavor, Playthrough,
                         ::testing::ValuesIn(flavors::names()),
                         [](const auto& info) { return info.param; });

}  // namespace
