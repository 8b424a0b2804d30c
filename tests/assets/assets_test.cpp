// The built resource folder holds every picture the game names, each a
// valid PNG at the size the game draws it, with visible content, a clear
// border on cut-outs and correctly un-premultiplied soft edges.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "utility/flavors.h"

namespace {

std::vector<std::string> readList(const std::string& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    }
    return lines;
}

const std::vector<std::string>& manifest() {
    static const std::vector<std::string> paths = readList(ART_MANIFEST);
    return paths;
}

bool listed(const std::string& path) {
    const auto& m = manifest();
    return std::find(m.begin(), m.end(), path) != m.end();
}

// Full-screen backdrops: opaque everywhere instead of cut out.
const std::set<std::string> kBackdrops = {
    "assets/images/background/bg.png",
    "assets/images/menu/menu_bg.png",
    "assets/images/mix/mix_bg.png",
};

// Full-screen pictures with a window cut into them: opaque all round their
// border, open only where the drink and the straw are seen.
const std::set<std::string> kScreenMasks = {
    "assets/images/background/bgMask.png",
    "assets/images/background/bgMask_rainbow.png",
};

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// A decoded picture; ARGB32 premultiplied, as cairo loads PNG files.
class Image {
public:
    explicit Image(const std::string& path)
        : surface_(cairo_image_surface_create_from_png((std::string(WS_RESOURCE_DIR) + "/" + path).c_str())) {}
    bool ok() const { return cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS; }
    std::string status() const { return cairo_status_to_string(cairo_surface_status(surface_.get())); }
    int width() const { return cairo_image_surface_get_width(surface_.get()); }
    int height() const { return cairo_image_surface_get_height(surface_.get()); }
    std::uint32_t pixel(int x, int y) const {
        cairo_surface_t* s = surface_.get();
        const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        // RGB24 has no alpha channel of its own: it is opaque
        std::uint32_t px = reinterpret_cast<const std::uint32_t*>(row)[x];
        return cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24 ? px | 0xFF000000u : px;
    }
    int alpha(int x, int y) const { return int(pixel(x, y) >> 24); }

private:
    Surface surface_;
};

// ---------------------------------------------------------------- manifest

TEST(Manifest, ListsEveryImageTheGameNames) {
    const auto required = readList(REQUIRED_IMAGES);
    ASSERT_FALSE(required.empty());
    for (const auto& path : required) EXPECT_TRUE(listed(path)) << path << " is not drawn";
}

TEST(Manifest, ListsEveryPictureOfEveryFlavor) {
    for (const auto& f : flavors::all())
        for (const auto& path : f.pictures()) EXPECT_TRUE(listed(path)) << f.name << ": " << path << " is not drawn";
}

TEST(Manifest, ListsEachRelativePngPathOnce) {
    ASSERT_FALSE(manifest().empty());
    std::set<std::string> seen;
    for (const auto& path : manifest()) {
        EXPECT_TRUE(seen.insert(path).second) << path << " is listed twice";
        EXPECT_EQ(path.rfind("assets/images/", 0), 0u) << path;
        EXPECT_EQ(path.find(".."), std::string::npos) << path;
        EXPECT_TRUE(path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0) << path;
    }
}

// ------------------------------------------------------- every picture

class EveryPicture : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryPicture, DecodesWithVisibleContent) {
    Image img(GetParam());
    ASSERT_TRUE(img.ok()) << GetParam() << ": " << img.status();
    ASSERT_GT(img.width(), 0);
    ASSERT_GT(img.height(), 0);
    long solid = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) solid += img.alpha(x, y) >= 128;
    // not blank, nor a few stray specks
    EXPECT_GT(solid, long(img.width()) * img.height() / 50) << GetParam();
}

