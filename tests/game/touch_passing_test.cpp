// The spawner and the directional button do not consume their touches, yet
// nothing beneath them hears a press that begins on them: each takes the
// touch focus, and a handler that took the focus owns the rest of the touch.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "engine/headless/headless.h"
#include "utility/factory.h"

namespace {

struct PassCase {
  const char* name;
  const char* record;
};
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class PressOnAFollower : public ::testing::TestWithParam<PassCase> {};

TEST_P(PressOnAFollower, TakesTheFocusSoNothingBeneathHearsIt) {
  eng::headless::Driver d(eng::headless::DriverOptions{WS_FIXTURE_DIR, "", 1});
  auto g = game::startup(d.engine(), [] {
    game::StartOptions o;
    o.testMode = false;
    return o;
  }());
  d.engine().scenes().leaveAll();
  auto layer = d.engine().sceneLayer();
  int beneath = 0;
  auto under = eng::newRect(layer, 384, 568, 400, 400);
  under->addTouchListener([&](const eng::TouchEvent&) {
    ++beneath;
    return true;
  });
  auto obj = factory::createObject(g->kit(), nlohmann::json::parse(GetParam().record));
  ASSERT_TRUE(obj);
  layer->insert(obj);
  d.press(384, 568);
  d.move(390, 570);
  d.release(390, 570);
  EXPECT_EQ(beneath, 0);
  d.press(220, 400);  // beside it, on the object beneath
  d.release(220, 400);
  EXPECT_EQ(beneath, 2);
  g.reset();
}

INSTANTIATE_TEST_SUITE_P(
    Game, PressOnAFollower,
    ::testing::Values(
        PassCase{"spawner", R"({"type": "draggable_spawner", "name": "s", "filename": "assetData/images/wide.png",
            "xPos": 0.5, "yPos": 0.5, "clone": {"name": "c", "filename": "assetData/images/tall.png"},
            "hitbox": {"width": 10, "height": 10, "xPos": 0, "yPos": 0}})"},
        PassCase{"directional", R"({"type": "directional_button", "name": "stick",
            "filename": "assetData/images/square.png", "xPos": 0.5, "yPos": 0.5,
            "minX": -20, "maxX": 20, "minY": -10, "maxY": 10})"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
