/*
 * Plays scripted touches on the scrolling picker drawer and checks its layout, scrolling, choosing
 * and closing. The first part opens the catalogue's drawers on the game's own pictures; the second
 * gives made-up records to the same drawer to vary single options. In both, a record goes into
 * initialize, which builds a group in the engine's top layer holding a backdrop and a grid.
 * Touches then scroll the grid or announce a choice or a miss on the event bus, and after a choice
 * or a miss a short timed wait hides the group, so a test must advance the driver's clock to see
 * it shut.
 */
#include "gameplay/dropdown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/app.h"
#include "game_fixture.h"

using eng::headless::Driver;
using testutil::centre;

namespace {

// Returns a reference into the catalogue itself. An unknown name throws, which fails the test at
// once instead of letting it run on the wrong drawer.
const dropdown::Category& category(const std::string& iconType) {
  for (const auto& c : dropdown::kCatalogue)
    if (c.iconType == iconType) return c;
  throw std::out_of_range(iconType);
}

// Looks the grid up through dd.group, so it cannot be used after destroy, which sets that pointer
// to null.
eng::GroupPtr moving(const dropdown::Dropdown& dd) {
  return std::static_pointer_cast<eng::Group>(dd.group->findByName("movingGroup"));
}

// The centre of item i (from 1) where the grid stands now.
eng::Point itemAt(const dropdown::Dropdown& dd, int i) {
  // Items count from 1 and children from 0; an i of 0 would wrap to a huge index.
  return centre(moving(dd)->child(static_cast<size_t>(i - 1)));
}

// Takes all events on the bus since the last clearEvents, not just the drawer's, so an exact
// comparison also rules out unexpected ones.
std::vector<std::string> drawerEvents(const Driver& d) {
  std::vector<std::string> out;
  for (const auto& e : d.busEvents()) out.push_back(e.name);
  return out;
}

// Pulls the grid up (dy < 0) or down in strokes that stay on the screen.
void pull(Driver& d, double dy) {
  while (std::fabs(dy) > 1e-9) {
    const double stroke = std::clamp(dy, -900.0, 900.0);
    // An upward stroke runs from 1050 to 150 at the furthest and a downward one from 80 to 980,
    // both within the screen's height of 1136. A pull of -6000 becomes six strokes of 900 and one
    // of 600.
    const double from = stroke < 0 ? 1050 : 80;
    d.drag(384, from, 384, from + stroke, 12);
    dy -= stroke;
  }
}

}  // namespace

// ---- the catalogue's drawers, on the game's own pictures --------------------

class CatalogueDrawer : public ::testing::Test {
 protected:
  // Earlier drawers stay open. They are held by pointer, so a growing vector does not move one
  // that a test still refers to.
  dropdown::Dropdown& open(const std::string& iconType) {
    drawers.push_back(std::make_unique<dropdown::Dropdown>(g.driver.engine()));
    return drawers.back()->initialize(dropdown::drawerConfig(category(iconType)));
  }
  testutil::BareGame g{testutil::inFolder(WS_RESOURCE_DIR)};
  Driver& d = g.driver;
  std::vector<std::unique_ptr<dropdown::Dropdown>> drawers;
};

TEST_F(CatalogueDrawer, SixDrawersHold312ItemsNamedAndFiledInOrder) {
  size_t total = 0;
  for (const auto& c : dropdown::kCatalogue) {
    auto& dd = open(c.iconType);
    auto grid = moving(dd);
    ASSERT_EQ(grid->numChildren(), static_cast<size_t>(c.items)) << c.iconType;
    total += grid->numChildren();
    for (int i = 1; i <= c.items; ++i) {
      const auto& cell = grid->child(static_cast<size_t>(i - 1));
      EXPECT_EQ(cell->name, std::string(c.prefix) + std::to_string(i));
      EXPECT_EQ(cell->fields<dropdown::Cell>().file, std::string(c.folder) + cell->name + ".png");
      EXPECT_EQ(cell->fields<dropdown::Cell>().iconType, c.iconType);
    }
  }
  EXPECT_EQ(total, 312u);
  EXPECT_EQ(dropdown::pictures().size(), 312u);
  EXPECT_EQ(dropdown::itemFile(category("whip"), 10), "assets/images/decorate/whipped/cream10.png");
}

