/*
 * Shows the stored photos as a grid of framed pictures, a page at a time, in a group laid over the
 * parent. The outer group carries the page number, while all that depends on it sits in one child
 * group, which build() throws away and makes anew at each turn of the page. Tap handlers look the
 * shelf up by name from the tapped object rather than holding a pointer to it, and do nothing when
 * it is not found.
 */
#include "scenes/shelf.h"

#include <algorithm>

#include "engine/engine.h"
#include "scenes/game.h"
#include "utility/panel.h"
#include "utility/catalogue.h"
#include "utility/touchResponses.h"

namespace shelf {

namespace {

// Three across and two down, each 2 : 3 as the photos are.
constexpr int kCols = 3;
// A step across leaves 16 units between two frames: 240 less the 206 of the photo and the 18 its
// frame adds.
constexpr double kThumbW = 206, kThumbH = 309, kStepX = 240, kStepY = 360;
constexpr double kTop = 190;
constexpr double kLargeW = 600, kLargeH = 900;
constexpr double kArrowScale = 0.3;

// TRANSLATORS: the title of the shelf of photos a child took of the drinks.
const char* const kTitle = N_("My milkshakes");
const char* const kEmpty = N_("No photos yet");

// Kept in the fields of the shelf group and not in the page group, so the number outlasts each
// rebuild.
struct State {
  int page = 0;
};

void build(game::Game& g, const eng::ObjectPtr& shelf);

// The large view is a child of the shelf, added after the page group and so drawn over it; closing
// it leaves the page as it was.
void showLarge(game::Game& g, const eng::ObjectPtr& shelf, const std::string& path) {
  auto sg = std::static_pointer_cast<eng::Group>(shelf);
  auto large = eng::newGroup(sg);
  large->name = "shelfLarge";
  auto dim = panel::backdrop(large, {0.1f, 0.05f, 0.1f, 0.85f}, [](const eng::ObjectPtr& t) {
    if (auto l = panel::enclosing(t, "shelfLarge")) l->removeSelf();
  });
  dim->name = "shelfLargeBackdrop";
  auto frame = panel::box(large, 768 / 2.0, 1136 / 2.0, kLargeW + 24, kLargeH + 24, panel::kWhite);
  frame->cornerRadius = 16;
  auto img = g.engine().newUserImage(large, path, kLargeW, kLargeH);
  img->name = "shelfLargePhoto";
  img->x = 768 / 2.0;
  img->y = 1136 / 2.0;
  // A tap on the photo puts it back too.
  img->addTapListener([](const eng::TapEvent& e) {
    if (auto l = panel::enclosing(e.target, "shelfLarge")) l->removeSelf();
    return true;
  });
  // It grows out of its place on the shelf.
  large->xScale = large->yScale = 0.6;
  // Keeps the middle of the screen still while the group grows: at scale 0.6 the centre x of 384
  // falls at 230.4, and the offset of 153.6 brings it back to 384. The tween ends at offset 0 and
  // scale 1, where the group's coordinates are the screen's again.
  large->x = 768 / 2.0 * 0.4;
  large->y = 1136 / 2.0 * 0.4;
  g.engine().tweens().to(large, {.x = 0, .y = 0, .xScale = 1, .yScale = 1}, 200, kTag);
}

eng::ImagePtr arrow(game::Game& g, const eng::GroupPtr& page, const std::string& name, const char* picture, double x,
                    int by) {
  auto a = g.engine().newImageRect(page, picture, 412 * kArrowScale, 451 * kArrowScale);
  a->name = name;
  a->x = x;
  a->y = 1136 - 90;
  touchResponses::squashOnPress(a);
  game::Game* gp = &g;
  a->addTapListener([gp, by](const eng::TapEvent& e) {
    auto s = panel::enclosing(e.target, "shelf");
    if (!s) return true;
    gp->engine().bus().dispatchEvent(eng::Event("button_sound"));
    // No range check is needed here, since build() clamps the number before using it.
    s->fields<State>().page += by;
    // This removes the page group that holds the tapped arrow, so the shelf is looked up before it
    // and the event's target is not used after it.
    build(*gp, s);
    return true;
  });
  return a;
}

void build(game::Game& g, const eng::ObjectPtr& shelf) {
  auto sg = std::static_pointer_cast<eng::Group>(shelf);
  if (auto old = sg->findByName("shelfPage")) old->removeSelf();
  auto page = eng::newGroup(sg);
  page->name = "shelfPage";
  State& s = shelf->fields<State>();
  game::Game* gp = &g;

  auto title = panel::label(g.engine(), page, g.tr(kTitle), 768 / 2.0 - 40, 90, 58, 0, "CherryBomb");
  title->tint = panel::kWhite;
  title->name = "shelfTitle";
  panel::fitWidth(title, 520);

  const std::vector<photoStore::Photo> all = g.photos() ? g.photos()->list() : std::vector<photoStore::Photo>{};
  // Rounds up: 7 photos give (7 + 5) / 6 = 2 pages. An empty list would give 0, and the floor of 1
  // keeps the upper bound of the clamp below from falling under its lower one.
  const int pages = std::max(1, static_cast<int>((all.size() + kPerPage - 1) / kPerPage));
  s.page = std::clamp(s.page, 0, pages - 1);
  if (all.empty()) {
    // An empty frame with the camera in it: the way to fill the shelf.
    auto frame = panel::box(page, 768 / 2.0, 1136 / 2.0 - 40, kThumbW + 40, kThumbH + 40, {1, 1, 1, 0.7f});
    frame->cornerRadius = 20;
    frame->name = "shelfEmpty";
    auto camera = g.engine().newImageRect(page, "assets/images/buttons/camera.png", 160, 160);
    camera->x = 768 / 2.0;
    camera->y = 1136 / 2.0 - 40;
    auto words = panel::label(g.engine(), page, g.tr(kEmpty), 768 / 2.0, 1136 / 2.0 + 180, 40);
    words->tint = panel::kWhite;
    words->name = "shelfEmptyWords";
  }
  // Two wooden planks for the photos to stand on.
  for (int row = 0; !all.empty() && row < kPerPage / kCols; ++row) {
    auto plank = eng::newRoundedRect(page, 768 / 2.0, kTop + kThumbH + 30 + row * kStepY, 740, 30, 12);
    plank->tint = {0.91f, 0.66f, 0.42f, 1};
    plank->strokeColor = panel::kPlum;
    plank->strokeWidth = 5;
  }
  for (int i = 0; i < kPerPage; ++i) {
    const size_t at = static_cast<size_t>(s.page * kPerPage + i);
    if (at >= all.size()) break;
    // The middle column is the screen's centre: i = 4 is column 1, row 1, so x = 384 and y = 190 +
    // 154.5 + 360 = 704.5.
    const double x = 768 / 2.0 + (i % kCols - 1) * kStepX, y = kTop + kThumbH / 2 + (i / kCols) * kStepY;
    auto frame = panel::box(page, x, y, kThumbW + 18, kThumbH + 18, panel::kWhite);
    frame->cornerRadius = 14;
    auto img = g.engine().newUserImage(page, all[at].path, kThumbW, kThumbH);
    img->name = "shelfPhoto" + std::to_string(i);
    img->x = x;
    img->y = y;
    touchResponses::squashOnPress(img);
    // The handler needs its own copy, as the list of photos is gone once build() returns.
    const std::string path = all[at].path;
    img->addTapListener([gp, path](const eng::TapEvent& e) {
      auto sh = panel::enclosing(e.target, "shelf");
      if (!sh) return true;
      gp->engine().bus().dispatchEvent(eng::Event("button_sound"));
      showLarge(*gp, sh, path);
      return true;
    });
  }
  if (s.page > 0) arrow(g, page, "shelfBack", "assets/images/buttons/arrow_left.png", 110, -1);
  if (s.page + 1 < pages) arrow(g, page, "shelfNext", "assets/images/buttons/arrow_right.png", 768 - 110, 1);

  // Home puts the shelf away.
  auto home = g.engine().newImageRect(page, "assets/images/buttons/button_home.png", 374 * 0.3, 407 * 0.3);
  home->name = "shelfHome";
  home->x = 768 - 80;
  home->y = 86;
  touchResponses::squashOnPress(home);
  home->addTapListener([gp](const eng::TapEvent& e) {
    if (auto sh = panel::enclosing(e.target, "shelf")) {
      gp->engine().bus().dispatchEvent(eng::Event("button_sound"));
      gp->engine().print("shelf closed");
      sh->removeSelf();
    }
    return true;
  });
}

}  // namespace

eng::GroupPtr show(game::Game& g, const eng::GroupPtr& parent) {
  auto s = eng::newGroup(parent);
  s->name = "shelf";
  s->fields<State>();
  // The menu's pink, deeper, with the photos on it.
  auto bg = panel::backdrop(s, {0.93f, 0.55f, 0.70f, 1});
  bg->name = "shelfBackdrop";
  build(g, s);
  g.engine().print("shelf shown", g.photos() ? g.photos()->list().size() : 0);
  return s;
}

}  // namespace shelf
