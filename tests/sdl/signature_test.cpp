// The digest the frame loop compares to skip drawing a frame that would
// show what is already on screen: every change that shows changes it, and
// nothing that does not show does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/sdl/backend.h"

namespace {

// A small screen of every kind of object, and one hidden picture.
struct Screen {
  eng::GroupPtr root = eng::newGroup();
  // Holds the card, picture, text and hidden picture, so one change here, such as a new alpha,
  // reaches them all; the catcher hangs directly from the root.
  eng::GroupPtr group = eng::newGroup(root);
  eng::ImagePtr picture = std::make_shared<eng::Image>();
  eng::ShapePtr card = eng::newRoundedRect(group, 300, 300, 200, 100, 20);
  eng::TextPtr text = std::make_shared<eng::Text>();
  eng::ImagePtr hidden = std::make_shared<eng::Image>();
  eng::ShapePtr catcher = eng::newRect(root, 384, 568, 768, 1136);
  eng::sdl::Viewport view;

  // The member initialisers run first, so the card is already in the group when the picture goes
  // in, and the text follows. That order matters to the Reordering case: the picture lies below
  // the text, so bringing it to the front changes what is seen.
  Screen() {
    picture->path = "a.png";
    picture->resolvedPath = "/res/a.png";
    picture->width = picture->height = 100;
    group->insert(picture);
    // The outline needs a width, or a new stroke colour would have nothing to show on.
    card->strokeWidth = 4;
    text->text = "Hello";
    text->width = 80;
    text->height = 30;
    group->insert(text);
    hidden->resolvedPath = "/res/b.png";
    hidden->isVisible = false;
    group->insert(hidden);
    // Faint but not fully transparent, and left visible, so drawn alone keeps the catcher out of
    // the digest. Moving it or fading it to 0.02 must then change nothing, while setting drawn
    // must.
    catcher->alpha = 0.01;
    catcher->drawn = false;
  }
  // Worked out afresh from the tree and the viewport at each call, so it can be taken before and
  // after a change.
  std::uint64_t digest() const { return eng::sdl::drawSignature(*root, view); }
};

struct Change {
  // Becomes the end of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  std::function<void(Screen&)> apply;
  bool shows;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Change; failures then print the name instead of raw bytes.
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class SignatureTest : public ::testing::TestWithParam<Change> {};

TEST_P(SignatureTest, ChangesExactlyWithWhatIsDrawn) {
  // A new screen for each case keeps changes from piling up.
  Screen s;
  const std::uint64_t before = s.digest();
  // Without this check, a digest that differed at every call would pass all the cases that show.
  EXPECT_EQ(s.digest(), before);  // the same screen, the same digest
  GetParam().apply(s);
  // Both directions count: a missed change would leave an old frame on screen, a needless one
  // would cost a redraw.
  if (GetParam().shows)
    EXPECT_NE(s.digest(), before);
  else
    EXPECT_EQ(s.digest(), before);
}

// Some values are picked to be hard to notice: the half-unit move fails a digest that rounds to
// whole units, and "Hallo" has the length of "Hello" with the text's width and height untouched,
// so the letters themselves must count.
INSTANTIATE_TEST_SUITE_P(
    Sdl, SignatureTest,
    ::testing::Values(
        Change{"MovingAGroup", [](Screen& s) { s.group->x += 1; }, true},
        Change{"MovingAPictureDown", [](Screen& s) { s.picture->y += 0.5; }, true},
        Change{"Turning", [](Screen& s) { s.picture->rotation = 90; }, true},
        Change{"ScalingAcross", [](Screen& s) { s.card->xScale = 2; }, true},
        Change{"ScalingDown", [](Screen& s) { s.card->yScale = -1; }, true},
        Change{"Anchoring", [](Screen& s) { s.picture->anchorX = 0; }, true},
        Change{"Resizing", [](Screen& s) { s.picture->height = 50; }, true},
        Change{"Fading", [](Screen& s) { s.group->alpha = 0.5; }, true},
        Change{"Hiding", [](Screen& s) { s.card->isVisible = false; }, true},
        Change{"ShowingTheHidden", [](Screen& s) { s.hidden->isVisible = true; }, true},
        Change{"NoLongerDrawing", [](Screen& s) { s.text->drawn = false; }, true},
        Change{"DrawingTheCatcher", [](Screen& s) { s.catcher->drawn = true; }, true},
        Change{"Tinting", [](Screen& s) { s.picture->tint = {1, 0, 0, 1}; }, true},
        Change{"AnotherFile", [](Screen& s) { s.picture->resolvedPath = "/res/c.png"; }, true},
        Change{"FileGoneMissing", [](Screen& s) { s.picture->missing = true; }, true},
        Change{"RoundingCorners", [](Screen& s) { s.card->cornerRadius = 30; }, true},
        Change{"StrokeColour", [](Screen& s) { s.card->strokeColor = {1, 0, 0, 1}; }, true},
        Change{"StrokeWidth", [](Screen& s) { s.card->strokeWidth = 6; }, true},
        Change{"NewWords", [](Screen& s) { s.text->text = "Hallo"; }, true},
        Change{"AnotherFont", [](Screen& s) { s.text->font = "CherryBomb"; }, true},
        Change{"FontSize", [](Screen& s) { s.text->fontSize = 30; }, true},
        Change{"TextBox", [](Screen& s) { s.text->boxWidth = 200; }, true},
        Change{"Reordering", [](Screen& s) { s.picture->toFront(); }, true},
        Change{"AddingAnObject", [](Screen& s) { eng::newRect(s.group, 10, 10, 5, 5); }, true},
        Change{"RemovingAnObject", [](Screen& s) { s.card->removeSelf(); }, true},
        Change{"AnotherWindowSize", [](Screen& s) { s.view.pixelW += 1; }, true},
        Change{"Renaming", [](Screen& s) { s.picture->name = "other"; }, false},
        Change{"MovingTheHidden", [](Screen& s) { s.hidden->x = 500; }, false},
        Change{"MovingTheUndrawnCatcher", [](Screen& s) { s.catcher->x = 10; }, false},
        Change{"FadingTheUndrawnCatcher", [](Screen& s) { s.catcher->alpha = 0.02; }, false},
        Change{"ListeningForTouches",
               [](Screen& s) { s.picture->addTouchListener([](const eng::TouchEvent&) { return true; }); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