TEST_P(EveryPicture, CutOutHasClearBorderOrBackdropIsOpaque) {
    Image img(GetParam());
    ASSERT_TRUE(img.ok()) << img.status();
    const int w = img.width(), h = img.height();
    if (kScreenMasks.count(GetParam())) {
        for (int x = 0; x < w; ++x) ASSERT_EQ(img.alpha(x, 0), 255) << "top edge at x " << x;
        for (int x = 0; x < w; ++x) ASSERT_EQ(img.alpha(x, h - 1), 255) << "bottom edge at x " << x;
        for (int y = 0; y < h; ++y) ASSERT_EQ(img.alpha(0, y), 255) << "left edge at y " << y;
        for (int y = 0; y < h; ++y) ASSERT_EQ(img.alpha(w - 1, y), 255) << "right edge at y " << y;
        return;
    }
    if (kBackdrops.count(GetParam())) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) ASSERT_EQ(img.alpha(x, y), 255) << "hole at " << x << "," << y;
        return;
    }
    for (int x = 0; x < w; ++x) {
        ASSERT_EQ(img.alpha(x, 0), 0) << "top edge at x " << x;
        ASSERT_EQ(img.alpha(x, h - 1), 0) << "bottom edge at x " << x;
    }
    for (int y = 0; y < h; ++y) {
        ASSERT_EQ(img.alpha(0, y), 0) << "left edge at y " << y;
        ASSERT_EQ(img.alpha(w - 1, y), 0) << "right edge at y " << y;
    }
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param.substr(std::string("assets/images/").size());
    name = name.substr(0, name.size() - 4);
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Manifest, EveryPicture, ::testing::ValuesIn(manifest()), testName);

// ------------------------------------------------------------------ sizes

struct Size {
    int w, h;
};

// Pictures the game draws at a fixed size: the file is that size, rounded up.
std::map<std::string, Size> drawnSizes() {
    std::map<std::string, Size> t = {
        {"background/bg.png", {768, 1136}},
        {"menu/menu_bg.png", {768, 1136}},
        {"menu/music_on.png", {180, 180}},
        {"menu/music_off.png", {180, 180}},
        {"mix/mix_bg.png", {768, 1136}},
        {"buttons/button_home.png", {374, 407}},
        {"buttons/demo_button.png", {360, 360}},
        {"buttons/hand.png", {392, 539}},
        {"ingredients/mixcup.png", {324, 486}},
        {"mix/cup_filled.png", {324, 486}},
        {"ingredients/sugar.png", {250, 384}},
        {"ingredients/sugar2.png", {554, 249}},
        {"ingredients/milk/milk1.png", {191, 390}},
        {"ingredients/milk/milk2.png", {191, 390}},
        {"ingredients/scoop.png", {250, 125}},
        {"ice/icescoop.png", {221, 141}},
        {"ice/icebucket.png", {391, 487}},
        {"scoops/vanilla/Tazzlewick_Vanilla.png", {140, 269}},
        {"scoops/vanilla/Vanilla1.png", {111, 125}},
        {"scoops/mintchocolatechip/choco_chips.png", {192, 192}},
        {"scoops/mintchocolatechip/mint_truffle.png", {150, 150}},
        {"scoops/chocorainbow/mmbar.png", {205, 103}},
        {"scoops/bubblegum/bubble_cluster.png", {124, 79}},
        {"scoops/candybar/caramel2.png", {163, 77}},
        {"scoops/candybar/caramelnutbar.png", {188, 58}},
        {"scoops/candybar/chocolatebar.png", {177, 93}},
        {"scoops/candybar/chocolatesolid.png", {170, 99}},
        {"scoops/cherry/pieces_cherry.png", {150, 100}},
        {"scoops/chocolatestrawberry/chocolate.png", {168, 71}},
        {"scoops/coffee/coffee_bag.png", {163, 255}},
        {"scoops/coffee/coffee_bean.png", {164, 128}},
        {"scoops/cookiedough/cookiecrumbles.png", {154, 103}},
        {"scoops/lime/lime.png", {120, 120}},
        {"scoops/sherbert/orangechopped.png", {171, 119}},
    };
    for (int i = 1; i <= 4; ++i) t["ingredients/milk/animations/milk_pour" + std::to_string(i) + ".png"] = {368, 807};
    for (const auto& f : flavors::names()) {
        t["buttons/" + f + ".png"] = {279, 569};
        t["scoops/" + f + "/scoop_" + f + ".png"] = {500, 285};
    }
    return t;
}

