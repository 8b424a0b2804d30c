// The draw list the core builds each frame: what is listed (drawn, visible,
// not wholly outside the screen, painting something), how (transform,
// opacity, blend), the signature that lets a still screen go undrawn, and
// the questions tests ask of it.
#include "engine/draw_list.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/display.h"
#include "engine/headless/headless.h"

using namespace eng;

namespace {

constexpr Size kScreen{768, 1136};

ImagePtr picture(const GroupPtr& parent, const std::string& file, double x, double y, double w, double h) {
  auto img = std::make_shared<Image>();
  img->path = file;
  img->resolvedPath = "/res/" + file;
  img->name = file;
  img->x = x;
  img->y = y;
  img->width = w;
  img->height = h;
  parent->insert(img);
  return img;
}

// A text measured by hand: its content box and the lines it takes.
TextPtr text(const GroupPtr& parent, const std::string& name, double x, double y, double boxWidth, Size box,
             Size lines) {
  auto t = std::make_shared<Text>();
  t->name = name;
  t->text = "words";
  t->x = x;
  t->y = y;
  t->boxWidth = boxWidth;
  t->width = box.width;
  t->height = box.height;
  t->lines = lines;
  parent->insert(t);
  return t;
}

std::vector<std::string> names(const DrawList& list) {
  std::vector<std::string> out;
  for (const DrawEntry& e : list.entries()) out.push_back(e.name);
  return out;
}

std::vector<std::string> held(const DrawList& list) { return {list.held().begin(), list.held().end()}; }

// ------------------------------------------------------------ what is listed

// Drawn things, bottom first; what is hidden or see-through for the moment
// is held, what is not drawn is neither.
TEST(DrawListTest, ListsWhatPaintsBottomFirstAndHoldsWhatIsHidden) {
  auto root = newGroup();
  newRect(root, 384, 568, 768, 1136)->name = "backdrop";
  picture(root, "shown.png", 200, 200, 100, 100);
  text(root, "caption", 400, 200, 0, {80, 30}, {80, 30});
  picture(root, "hidden.png", 200, 400, 100, 100)->isVisible = false;
  auto clear = newGroup(root);
  clear->alpha = 0;
  picture(clear, "inAClearGroup.png", 200, 600, 100, 100);
  picture(root, "clearTint.png", 400, 400, 100, 100)->tint = {1, 1, 1, 0};
  auto undrawn = newGroup(root);
  undrawn->drawn = false;
  picture(undrawn, "undrawn.png", 200, 800, 100, 100);
  auto hiddenUndrawn = newGroup(root);
  hiddenUndrawn->isVisible = false;
  picture(hiddenUndrawn, "undrawnInAHiddenGroup.png", 400, 800, 100, 100)->drawn = false;
  auto catcher = newRect(root, 384, 568, 768, 1136);
  catcher->alpha = 0.01;
  catcher->drawn = false;
  auto noFill = newRect(root, 600, 600, 100, 100);
  noFill->tint.a = 0;
  auto strokeOnly = newRect(root, 600, 800, 100, 100);
  strokeOnly->name = "strokeOnly";
  strokeOnly->tint.a = 0;
  strokeOnly->strokeWidth = 4;
  text(root, "empty", 400, 600, 0, {80, 30}, {80, 30})->text.clear();
  text(root, "noColour", 400, 700, 0, {80, 30}, {80, 30})->tint.a = 0;

  DrawList list;
  list.build(*root, kScreen);
  EXPECT_EQ(names(list), (std::vector<std::string>{"backdrop", "shown.png", "caption", "strokeOnly"}));
  EXPECT_EQ(held(list), (std::vector<std::string>{"/res/hidden.png", "/res/inAClearGroup.png", "/res/clearTint.png"}));

  // A root that is itself hidden, or in a group that is not drawn, lists nothing.
  auto stage = newGroup();
  stage->insert(root);
  stage->drawn = false;
  list.build(*root, kScreen);
  EXPECT_EQ(list.size(), 0u);
}

// The transform and opacity come through every group above, the root's own
// place in the tree included.
TEST(DrawListTest, TransformAndOpacityComeThroughTheGroups) {
  auto stage = newGroup();
  stage->x = 100;
  stage->alpha = 0.5;
  auto root = newGroup(stage);
  root->yScale = 2;
  auto group = newGroup(root);
  group->y = 50;
  group->alpha = 0.5;
  auto img = picture(group, "a.png", 10, 20, 40, 30);
  img->rotation = 90;
  img->alpha = 0.8;

  DrawList list;
  list.build(*root, kScreen);
  ASSERT_EQ(list.size(), 1u);
  const DrawEntry& e = list.entries()[0];
  EXPECT_DOUBLE_EQ(e.opacity, 0.5 * 0.5 * 0.8);
  const Affine want = img->worldTransform();
  for (auto [got, expected] : {std::pair{e.transform.a, want.a}, {e.transform.b, want.b}, {e.transform.c, want.c},
                               {e.transform.d, want.d}, {e.transform.tx, want.tx}, {e.transform.ty, want.ty}})
    EXPECT_NEAR(got, expected, 1e-12);
  const Bounds b = img->contentBounds();
  EXPECT_NEAR(e.bounds.xMin, b.xMin, 1e-9);
  EXPECT_NEAR(e.bounds.yMax, b.yMax, 1e-9);
  EXPECT_EQ(e.path, "a.png");
  EXPECT_EQ(e.resolvedPath, "/res/a.png");
}

// Entries inside a group drawn at whole pixels carry where the innermost
// such group's origin lies; the rest carry nothing, and a list built from
// inside such a group knows it too.
// An unturned object's transform skips the sine and cosine, and must still
// be the full product's to the bit: digests of frames compare its bits.
TEST(DrawListTest, AnUnturnedTransformIsTheFullProductToTheBit) {
  const struct {
    double x, y, sx, sy;
  } table[] = {{0, 0, 1, 1}, {-0.0, -0.0, 1, 1}, {12.5, -7.25, 2, 0.5}, {3, 4, -1, 1}, {-0.0, 9, -0.0, -2}, {1e9, -1e-9, 3, -3}};
  for (const auto& c : table) {
    Image img;
    img.x = c.x;
    img.y = c.y;
    img.xScale = c.sx;
    img.yScale = c.sy;
    const Affine fast = img.localTransform();
    const Affine full = Affine::translate(c.x, c.y) * Affine::rotate(0) * Affine::scale(c.sx, c.sy);
    for (auto [got, want] : {std::pair{fast.a, full.a}, {fast.b, full.b}, {fast.c, full.c}, {fast.d, full.d},
                             {fast.tx, full.tx}, {fast.ty, full.ty}})
      EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(want))
          << c.x << " " << c.y << " " << c.sx << " " << c.sy << ": " << got << " against " << want;
  }
}