TEST_F(CatalogueDrawer, CoversTheScreenWithADimBackdropAndFillsTheGridRowByRow) {
  auto& dd = open("toppings");
  EXPECT_EQ(dd.group->parent(), d.engine().topLayer().get());
  EXPECT_TRUE(dd.group->isVisible);
  auto bg = dd.group->child(0);
  const eng::Bounds b = bg->contentBounds();
  EXPECT_DOUBLE_EQ(b.xMin, 0);
  EXPECT_DOUBLE_EQ(b.yMin, 0);
  EXPECT_DOUBLE_EQ(b.xMax, 768);
  EXPECT_DOUBLE_EQ(b.yMax, 1136);
  EXPECT_DOUBLE_EQ(bg->alpha, 0.6);
  EXPECT_EQ(bg->tint, (eng::Color{0.1f, 0.1f, 0.1f, 1.0f}));
  EXPECT_EQ(dd.group->child(1), moving(dd));  // the grid above the backdrop

  // Columns and rows are both 175 apart, and nine items reach the third row: item 9 has 8 % 4 = 0
  // and 8 / 4 = 2, so it stands at 120, 100 + 350 = 450.
  const double xs[] = {120, 295, 470, 645};
  for (int i = 1; i <= 9; ++i) {
    const eng::Point p = itemAt(dd, i);
    EXPECT_DOUBLE_EQ(p.x, xs[(i - 1) % 4]) << i;
    EXPECT_DOUBLE_EQ(p.y, 100 + 175 * ((i - 1) / 4)) << i;
  }
  // A cell: the tile, then the icon fitted into its 100 x 100 box above it.
  auto cell = std::static_pointer_cast<eng::Group>(moving(dd)->child(0));
  ASSERT_EQ(cell->numChildren(), 2u);
  auto tile = std::static_pointer_cast<eng::Shape>(cell->child(0));
  EXPECT_EQ(tile->kind(), eng::Kind::RoundedRect);
  EXPECT_DOUBLE_EQ(tile->cornerRadius, 12);
  EXPECT_DOUBLE_EQ(tile->contentBounds().width(), 150);
  EXPECT_DOUBLE_EQ(tile->contentBounds().height(), 150);
  const eng::Bounds icon = cell->child(1)->contentBounds();
  EXPECT_NEAR(std::max(icon.width(), icon.height()), 100, 1e-9);
}

struct LastRow {
  const char* iconType;
  int rows;
  int inLastRow;
};

class CatalogueLastRow : public CatalogueDrawer, public ::testing::WithParamInterface<LastRow> {};

TEST_P(CatalogueLastRow, EndsWithItsRowCount) {
  const LastRow c = GetParam();
  auto& dd = open(c.iconType);
  auto grid = moving(dd);
  // Four rows put the last one at 100 + 175 * 3 = 625. No cell may stand lower, and the cells on
  // that line are counted.
  const double lastY = 100 + 175 * (c.rows - 1);
  int inLast = 0;
  for (auto& cell : grid->children()) {
    const double y = centre(cell).y;
    EXPECT_LE(y, lastY + 1e-9);
    if (std::fabs(y - lastY) < 1e-9) ++inLast;
  }
  EXPECT_EQ(inLast, c.inLastRow);
}

INSTANTIATE_TEST_SUITE_P(Drawers, CatalogueLastRow,
                         ::testing::Values(LastRow{"straws", 4, 4}, LastRow{"whip", 4, 1}, LastRow{"waffles", 5, 2},
                                           LastRow{"toppings", 19, 4}, LastRow{"extras", 28, 1},
                                           LastRow{"stickers", 20, 4}),
                         [](const auto& info) { return std::string(info.param.iconType); });

struct ScrollCase {
  const char* iconType;
  double limit;     // the furthest the grid goes up
  double lastRowY;  // where its last row then stands
};

