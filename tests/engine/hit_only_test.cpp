// Objects that take touches without being drawn (DisplayObject::drawn):
// whether an object is drawn plays no part in hit testing, its visibility
// and opacity do.
#include <gtest/gtest.h>

#include <string>

#include "engine/headless/headless.h"

using namespace eng;
using eng::headless::Driver;

namespace {

struct HitOnlyCase {
  const char* name;
  double alpha;
  bool visible, drawn;
  bool groupVisible, groupDrawn;  // of the group holding it
  bool takes;
};

void PrintTo(const HitOnlyCase& c, std::ostream* os) { *os << c.name; }

class HitOnlyTest : public ::testing::TestWithParam<HitOnlyCase> {
 protected:
  // A full-screen catcher in a group, over a picture that also listens.
  void SetUp() override {
    const HitOnlyCase& c = GetParam();
    auto beneath = newRect(d.engine().sceneLayer(), 384, 568, 768, 1136);
    beneath->addTouchListener([this](const TouchEvent& e) {
      if (e.phase == Phase::Began) heard.push_back("beneath");
      return true;
    });
    beneath->addTapListener([this](const TapEvent&) {
      heard.push_back("beneath:tap");
      return true;
    });
    auto group = newGroup(d.engine().sceneLayer());
    group->isVisible = c.groupVisible;
    group->drawn = c.groupDrawn;
    catcher = newRect(group, 384, 568, 768, 1136);
    catcher->alpha = c.alpha;
    catcher->isVisible = c.visible;
    catcher->drawn = c.drawn;
    catcher->addTouchListener([this](const TouchEvent& e) {
      if (e.phase == Phase::Began) heard.push_back("catcher");
      return true;
    });
    catcher->addTapListener([this](const TapEvent&) {
      heard.push_back("catcher:tap");
      return true;
    });
  }
  Driver d;
  ShapePtr catcher;
  std::vector<std::string> heard;
};

TEST_P(HitOnlyTest, TakesTouchesAndTapsAsItsVisibilitySays) {
  const HitOnlyCase& c = GetParam();
  d.tap(200, 300);
  const std::string who = c.takes ? "catcher" : "beneath";
  EXPECT_EQ(heard, (std::vector<std::string>{who, who + ":tap"}));
  // And the hit list says the same as the delivery did.
  const auto hits = d.engine().touch().hitList({200, 300}, false);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front() == catcher, c.takes);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, HitOnlyTest,
    ::testing::Values(HitOnlyCase{"DrawnAtOnePercent", 0.01, true, true, true, true, true},
                      HitOnlyCase{"NotDrawnAtOnePercent", 0.01, true, false, true, true, true},
                      HitOnlyCase{"NotDrawnAtFullOpacity", 1, true, false, true, true, true},
                      HitOnlyCase{"InAGroupNotDrawn", 0.01, true, true, true, false, true},
                      HitOnlyCase{"NotDrawnAndHidden", 0.01, false, false, true, true, false},
                      HitOnlyCase{"NotDrawnAtOpacityZero", 0, true, false, true, true, false},
                      HitOnlyCase{"NotDrawnInAHiddenGroup", 0.01, true, false, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