TEST(PictureSizes, MatchTheSizeTheGameDrawsThemAt) {
    for (const auto& [rel, size] : drawnSizes()) {
        const std::string path = "assets/images/" + rel;
        ASSERT_TRUE(listed(path)) << path;
        Image img(path);
        ASSERT_TRUE(img.ok()) << path << ": " << img.status();
        EXPECT_EQ(img.width(), size.w) << path;
        EXPECT_EQ(img.height(), size.h) << path;
    }
}

TEST(PictureSizes, EachGlowRingCoversItsButtonExactly) {
    for (const char* b : {"power", "mix", "whip"}) {
        Image button(std::string("assets/images/mix/button_") + b + ".png");
        Image glow(std::string("assets/images/mix/button_") + b + "_glow.png");
        ASSERT_TRUE(button.ok() && glow.ok()) << b;
        EXPECT_EQ(glow.width(), button.width()) << b;
        EXPECT_EQ(glow.height(), button.height()) << b;
    }
}

// Row pieces and ice cubes are drawn at a scale of their natural size: the
// file must be at least as large as they appear, so they are never blurry.
TEST(PictureSizes, ScaledPiecesAreNoSmallerThanOnScreen) {
    const struct {
        std::string stem;
        int count;
    } rows[] = {{"strawberry/strawberry", 4}, {"banana/banana", 6},     {"berry/blueberry", 4},
                {"chocolatestrawberry/strawberry", 2}, {"cottoncandy/cotton", 2}, {"rasberry/rasberry", 4},
                {"smores/marsh", 6}};
    for (const auto& row : rows)
        for (int i = 1; i <= row.count; ++i) {
            const std::string path = "assets/images/scoops/" + row.stem + std::to_string(i) + ".png";
            Image img(path);
            ASSERT_TRUE(img.ok()) << path;
            EXPECT_GE(std::max(img.width(), img.height()), 100) << path;  // shown 100 units long
        }
    for (int i = 1; i <= 3; ++i) {
        const std::string path = "assets/images/ice/ice" + std::to_string(i) + ".png";
        Image img(path);
        ASSERT_TRUE(img.ok()) << path;
        EXPECT_GE(img.width(), 90) << path;
        EXPECT_LE(img.width(), 130) << path;
    }
}

// ------------------------------------------------------------- decorating

// The decorating screen's glass, in screen units: the front mask is drawn at
// 768 x 1536 centred on the 768 x 1136 screen, the back mask at 768 x 840
// with its top on the screen's, and the drink with its bottom centre at
// (384, 1020), at its glass's drawn size and scale (267 x 553 units, or 576
// x 768 in the rainbow's sundae glass).
struct GlassCase {
    std::string flavor;
    std::string mask;
    int drinkLeft, drinkTop;
};

GlassCase glassCase(const std::string& flavor) {
    const flavors::Glass& g = flavors::find(flavor)->glass;
    const double w = g.drinkWidth * g.drinkXScale, h = g.drinkHeight * g.drinkYScale;
    return {flavor, g.frontMask, int(std::floor(384 - w / 2 + 1e-6)), int(std::floor(1020 - h + 1e-6))};
}