class CatalogueScroll : public CatalogueDrawer, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(CatalogueScroll, PullsUpToItsLimitAndNeverDownPastHome) {
  const ScrollCase c = GetParam();
  auto& dd = open(c.iconType);
  auto grid = moving(dd);
  pull(d, 300);  // down first: it stays home
  EXPECT_DOUBLE_EQ(grid->y, 0);
  pull(d, -200);
  // Drawers that cannot scroll have a limit of 0, so this expects 0 for them and -200 for the
  // others.
  EXPECT_DOUBLE_EQ(grid->y, std::max(c.limit, -200.0));
  pull(d, -6000);
  EXPECT_DOUBLE_EQ(grid->y, c.limit);
  const int items = category(c.iconType).items;
  EXPECT_DOUBLE_EQ(itemAt(dd, items).y, c.lastRowY);
  EXPECT_DOUBLE_EQ(grid->x, 0);  // sideways never
  pull(d, 6000);
  EXPECT_DOUBLE_EQ(grid->y, 0);
}

// The last row ends at its home position plus the limit: toppings have 19 rows, so 100 + 175 * 18
// - 2500 = 750.
INSTANTIATE_TEST_SUITE_P(Drawers, CatalogueScroll,
                         ::testing::Values(ScrollCase{"straws", 0, 625}, ScrollCase{"whip", 0, 625},
                                           ScrollCase{"waffles", 0, 800}, ScrollCase{"toppings", -2500, 750},
                                           ScrollCase{"extras", -4200, 625}, ScrollCase{"stickers", -3000, 425}),
                         [](const auto& info) { return std::string(info.param.iconType); });

TEST_F(CatalogueDrawer, TheGridFollowsTheFingerOneToOneAndStopsWithIt) {
  auto& dd = open("extras");
  auto grid = moving(dd);
  d.press(300, 900);
  d.move(300, 850);
  EXPECT_DOUBLE_EQ(grid->y, -50);
  d.move(300, 870);  // turning back follows at once
  EXPECT_DOUBLE_EQ(grid->y, -30);
  d.move(300, 100);
  EXPECT_DOUBLE_EQ(grid->y, -800);
  d.release(300, 100);
  d.frames(30);
  EXPECT_DOUBLE_EQ(grid->y, -800);  // no momentum, no snap
  EXPECT_FALSE(dd.group->fields<dropdown::ScrollState>().isFocus);
  EXPECT_EQ(d.engine().touch().focus(), nullptr);
}

TEST_F(CatalogueDrawer, AnItemTapSoundsAnnouncesAndClosesFiftyMillisecondsLater) {
  auto& dd = open("whip");
  // Item 10 is in the second column of the third row, at 295, 450. Its tile reaches 75 from the
  // centre and its icon at most 50, so a tap 60 off both ways hits only the tile.
  const eng::Point p = itemAt(dd, 10);
  d.clearEvents();
  d.tap(p.x + 60, p.y - 60);  // on the tile, off the icon
  EXPECT_EQ(drawerEvents(d), (std::vector<std::string>{"button_sound", "spawnItem"}));
  const auto* item = d.lastEvent("spawnItem")->data<dropdown::SpawnItem>();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->iconType, "whip");
  EXPECT_EQ(item->iconName, "cream10");
  EXPECT_EQ(item->file, "assets/images/decorate/whipped/cream10.png");
  d.advance(40);  // the frame at 33 ms
  EXPECT_TRUE(dd.group->isVisible);
  EXPECT_EQ(d.countEvents("drawer_close_sound"), 0u);
  // Frames come about 33 ms apart, so the 50 ms wait can end only on the second one, near 67 ms,
  // which 40 + 30 = 70 ms includes.
  d.advance(30);  // the first frame after 50 ms: it shuts, and is heard shutting
  EXPECT_FALSE(dd.group->isVisible);
  EXPECT_EQ(d.countEvents("drawer_close_sound"), 1u);
  EXPECT_EQ(d.engine().tweens().countTag(dropdown::kTag), 0u);
}

