// The built resource folder holds every picture the game names, each a
// valid PNG at the size the game draws it, with visible content, a clear
// border on cut-outs and correctly un-premultiplied soft edges.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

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

TEST(Manifest, ListsEveryImageTheGameNamesOutsideTheDecoratingScreen) {
    const auto required = readList(REQUIRED_IMAGES);
    ASSERT_FALSE(required.empty());
    for (const auto& path : required) EXPECT_TRUE(listed(path)) << path << " is not drawn";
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

const std::vector<std::string> kFlavors = {
    "rainbow", "vanilla", "strawberry", "mintchocolatechip", "chocorainbow", "banana", "berry",
    "bubblegum", "candybar", "cherry", "chocolate", "chocolatestrawberry", "coffee", "cookiedough",
    "cottoncandy", "lime", "rasberry", "sherbert", "smores"};

struct Size {
    int w, h;
};

// Pictures the game draws at a fixed size: the file is that size, rounded up.
std::map<std::string, Size> drawnSizes() {
    std::map<std::string, Size> t = {
        {"background/bg.png", {768, 1136}},
        {"menu/menu_bg.png", {768, 1136}},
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
    for (const auto& f : kFlavors) {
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