// Below the window's top edge the glass shows only the drink: every open
// pixel of the front mask has the drink behind it, the back mask does not
// cover the drink, most of the drink is seen, and below y 1020 the front mask
// is closed so a drink being drunk sinks out of sight.
TEST(DecoratingGlass, WindowFitsTheDrinkOfEveryFlavor) {
    Image back("assets/images/background/bgMaskBack.png");
    ASSERT_TRUE(back.ok()) << back.status();
    for (const auto& f : flavors::names()) {
        const GlassCase g = glassCase(f);
        Image mask(g.mask), drink("assets/images/fill/" + f + ".png");
        ASSERT_TRUE(mask.ok() && drink.ok()) << f;
        ASSERT_EQ(mask.width(), 768) << g.mask;
        ASSERT_EQ(mask.height(), 1536) << g.mask;
        auto drinkAlpha = [&](int x, int y) {
            const int dx = x - g.drinkLeft, dy = y - g.drinkTop;
            if (dx < 0 || dy < 0 || dx >= drink.width() || dy >= drink.height()) return 0;
            return drink.alpha(dx, dy);
        };
        long drinkPixels = 0, hidden = 0, gaps = 0, covered = 0, leaks = 0;
        for (int y = 0; y < 1136; ++y)
            for (int x = 0; x < 768; ++x) {
                const int open = 255 - mask.alpha(x, y + 200);
                const int d = drinkAlpha(x, y);
                if (y >= 1020) {
                    leaks += open > 0;
                    continue;
                }
                if (d == 255) {
                    ++drinkPixels;
                    hidden += open == 0;
                    if (open == 255 && y < back.height()) covered += back.alpha(x, y) > 0;
                }
                // below the rim the window shows the drink and nothing else
                if (y >= 490 && open > 0 && d < 255) ++gaps;
            }
        EXPECT_EQ(leaks, 0) << f << ": the front mask is open below y 1020";
        EXPECT_EQ(gaps, 0) << f << ": the window shows something other than the drink";
        EXPECT_EQ(covered, 0) << f << ": the back mask covers the drink";
        ASSERT_GT(drinkPixels, 0) << f;
        EXPECT_LT(double(hidden) / double(drinkPixels), 0.1) << f << ": the window is much smaller than the drink";
    }
}

// The glass's foot, the opaque edge below its window, starts exactly at the
// glass's windowBottom: just above it the window is open, so the thin line
// of a drink that has not risen yet shows there; from it down to the drink's
// resting bottom the foot covers the drink.
TEST(DecoratingGlass, FootStartsAtTheWindowBottomOfItsGlass) {
    std::set<std::string> seen;
    for (const auto& f : flavors::all()) {
        const flavors::Glass& g = f.glass;
        if (!seen.insert(g.frontMask).second) continue;
        Image mask(g.frontMask);
        ASSERT_TRUE(mask.ok()) << g.frontMask;
        const int foot = int(g.windowBottom);
        for (int x = 324; x <= 444; ++x)
            for (int y = foot - 4; y < 1020; ++y)
                ASSERT_EQ(mask.alpha(x, y + 200), y < foot ? 0 : 255) << g.frontMask << " at " << x << "," << y;
    }
    EXPECT_EQ(seen.size(), 2u);
}

// Above the glass the window is open, so a straw standing in the glass shows
// over its whole height against the back mask, which is opaque there.
TEST(DecoratingGlass, StrawIsSeenAboveTheGlass) {
    Image back("assets/images/background/bgMaskBack.png");
    ASSERT_TRUE(back.ok()) << back.status();
    for (const char* path : {"assets/images/background/bgMask.png", "assets/images/background/bgMask_rainbow.png"}) {
        Image mask(path);
        ASSERT_TRUE(mask.ok()) << path;
        // the straw's column: 800 tall centred at (403.2, 568), up to 120 wide
        for (int y = 170; y < 460; ++y)
            for (int x = 350; x < 456; ++x) {
                ASSERT_EQ(mask.alpha(x, y + 200), 0) << path << " closed at " << x << "," << y;
                ASSERT_EQ(back.alpha(x, y), 255) << "back mask open at " << x << "," << y;
            }
    }
}

struct Drawer {
    std::string folder, prefix;
    int count;
    double longer;  // the side the game gives the item on screen
};

const std::vector<Drawer> kDrawers = {
    {"straws", "straw", 16, 800},     {"whipped", "cream", 13, 300},  {"waffles", "waffle", 18, 200},
    {"toppings", "topping", 76, 100}, {"extras", "extra", 109, 100}, {"stickers", "sticker", 80, 100},
};