TEST(DrawListTest, EntriesKnowTheGroupDrawnAtWholePixelsAroundThem) {
  auto root = newGroup();
  root->x = 3.25;
  auto strip = newGroup(root);
  strip->wholePixels = true;
  strip->x = 10.5;
  strip->y = 7.75;
  auto card = newGroup(strip);
  card->x = 100;
  auto inner = newGroup(card);
  inner->wholePixels = true;
  inner->y = 40.4;
  picture(root, "free.png", 50, 50, 10, 10);
  picture(card, "card.png", 0, 0, 10, 10);
  picture(inner, "name.png", 0, 0, 10, 10);

  DrawList list;
  list.build(*root, kScreen);
  ASSERT_EQ(names(list), (std::vector<std::string>{"name.png", "card.png", "free.png"}));
  struct Want {
    bool whole;
    Point origin;
  };
  const Want want[] = {{true, {113.75, 48.15}}, {true, {13.75, 7.75}}, {false, {}}};
  for (size_t i = 0; i < 3; ++i) {
    const DrawEntry& e = list.entries()[i];
    EXPECT_EQ(e.wholePixels, want[i].whole) << e.name;
    EXPECT_NEAR(e.pixelOrigin.x, want[i].origin.x, 1e-9) << e.name;
    EXPECT_NEAR(e.pixelOrigin.y, want[i].origin.y, 1e-9) << e.name;
  }
  // A picture itself so drawn, by steps of two pixels.
  auto title = picture(root, "title.png", 20.5, 30, 10, 10);
  title->wholePixels = true;
  title->pixelStep = 2;
  list.build(*root, kScreen);
  const DrawEntry* t = list.find("title.png");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->wholePixels);
  EXPECT_EQ(t->pixelStep, 2);
  EXPECT_NEAR(t->pixelOrigin.x, 23.75, 1e-9);
  EXPECT_EQ(list.find("free.png")->pixelStep, 1);
  list.build(*card, kScreen);
  ASSERT_EQ(names(list), (std::vector<std::string>{"name.png", "card.png"}));
  EXPECT_NEAR(list.entries()[0].pixelOrigin.y, 48.15, 1e-9);
  EXPECT_TRUE(list.entries()[1].wholePixels);
  EXPECT_NEAR(list.entries()[1].pixelOrigin.x, 13.75, 1e-9);
}