TEST_F(CatalogueDrawer, ReopenedDrawerKeepsItsOffset) {
  auto& dd = open("stickers");
  pull(d, -1234);
  d.tap(207.5, 600);  // between two columns
  d.advance(100);
  ASSERT_FALSE(dd.group->isVisible);
  // Closing only hides the group and does not rebuild it, so showing it again brings the grid back
  // at -1234, and another 100 takes it to -1334.
  dd.group->isVisible = true;
  EXPECT_DOUBLE_EQ(moving(dd)->y, -1234);
  pull(d, -100);
  EXPECT_DOUBLE_EQ(moving(dd)->y, -1334);
}

struct Miss {
  const char* what;
  double x, y;
};

class CatalogueMiss : public CatalogueDrawer, public ::testing::WithParamInterface<Miss> {};

TEST_P(CatalogueMiss, ClosesWithItsShuttingSoundAndChoosesNothing) {
  auto& dd = open("whip");  // four rows, the last at 625 holding one item
  d.clearEvents();
  d.tap(GetParam().x, GetParam().y);
  EXPECT_EQ(drawerEvents(d), (std::vector<std::string>{"viewBGHit"}));
  // A second tap before it has shut closes nothing more.
  d.tap(GetParam().x, GetParam().y);
  d.advance(70);
  EXPECT_FALSE(dd.group->isVisible);
  EXPECT_EQ(drawerEvents(d), (std::vector<std::string>{"viewBGHit", "viewBGHit", "drawer_close_sound"}));
}

// Tiles are 150 wide on centres 175 apart, which leaves gaps of 25: 195 to 220 across and 175 to
// 200 down, with middles at 207.5 and 187.5. The place at 470, 625 is empty because the fourth row
// holds one item, and 900 is below the last tile's edge at 700.
INSTANTIATE_TEST_SUITE_P(Taps, CatalogueMiss,
                         ::testing::Values(Miss{"gap between two tiles", 207.5, 100},
                                           Miss{"gap between two rows", 295, 187.5},
                                           Miss{"dim area right of the last row", 470, 625},
                                           Miss{"dim area below the grid", 384, 900}),
                         [](const auto& info) { return testutil::caseName(info.param.what); });

TEST_F(CatalogueDrawer, AFlingThatStartsOnAnIconScrollsAndDoesNotChooseIt) {
  auto& dd = open("toppings");
  const eng::Point p = itemAt(dd, 9);  // row 3
  d.clearEvents();
  d.drag(p.x, p.y, p.x, p.y - 150, 6);
  EXPECT_DOUBLE_EQ(moving(dd)->y, -150);
  // Out and back to where it began, quickly: it scrolled, so it taps nothing.
  d.press(p.x, p.y - 150);
  // The press was at 300, on item 9. The finger goes up by 100 and returns to 305, only 5 from
  // where it began, so judging by the end points alone would make this a tap.
  d.move(p.x, p.y - 250);
  d.move(p.x, p.y - 145);
  d.release(p.x, p.y - 145);
  EXPECT_DOUBLE_EQ(moving(dd)->y, -145);
  EXPECT_EQ(d.countEvents("spawnItem"), 0u);
  EXPECT_EQ(d.countEvents("button_sound"), 0u);
  EXPECT_EQ(d.countEvents("viewBGHit"), 0u);
  d.advance(100);
  EXPECT_TRUE(dd.group->isVisible);
  // A plain tap after the fling chooses the icon now under the finger.
  d.tap(p.x, p.y - 145);
  ASSERT_EQ(d.countEvents("spawnItem"), 1u);
  EXPECT_EQ(d.lastEvent("spawnItem")->data<dropdown::SpawnItem>()->iconName, "topping9");
}