// Items are cut tight to their shape and never smaller than they appear;
// a straw is scaled by its height and is taller than wide.
TEST(DecoratingItems, AreCutTightAndNoSmallerThanOnScreen) {
    for (const auto& d : kDrawers) {
        int wider = 0, taller = 0;
        for (int i = 1; i <= d.count; ++i) {
            const std::string path = "assets/images/decorate/" + d.folder + "/" + d.prefix + std::to_string(i) + ".png";
            Image img(path);
            ASSERT_TRUE(img.ok()) << path;
            const int w = img.width(), h = img.height();
            if (d.folder == "straws") {
                EXPECT_GE(h, 800) << path;
                EXPECT_GT(h, 3 * w) << path;
            } else {
                EXPECT_GE(std::max(w, h), d.longer) << path;
            }
            wider += w > h;
            taller += h > w;
            // tight: ink within a few pixels of every edge
            int top = h, bottom = -1, left = w, right = -1;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (img.alpha(x, y) > 0) {
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            EXPECT_LE(top, 4) << path;
            EXPECT_LE(left, 4) << path;
            EXPECT_GE(bottom, h - 5) << path;
            EXPECT_GE(right, w - 5) << path;
        }
        if (d.folder != "straws") {
            EXPECT_GT(wider, 0) << d.folder << " has no item wider than tall";
            EXPECT_GT(taller, 0) << d.folder << " has no item taller than wide";
        }
    }
}

// Pictures drawn into a rectangle keep that rectangle's shape (the drinks
// that of their stretched size on screen), so nothing is squashed.
TEST(DecoratingSizes, KeepTheShapeOfTheRectTheyAreDrawnIn) {
    const struct {
        std::string rel;
        double w, h, scaleX, scaleY;
    } rects[] = {
        {"buttons/button_straws.png", 530, 430, 0.3, 0.3}, {"buttons/button_whipcream.png", 530, 430, 0.3, 0.3},
        {"buttons/button_waffles.png", 530, 430, 0.3, 0.3}, {"buttons/button_toppings.png", 530, 430, 0.3, 0.3},
        {"buttons/button_extras.png", 530, 430, 0.3, 0.3},  {"buttons/sticker.png", 610, 570, 0.3, 0.3},
        {"buttons/arrow_right.png", 412, 451, 0.3, 0.3},    {"buttons/arrow_left.png", 412, 451, 0.3, 0.3},
        {"buttons/undo.png", 553, 522, 0.2, 0.2},           {"buttons/button_drink.png", 530, 430, 0.3, 0.3},
        {"buttons/button_refill.png", 530, 430, 0.3, 0.3},  {"background/bgMask.png", 768, 1536, 1, 1},
        {"background/bgMask_rainbow.png", 768, 1536, 1, 1}, {"background/bgMaskBack.png", 768, 840, 1, 1},
        {"fill/rainbow.png", 768, 1024, 0.75, 0.75},        {"fill/vanilla.png", 178, 395, 1.5, 1.4},
    };
    for (const auto& r : rects) {
        const std::string path = "assets/images/" + r.rel;
        Image img(path);
        ASSERT_TRUE(img.ok()) << path;
        const double screenW = r.w * r.scaleX, screenH = r.h * r.scaleY;
        EXPECT_NEAR(img.width() / double(img.height()), screenW / screenH, 0.01) << path;
        EXPECT_GE(img.width(), screenW - 1) << path;
        EXPECT_GE(img.height(), screenH - 1) << path;
    }
    // Every drink keeps the shape of its glass's drink, and the drinks of
    // one glass are one size.
    std::map<std::string, Size> sizeInGlass;
    for (const auto& f : flavors::all()) {
        Image a(f.drink());
        ASSERT_TRUE(a.ok()) << f.name;
        const flavors::Glass& g = f.glass;
        const double screenW = g.drinkWidth * g.drinkXScale, screenH = g.drinkHeight * g.drinkYScale;
        EXPECT_NEAR(a.width() / double(a.height()), screenW / screenH, 0.01) << f.name;
        const Size first = sizeInGlass.emplace(g.frontMask, Size{a.width(), a.height()}).first->second;
        EXPECT_EQ(a.width(), first.w) << f.name;
        EXPECT_EQ(a.height(), first.h) << f.name;
    }
}

// ----------------------------------------------------------------- budget

// Pictures decode to width x height x 4 bytes. The decorating screen keeps
// all of its pictures at once (its six drawers are built up front); the
// whole game's pictures stay within twice that.
TEST(PictureBudget, DecodedPixelsStayWithinBudget) {
    auto bytes = [](const std::string& path) {
        Image img(path);
        return img.ok() ? double(img.width()) * img.height() * 4 : 0.0;
    };
    double decorating = 0;
    for (const auto& path : readList(REQUIRED_IMAGES)) {
        const bool deco = path.find("/decorate/") != std::string::npos || path.find("/fill/") != std::string::npos ||
                          path.find("bgMask") != std::string::npos;
        if (deco) decorating += bytes(path);
    }
    for (const char* b : {"button_straws", "button_whipcream", "button_waffles", "button_toppings", "button_extras",
                          "sticker", "arrow_right", "arrow_left", "undo", "button_drink", "button_refill"})
        decorating += bytes(std::string("assets/images/buttons/") + b + ".png");
    double all = 0;
    for (const auto& path : manifest()) all += bytes(path);
    EXPECT_LE(decorating, 60e6);
    EXPECT_LE(all, 120e6);
}

// ------------------------------------------------------------------ alpha

// A soft yellow glow stays yellow where it is faint. Had the premultiplied
// drawing been written as straight alpha, its faint pixels would come back
// dark and the ring would show a grey fringe when scaled.
TEST(PictureAlpha, FaintGlowPixelsKeepTheirBrightColour) {
    Image glow("assets/images/mix/button_power_glow.png");
    ASSERT_TRUE(glow.ok()) << glow.status();
    int faint = 0;
    for (int y = 0; y < glow.height(); ++y)
        for (int x = 0; x < glow.width(); ++x) {
            std::uint32_t px = glow.pixel(x, y);
            int a = int(px >> 24);
            if (a < 8 || a > 100) continue;
            ++faint;
            // un-premultiply the red and green channels
            double r = ((px >> 16) & 0xFF) * 255.0 / a, g = ((px >> 8) & 0xFF) * 255.0 / a;
            ASSERT_GT(r, 200) << "dark fringe at " << x << "," << y;
            ASSERT_GT(g, 180) << "dark fringe at " << x << "," << y;
        }
    EXPECT_GT(faint, 100);
}

}  // namespace