// Off-screen culling: an object wholly outside the screen is not listed
// (a picture is held instead); anything that paints into it is, by what it
// paints: a stroke's outer half, a text's lines.
struct CullCase {
  const char* name;
  std::function<void(const GroupPtr&)> make;  // makes the object named "it"
  bool listed;
};

void PrintTo(const CullCase& c, std::ostream* os) { *os << c.name; }

ImagePtr pictureAt(const GroupPtr& g, double x, double y, double rotation = 0) {
  auto img = picture(g, "it.png", x, y, 100, 100);
  img->name = "it";
  img->rotation = rotation;
  return img;
}

ShapePtr squareAt(const GroupPtr& g, double x, double y, double stroke) {
  auto s = newRect(g, x, y, 100, 100);
  s->name = "it";
  s->strokeWidth = stroke;
  return s;
}

class CullTest : public ::testing::TestWithParam<CullCase> {};

TEST_P(CullTest, ListsOnlyWhatReachesTheScreen) {
  auto root = newGroup();
  GetParam().make(root);
  DrawList list;
  list.build(*root, kScreen);
  EXPECT_EQ(list.find("it") != nullptr, GetParam().listed);
  auto it = root->findByName("it");
  if (it->kind() == Kind::Image) {
    EXPECT_EQ(list.held().size(), GetParam().listed ? 0u : 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    DrawList, CullTest,
    ::testing::Values(
        CullCase{"LeftOfTheScreen", [](const GroupPtr& g) { pictureAt(g, -52, 500); }, false},
        CullCase{"RightOfIt", [](const GroupPtr& g) { pictureAt(g, 820, 500); }, false},
        CullCase{"AboveIt", [](const GroupPtr& g) { pictureAt(g, 384, -51); }, false},
        CullCase{"BelowIt", [](const GroupPtr& g) { pictureAt(g, 384, 1190); }, false},
        CullCase{"JustTouchingItsEdge", [](const GroupPtr& g) { pictureAt(g, -50, 500); }, false},
        CullCase{"FarAwayInAStrip",
                 [](const GroupPtr& g) {
                   auto strip = newGroup(g);
                   strip->x = -5 * 768;
                   pictureAt(strip, 384, 500);
                 },
                 false},
        CullCase{"ReachingInFromTheLeft", [](const GroupPtr& g) { pictureAt(g, -40, 500); }, true},
        CullCase{"ReachingInFromBelow", [](const GroupPtr& g) { pictureAt(g, 384, 1180); }, true},
        CullCase{"TurnedCornerReachingIn", [](const GroupPtr& g) { pictureAt(g, -60, 500, 45); }, true},
        CullCase{"ASquareOutside", [](const GroupPtr& g) { squareAt(g, -54, 500, 0); }, false},
        CullCase{"ItsStrokeReachingIn", [](const GroupPtr& g) { squareAt(g, -54, 500, 10); }, true},
        CullCase{"OneLineOfTextOutside",
                 [](const GroupPtr& g) { text(g, "it", -41, 500, 0, {80, 30}, {80, 30}); }, false},
        CullCase{"LinesRunningBelowTheirBoxIntoTheScreen",
                 [](const GroupPtr& g) { text(g, "it", 384, -30, 200, {200, 20}, {200, 200}); }, true},
        CullCase{"ALongWordReachingInBesideItsBox",
                 [](const GroupPtr& g) { text(g, "it", -60, 500, 100, {100, 40}, {300, 40}); }, true},
        CullCase{"ABoxOfTextWellOutside",
                 [](const GroupPtr& g) { text(g, "it", -200, 500, 100, {100, 40}, {100, 40}); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------- blending

// Opaque exactly where a draw covers what lies beneath: at full opacity (to
// the byte), with content that has no see-through pixel.
struct BlendCase {
  const char* name;
  std::function<void(const GroupPtr&)> make;  // the one object listed
  Blend blend;
};

void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

ImagePtr opaquePicture(const GroupPtr& g) {
  auto img = picture(g, "bg.png", 384, 568, 100, 100);
  img->opaque = true;
  return img;
}

class BlendTest : public ::testing::TestWithParam<BlendCase> {};

TEST_P(BlendTest, OpaqueOnlyWhereTheDrawCoversWhatIsBeneath) {
  auto root = newGroup();
  GetParam().make(root);
  DrawList list;
  list.build(*root, kScreen);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.entries()[0].blend, GetParam().blend);
}

INSTANTIATE_TEST_SUITE_P(
    DrawList, BlendTest,
    ::testing::Values(
        BlendCase{"AnOpaqueFile", [](const GroupPtr& g) { opaquePicture(g); }, Blend::Opaque},
        BlendCase{"TintedInColour", [](const GroupPtr& g) { opaquePicture(g)->tint = {0, 1, 0, 1}; }, Blend::Opaque},
        BlendCase{"FadedLessThanAStep", [](const GroupPtr& g) { opaquePicture(g)->alpha = 0.999; }, Blend::Opaque},
        BlendCase{"Faded", [](const GroupPtr& g) { opaquePicture(g)->alpha = 0.99; }, Blend::Blended},
        BlendCase{"TintedSeeThrough", [](const GroupPtr& g) { opaquePicture(g)->tint.a = 0.5; }, Blend::Blended},
        BlendCase{"InAFadedGroup",
                  [](const GroupPtr& g) {
                    g->alpha = 0.5;
                    opaquePicture(g);
                  },
                  Blend::Blended},
        BlendCase{"AFileWithAlpha", [](const GroupPtr& g) { picture(g, "glass.png", 384, 568, 100, 100); },
                  Blend::Blended},
        BlendCase{"APlaceholder", [](const GroupPtr& g) { picture(g, "gone.png", 384, 568, 100, 100)->missing = true; },
                  Blend::Opaque},
        BlendCase{"APlaceholderTintedSeeThrough",
                  [](const GroupPtr& g) {
                    auto img = picture(g, "gone.png", 384, 568, 100, 100);
                    img->missing = true;
                    img->tint.a = 0.5;  // a placeholder is drawn untinted
                  },
                  Blend::Opaque},
        BlendCase{"AFilledShape", [](const GroupPtr& g) { newRoundedRect(g, 384, 568, 100, 100, 20); }, Blend::Opaque},
        BlendCase{"ASeeThroughFill", [](const GroupPtr& g) { newRect(g, 384, 568, 100, 100)->tint.a = 0.5; },
                  Blend::Blended},
        BlendCase{"AText", [](const GroupPtr& g) { text(g, "t", 384, 568, 0, {80, 30}, {80, 30}); }, Blend::Blended}),
    [](const auto& info) { return std::string(info.param.name); });

// The engine reads whether a picture can be see-through from its file's
// header when it makes the picture.
TEST(DrawListTest, APictureIsOpaqueWhereItsFileHasNoAlpha) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("ws_draw_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto png = [&](const char* file, char colourType) {
    auto be32 = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    std::ofstream(dir / file, std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n", 8) << be32(13) << "IHDR" << be32(16) << be32(8)
        << std::string{'\x08', colourType, 0, 0, 0} << be32(0) << be32(4) << "IDAT" << be32(0) << be32(0);
  };
  png("rgb.png", 2);
  png("rgba.png", 6);
  {
    headless::DriverOptions o;
    o.resourceDir = dir.string();
    headless::Driver d(o);
    Engine& en = d.engine();
    en.newImageRect(en.sceneLayer(), "rgb.png", 100, 100)->x = 100;
    en.newImageRect(en.sceneLayer(), "rgba.png", 100, 100)->x = 300;
    ASSERT_EQ(d.draws().size(), 2u);
    EXPECT_EQ(d.draws()[0].blend, Blend::Opaque);
    EXPECT_EQ(d.draws()[1].blend, Blend::Blended);
  }
  fs::remove_all(dir);
}

TEST(DrawListTest, AStrokeBlendsByItsOwnColour) {
  auto root = newGroup();
  auto card = newRoundedRect(root, 384, 568, 200, 100, 500);
  card->strokeWidth = 4;
  card->strokeColor = {0, 0, 1, 0.5f};
  DrawList list;
  list.build(*root, kScreen);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.entries()[0].blend, Blend::Opaque);
  EXPECT_EQ(list.entries()[0].strokeBlend, Blend::Blended);
  EXPECT_DOUBLE_EQ(list.entries()[0].cornerRadius, 50);  // half the shorter side at most
}

// ------------------------------------------------------------- the signature

// A small screen of every kind of object, one hidden picture and one wholly
// outside the screen.
struct Screen {
  GroupPtr root = newGroup();
  GroupPtr group = newGroup(root);
  ImagePtr picture = std::make_shared<Image>();
  ShapePtr card = newRoundedRect(group, 300, 300, 200, 100, 20);
  TextPtr text = std::make_shared<Text>();
  ImagePtr hidden = std::make_shared<Image>();
  ShapePtr outside = newRect(root, -300, 500, 100, 100);
  ShapePtr catcher = newRect(root, 384, 568, 768, 1136);
  Size screen = kScreen;

  Screen() {
    picture->path = "a.png";
    picture->resolvedPath = "/res/a.png";
    picture->width = picture->height = 100;
    group->insert(picture);
    card->strokeWidth = 4;
    text->text = "Hello";
    text->width = 80;
    text->height = 30;
    group->insert(text);
    hidden->resolvedPath = "/res/b.png";
    hidden->width = hidden->height = 50;
    hidden->x = hidden->y = 500;
    hidden->isVisible = false;
    group->insert(hidden);
    catcher->alpha = 0.01;
    catcher->drawn = false;
  }
  std::uint64_t signature() const {
    DrawList list;
    list.build(*root, screen);
    return list.signature();
  }
};

struct Change {
  const char* name;
  std::function<void(Screen&)> apply;
  bool shows;
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class SignatureTest : public ::testing::TestWithParam<Change> {};

TEST_P(SignatureTest, ChangesExactlyWithWhatIsDrawn) {
  Screen s;
  const std::uint64_t before = s.signature();
  EXPECT_EQ(s.signature(), before);  // the same screen, the same signature
  GetParam().apply(s);
  if (GetParam().shows)
    EXPECT_NE(s.signature(), before);
  else
    EXPECT_EQ(s.signature(), before);
}

INSTANTIATE_TEST_SUITE_P(
    DrawList, SignatureTest,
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
        Change{"AddingAnObject", [](Screen& s) { newRect(s.group, 10, 10, 5, 5); }, true},
        Change{"RemovingAnObject", [](Screen& s) { s.card->removeSelf(); }, true},
        Change{"MovingIntoTheScreen", [](Screen& s) { s.outside->x = 20; }, true},
        Change{"AnotherScreenSize", [](Screen& s) { s.screen.width += 1; }, true},
        Change{"Renaming", [](Screen& s) { s.picture->name = "other"; }, false},
        Change{"MovingTheHidden", [](Screen& s) { s.hidden->x = 600; }, false},
        Change{"MovingWhatLiesOutsideTheScreen", [](Screen& s) { s.outside->x -= 100; }, false},
        Change{"FadingWhatLiesOutsideTheScreen", [](Screen& s) { s.outside->alpha = 0.5; }, false},
        Change{"MovingTheUndrawnCatcher", [](Screen& s) { s.catcher->x = 10; }, false},
        Change{"FadingTheUndrawnCatcher", [](Screen& s) { s.catcher->alpha = 0.02; }, false},
        Change{"ListeningForTouches",
               [](Screen& s) { s.picture->addTouchListener([](const TouchEvent&) { return true; }); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The still-screen rule: a frame whose list shows what the last one handed
// to the backend showed is not drawn, unless the window lost its picture.
TEST(StillScreenTest, OnlyFramesThatChangeThePictureAreDrawn) {
  headless::Driver d;
  Engine& en = d.engine();
  auto box = newRect(en.sceneLayer(), 384, 568, 100, 100);
  auto away = newRect(en.sceneLayer(), -500, 568, 100, 100);
  EXPECT_TRUE(en.draw());
  EXPECT_FALSE(en.draw());
  d.frames(10);
  EXPECT_FALSE(en.draw());
  box->x += 1;
  EXPECT_TRUE(en.draw());
  away->x -= 100;  // moves where nobody sees it
  EXPECT_FALSE(en.draw());
  en.redraw();
  EXPECT_TRUE(en.draw());
  EXPECT_FALSE(en.draw());
  EXPECT_EQ(d.backend().framesDrawn, 3);
}

// Where a frame changed since the one drawn before it: the areas outside
// which every point is painted as it was, for a backend to draw alone.
struct AreasCase {
  const char* name;
  std::function<void(const GroupPtr& layer, const std::vector<ShapePtr>& boxes)> apply;
  std::vector<Bounds> areas;  // in any order
};

void PrintTo(const AreasCase& c, std::ostream* os) { *os << c.name; }

class ChangedAreasTest : public ::testing::TestWithParam<AreasCase> {};

TEST_P(ChangedAreasTest, AreTheAreasOfWhatMovedCameOrWent) {
  auto root = std::make_shared<Group>();
  // Three boxes of 20 x 20 about (20, 20), (120, 20) and (220, 20).
  std::vector<ShapePtr> boxes;
  for (double x : {20.0, 120.0, 220.0}) boxes.push_back(newRect(root, x, 20, 20, 20));
  DrawList before, after;
  before.build(*root, kScreen);
  EXPECT_TRUE(before.changedAll());  // nothing to compare with yet
  std::vector<DrawList::Mark> marks;
  before.marks(marks);
  GetParam().apply(root, boxes);
  after.build(*root, kScreen);
  after.compare(marks);
  ASSERT_FALSE(after.changedAll());
  std::vector<Bounds> got(after.changed().begin(), after.changed().end());
  auto key = [](const Bounds& b) { return std::make_tuple(b.xMin, b.yMin, b.xMax, b.yMax); };
  auto order = [&](std::vector<Bounds>& v) {
    std::sort(v.begin(), v.end(), [&](const Bounds& a, const Bounds& b) { return key(a) < key(b); });
    v.erase(std::unique(v.begin(), v.end(), [&](const Bounds& a, const Bounds& b) { return key(a) == key(b); }),
            v.end());
  };
  std::vector<Bounds> want = GetParam().areas;
  order(got);
  order(want);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].xMin, want[i].xMin, 1e-9) << i;
    EXPECT_NEAR(got[i].yMin, want[i].yMin, 1e-9) << i;
    EXPECT_NEAR(got[i].xMax, want[i].xMax, 1e-9) << i;
    EXPECT_NEAR(got[i].yMax, want[i].yMax, 1e-9) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    DrawList, ChangedAreasTest,
    ::testing::Values(
        AreasCase{"NothingChanged", [](const GroupPtr&, const std::vector<ShapePtr>&) {}, {}},
        AreasCase{"OneMoved", [](const GroupPtr&, const std::vector<ShapePtr>& b) { b[1]->x += 5; },
                  {Bounds{110, 10, 130, 30, true}, Bounds{115, 10, 135, 30, true}}},
        AreasCase{"OneRecoloured", [](const GroupPtr&, const std::vector<ShapePtr>& b) { b[2]->tint = {1, 0, 0, 1}; },
                  {Bounds{210, 10, 230, 30, true}}},
        AreasCase{"OneBroughtToTheFront", [](const GroupPtr&, const std::vector<ShapePtr>& b) { b[0]->toFront(); },
                  {Bounds{10, 10, 30, 30, true}}},
        AreasCase{"OneRemoved", [](const GroupPtr&, const std::vector<ShapePtr>& b) { b[1]->removeSelf(); },
                  {Bounds{110, 10, 130, 30, true}}},
        AreasCase{"OneAddedBeneath",
                  [](const GroupPtr& root, const std::vector<ShapePtr>&) {
                    auto r = newRect(root, 420, 20, 20, 20);
                    r->toBack();
                  },
                  {Bounds{410, 10, 430, 30, true}}},
        AreasCase{"OneMovedOutOfTheScreen", [](const GroupPtr&, const std::vector<ShapePtr>& b) { b[0]->x = -100; },
                  {Bounds{10, 10, 30, 30, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A text's area holds all its lines may take once set at the window's
// scale, a little wider than measured.
TEST(ChangedAreaTest, OfATextInABoxHoldsItsLinesAtAnyScale) {
  auto root = std::make_shared<Group>();
  auto t = text(root, "words", 384, 568, 200, Size{200, 40}, Size{180, 40});
  t->fontSize = 20;
  DrawList list;
  list.build(*root, kScreen);
  ASSERT_EQ(list.size(), 1u);
  const DrawEntry& e = list.entries()[0];
  EXPECT_LT(e.reach.xMin, e.bounds.xMin - 10);
  EXPECT_GT(e.reach.xMax, e.bounds.xMax + 10);
}

// ------------------------------------------------------ what a test can ask

// A glass of see-through picture over a drink, an opaque card over part of
// it and a turned square: what paints a point, front first, and whether the
// drink is seen there.
class SeenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const GroupPtr& layer = d.engine().sceneLayer();
    auto backdrop = newRect(layer, 384, 568, 768, 1136);
    backdrop->name = "backdrop";
    auto drink = picture(layer, "drink.png", 384, 1020, 200, 400);
    drink->name = "drink";
    drink->anchorY = 1;
    drink->yScale = 0.01;  // a thin line on the bottom of the glass: 1016 to 1020
    auto card = newRoundedRect(layer, 434, 1060, 100, 100, 20);  // 384..484 x 1010..1110
    card->name = "card";
    auto turned = newRect(layer, 600, 300, 100, 100);
    turned->name = "turned";
    turned->rotation = 45;
    auto glass = picture(layer, "glass.png", 384, 568, 768, 1136);  // has see-through pixels
    glass->name = "glass";
  }
  std::vector<std::string> namesAt(double x, double y) {
    std::vector<std::string> out;
    for (const DrawEntry* e : d.drawsAt(x, y)) out.push_back(e->name);
    return out;
  }
  headless::Driver d;
};

TEST_F(SeenTest, DrawsAtListsWhatPaintsAPointFrontFirst) {
  ASSERT_EQ(d.draws().size(), 5u);
  EXPECT_EQ(d.draws()[1].name, "drink");
  EXPECT_NEAR(d.draws()[1].bounds.yMin, 1016, 1e-9);
  EXPECT_NEAR(d.draws()[1].bounds.yMax, 1020, 1e-9);
  EXPECT_EQ(namesAt(300, 1018), (std::vector<std::string>{"glass", "drink", "backdrop"}));
  EXPECT_EQ(namesAt(400, 1018), (std::vector<std::string>{"glass", "card", "drink", "backdrop"}));
  EXPECT_EQ(namesAt(300, 1010), (std::vector<std::string>{"glass", "backdrop"}));
  // Within the turned square's bounds on screen but outside the square.
  EXPECT_EQ(namesAt(545, 245), (std::vector<std::string>{"glass", "backdrop"}));
  EXPECT_EQ(namesAt(600, 240), (std::vector<std::string>{"glass", "turned", "backdrop"}));
}

TEST_F(SeenTest, SeenWhereNothingOpaqueIsDrawnOverIt) {
  EXPECT_TRUE(d.seen("drink", 300, 1018));   // under the see-through glass
  EXPECT_FALSE(d.seen("drink", 400, 1018));  // under the opaque card
  EXPECT_TRUE(d.seen("drink", 386, 1017));   // by the card's rounded corner
  EXPECT_FALSE(d.seen("drink", 300, 1010));  // above the thin line
  EXPECT_TRUE(d.seen("card", 434, 1050));
  EXPECT_FALSE(d.seen("backdrop", 434, 1050));
  EXPECT_TRUE(d.seen("backdrop", 400, 1000));

  // The card fades a little: what lies beneath shows through.
  d.find("card")->alpha = 0.9;
  EXPECT_TRUE(d.seen("drink", 400, 1018));
  // Undrawn or hidden things are never seen.
  d.find("drink")->drawn = false;
  EXPECT_FALSE(d.seen("drink", 300, 1018));
}

// A stroke hides what lies beneath it, and a see-through fill does not.
TEST(DrawEntryTest, AShapeHidesWhereItPaintsOpaquely) {
  auto root = newGroup();
  auto ring = newRect(root, 384, 568, 200, 200);  // 284..484 x 468..668, stroke 280..488
  ring->tint.a = 0.5;
  ring->strokeWidth = 8;
  DrawList list;
  list.build(*root, kScreen);
  ASSERT_EQ(list.size(), 1u);
  const DrawEntry& e = list.entries()[0];
  EXPECT_TRUE(e.covers({281, 568}));
  EXPECT_TRUE(e.hides({281, 568}));
  EXPECT_TRUE(e.hides({287, 568}));
  EXPECT_TRUE(e.covers({384, 568}));
  EXPECT_FALSE(e.hides({384, 568}));
  EXPECT_FALSE(e.covers({279, 568}));
}

}  // namespace