// A slow fling is still a fling: a finger that rests on an icon, scrolls the
// grid and rests again chooses nothing; one that rests on an icon for a
// second and a half and lifts chooses it.
TEST_F(CatalogueDrawer, ASlowFlingChoosesNothingAndASlowPressChooses) {
  auto& dd = open("toppings");
  d.advance(dropdown::kSettleMs + 40);
  const eng::Point p = itemAt(dd, 9);
  d.clearEvents();
  d.press(p.x, p.y);
  d.advance(1500);
  // Six moves of 25, each 250 ms apart, add up to 150. Every step is small and slow, so the scroll
  // cannot be recognised by speed or by one large jump.
  for (int i = 1; i <= 6; ++i) {
    d.move(p.x, p.y - 25 * i);
    d.advance(250);
  }
  d.advance(1500);
  d.release(p.x, p.y - 150);
  EXPECT_DOUBLE_EQ(moving(dd)->y, -150);
  EXPECT_EQ(d.countEvents("spawnItem"), 0u);
  d.press(p.x, p.y - 150);
  d.advance(1500);
  d.release(p.x, p.y - 150);
  ASSERT_EQ(d.countEvents("spawnItem"), 1u);
  EXPECT_EQ(d.lastEvent("spawnItem")->data<dropdown::SpawnItem>()->iconName, "topping9");
}

TEST_F(CatalogueDrawer, ACancelledTouchGivesTheFocusBack) {
  auto& dd = open("extras");
  d.press(300, 900);
  d.move(300, 800);
  // The drawer's whole group holds the touch, not the grid or the icon under the finger.
  EXPECT_EQ(d.engine().touch().focus(), dd.group);
  d.cancel(300, 800);
  EXPECT_FALSE(dd.group->fields<dropdown::ScrollState>().isFocus);
  EXPECT_EQ(d.engine().touch().focus(), nullptr);
  EXPECT_DOUBLE_EQ(moving(dd)->y, -100);
}

TEST_F(CatalogueDrawer, DestroyTakesItOffTheScreenAndItsClosingWaitWithIt) {
  auto& dd = open("straws");
  eng::GroupPtr held = dd.group;
  d.tap(120, 100);
  ASSERT_EQ(d.engine().tweens().countTag(dropdown::kTag), 1u);
  dd.destroy();
  EXPECT_EQ(dd.group, nullptr);
  EXPECT_TRUE(held->removed());
  EXPECT_EQ(d.engine().topLayer()->numChildren(), 0u);
  EXPECT_EQ(d.engine().tweens().countTag(dropdown::kTag), 0u);
  // This is twice the closing wait; had the wait survived destroy, it would have hidden the held
  // group by now.
  d.advance(100);
  EXPECT_TRUE(held->isVisible);  // the wait never ran on the discarded group
  dd.destroy();                  // a second time does nothing
}

// ---- the generic drawer, on made-up records ---------------------------------

class GenericDrawer : public ::testing::Test {
 protected:
  // Gives one row of three icons at x 200, 350 and 500, y 200, on a backdrop spanning 84 to 684
  // across and 100 to 500 down. Fields not set here keep the Config's defaults, and a test changes
  // just the ones it is about.
  static dropdown::Config record() {
    dropdown::Config c;
    c.menuBGWidth = 600;
    c.menuBGHeight = 400;
    c.menuBGX = 384;
    c.menuBGY = 300;
    c.iconWidth = 100;
    c.iconHeight = 80;
    c.xPos = 200;
    c.yPos = 200;
    c.xSpacing = 150;
    c.ySpacing = 120;
    c.buttonsPerRow = 3;
    c.iconBackground = "none";
    c.namesTable = {"wide", "tall", "square"};
    c.iconTable = {"assetData/images/wide.png", "assetData/images/tall.png", "assetData/images/square.png"};
    c.iconType = "things";
    return c;
  }
  dropdown::Dropdown& build(const dropdown::Config& c) { return dd.initialize(c); }
  testutil::BareGame g{testutil::inFolder(WS_FIXTURE_DIR)};
  Driver& d = g.driver;
  // Built with the engine inside `g`, so it must be declared after `g`; it is then also destroyed
  // before it.
  dropdown::Dropdown dd{g.driver.engine()};
};

// Each side is the box's side times the picture's side over its longer side. In a 100 x 80 box, 40
// x 20 gives 100 * 40 / 40 = 100 by 80 * 20 / 40 = 40, and 20 x 40 gives 100 * 20 / 40 = 50 by 80
// * 40 / 40 = 80.
TEST_F(GenericDrawer, IconsFitTheirBoxByTheLongerSide) {
  build(record());
  auto grid = moving(dd);
  const eng::Bounds wide = grid->child(0)->contentBounds();  // 40 x 20
  EXPECT_DOUBLE_EQ(wide.width(), 100);
  EXPECT_DOUBLE_EQ(wide.height(), 40);
  const eng::Bounds tall = grid->child(1)->contentBounds();  // 20 x 40
  EXPECT_DOUBLE_EQ(tall.width(), 50);
  EXPECT_DOUBLE_EQ(tall.height(), 80);
  EXPECT_EQ(std::static_pointer_cast<eng::Group>(grid->child(0))->numChildren(), 1u);  // no tile
}