// -------------------------------------------------------- flavor colours

namespace {
// How many opaque pixels of the picture are within a few steps of the
// colour.
long pixelsOf(const Image& img, const eng::Color& c) {
    auto near = [](std::uint32_t v, float want) { return std::abs(int(v & 0xFF) - int(std::lround(want * 255))) <= 4; };
    long n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const std::uint32_t px = img.pixel(x, y);
            if ((px >> 24) != 255) continue;
            n += near(px >> 16, c.r) && near(px >> 8, c.g) && near(px, c.b);
        }
    return n;
}
}  // namespace

// The colours the game tints a cup's contents with are those its pictures
// show: the ice cream's colour covers much of its supply picture (a
// twentieth at least: sherbet's is swirled), and each of the drink's colours
// much of its drink picture (the rainbow's six stripes).
TEST(FlavorColours, AreThoseOfTheFlavorsPictures) {
    for (const auto& f : flavors::all()) {
        Image iceCream(f.iceCream()), drink(f.drink());
        ASSERT_TRUE(iceCream.ok() && drink.ok()) << f.name;
        EXPECT_GT(pixelsOf(iceCream, f.iceCreamColor), long(iceCream.width()) * iceCream.height() / 20) << f.name;
        ASSERT_FALSE(f.drinkColors.empty()) << f.name;
        const long share = long(drink.width()) * drink.height() / (f.drinkColors.size() > 1 ? 100 : 10);
        for (const auto& c : f.drinkColors) EXPECT_GT(pixelsOf(drink, c), share) << f.name;
    }
}