TEST_F(GenericDrawer, BackdropTakesItsOpacityAndColourOnlyWhenGiven) {
  build(record());
  auto bg = dd.group->child(0);
  EXPECT_DOUBLE_EQ(bg->alpha, 1);
  EXPECT_EQ(bg->tint, eng::Color{});
  EXPECT_DOUBLE_EQ(bg->contentBounds().xMin, 84);
  EXPECT_DOUBLE_EQ(bg->contentBounds().yMin, 100);
}

TEST_F(GenericDrawer, AnUnseenBackdropStillClosesTheDrawer) {
  auto c = record();
  c.menuBGVisible = false;
  c.menuBGAlpha = 0.6;
  build(c);
  auto bg = dd.group->child(0);
  // An unseen backdrop is nearly transparent rather than hidden, and the 0.6 it was given does not
  // apply, so it can still take the tap beside the icons.
  EXPECT_DOUBLE_EQ(bg->alpha, 0.01);
  d.tap(384, 450);  // below the one row of icons, on the backdrop
  EXPECT_EQ(d.countEvents("viewBGHit"), 1u);
  d.advance(70);
  EXPECT_FALSE(dd.group->isVisible);
}

TEST_F(GenericDrawer, ScrollsSidewaysWhenOnlyThatIsOn) {
  auto c = record();
  c.vertDisabled = true;
  c.horizDisabled = false;
  c.minScrollX = -300;
  build(c);
  d.drag(600, 450, 200, 350, 8);
  // The finger goes 400 left and 100 up. Across, the grid stops at its limit of -300; the disabled
  // axis ignores the 100.
  EXPECT_DOUBLE_EQ(moving(dd)->x, -300);
  EXPECT_DOUBLE_EQ(moving(dd)->y, 0);
}

TEST_F(GenericDrawer, FollowsBothWaysWhenBothAreOn) {
  auto c = record();
  c.vertDisabled = false;
  c.horizDisabled = false;
  c.minScrollX = -300;
  c.minScrollY = -50;
  build(c);
  d.drag(600, 450, 400, 350, 8);
  // Each axis keeps its own limit: -200 across is within -300 and stays, while -100 upward is cut
  // to -50.
  EXPECT_DOUBLE_EQ(moving(dd)->x, -200);
  EXPECT_DOUBLE_EQ(moving(dd)->y, -50);
}

TEST_F(GenericDrawer, FaultyRecordsAreReportedAndTheRestIsBuilt) {
  auto c = record();
  c.buttonsPerRow = 0;
  c.namesTable.pop_back();
  build(c);
  auto grid = moving(dd);
  ASSERT_EQ(grid->numChildren(), 3u);
  EXPECT_TRUE(d.printed("dropdown: things drawer has buttonsPerRow 0 (at least 1 is needed); laid out in one column"));
  EXPECT_TRUE(d.printed("dropdown: things drawer has 3 icons but 2 names; the icons without a name are left unnamed"));
  // In one column the third icon stands at 200, 200 + 2 * 120 = 440. Its missing name costs it
  // nothing else: it is still built and placed.
  EXPECT_DOUBLE_EQ(centre(grid->child(2)).x, 200);
  EXPECT_DOUBLE_EQ(centre(grid->child(2)).y, 440);
  EXPECT_EQ(grid->child(2)->name, "");
}

TEST_F(GenericDrawer, InitializingAgainReplacesTheFirstBuild) {
  build(record());
  build(record());
  // The second initialize has to remove the first group, or two drawers would lie over each other
  // in the top layer.
  EXPECT_EQ(d.engine().topLayer()->numChildren(), 1u);
}
