// The decorating screen's glass: the café picture whose transparent window is
// the glass (one for the tumbler, one for the rainbow sundae glass), the view
// behind the glass seen above the drink, and the drink of every flavor.
//
// Everything here is drawn in screen units. The front mask is drawn at
// 768 x 1536 centred on the screen, so its top edge is 200 units above the
// screen's; the back mask is drawn at 768 x 840 with its top edge on the
// screen's. The drink pictures are drawn with their bottom centre at
// (384, 1020): 267 x 553 units for the tumbler (178 x 395 at 1.5 x 1.4),
// 576 x 768 for the rainbow glass (768 x 1024 at 0.75).
//
// Above the line y = kSill the front mask is open inside a big arched window,
// and the back mask paints the sky there: the straw, which stands behind the
// front mask, shows above the glass against that sky. Below kSill the front
// mask is open only inside the glass, which the drink fills exactly, and the
// back mask is clear so the drink shows. Below y 1020 the front mask is
// opaque everywhere, so a drink being drunk sinks out of sight.
#include "decorate_items.h"

#include <cmath>
#include <string>

namespace art {

namespace {

using deco::GlassShape;

constexpr int kW = 768;
constexpr double kSill = 470;               // the window's bottom edge
constexpr double kMaskTop = -200;           // screen y of the front mask's top edge
constexpr double kWinL = 104, kWinR = 664;  // the arched window's opening
constexpr double kWinTop = 150;
const Color kGlassTint = hex("#E4F5FF");
const Color kSky = hex("#BFE6FF");

Look flat(Color col, Gleam g = Gleam::None) { return deco::flat(col, g); }

void cloud(Canvas& c, Pt o, double s) {
    drawUnion(c, {circle(o.x, o.y, s * 0.5), circle(o.x - s * 0.5, o.y + s * 0.16, s * 0.34),
                  circle(o.x + s * 0.52, o.y + s * 0.14, s * 0.36),
                  roundRect(o.x - s * 0.84, o.y, s * 1.74, s * 0.5, s * 0.25)},
              Look{.fill = ink::white, .gleam = Gleam::None, .outline = 3.5});
}

// ----------------------------------------------------------- front mask

void cafe(Canvas& c) {
    // striped wall
    fill(c, roundRect(0, kMaskTop, kW, 1536, 0), hex("#FFF1F6"));
    for (double x = 24; x < kW; x += 96) fill(c, roundRect(x, kMaskTop, 48, 1536, 0), hex("#FFE5EF"));
    // little hearts on the wall, away from the window
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 9; ++col) {
            Pt p = {12.0 + col * 96 + (row % 2) * 48, -150.0 + row * 110};
            fill(c, heart(p.x, p.y, 22), withAlpha(ink::white, 0.8));
        }
    // panelling below the window
    const double panelTop = 498;
    fill(c, roundRect(0, panelTop, kW, 600, 0), hex("#9FD9C8"));
    for (double x = 20; x < kW; x += 124) {
        Path panel = roundRect(x, panelTop + 36, 100, 470, 18);
        fill(c, panel, lighter(hex("#9FD9C8"), 0.16));
        stroke(c, panel, withAlpha(ink::plum, 0.22), 4);
    }
    // the counter the glass stands on
    const double top = 1030;
    fill(c, roundRect(0, top + 40, kW, 400, 0), hex("#F4A6B8"));
    for (int i = 0; i < 3; ++i) {
        Path panel = roundRect(26 + i * 246, top + 70, 224, 400, 26);
        fill(c, panel, lighter(hex("#F4A6B8"), 0.18));
        stroke(c, panel, withAlpha(ink::plum, 0.3), 4);
    }
    Path surf = roundRect(-12, top, kW + 24, 44, 18);
    fill(c, surf, hex("#FFD6A5"));
    fill(c, roundRect(-12, top + 8, kW + 24, 8, 4), withAlpha(ink::white, 0.45));
    stroke(c, surf, ink::plum, 5);
}

void windowFrame(Canvas& c) {
    Path outer = arch(kWinL - 26, kWinR + 26, kWinTop - 26, kSill + 4);
    draw(c, outer, flat(hex("#FFFFFF")));
    Path inner = arch(kWinL, kWinR, kWinTop, kSill + 4);
    stroke(c, inner, ink::plum, 5);
    // the sill under the window
    draw(c, roundRect(kWinL - 44, kSill, kWinR - kWinL + 88, 30, 12), flat(hex("#FFFFFF")));
    fill(c, roundRect(kWinL - 36, kSill + 20, kWinR - kWinL + 72, 6, 3), withAlpha(ink::plum, 0.1));
}

// The glass around its window: walls, a thick foot, a shadow on the counter.
void glassBody(Canvas& c, const GlassShape& g) {
    const double footW = g.bottomHalf + 26;
    fill(c, ellipse(g.cx, 1052, footW + 30, 14), withAlpha(ink::plum, 0.16));
    Path foot = roundRect(g.cx - footW, g.bottomY - 10, 2 * footW, 1048 - (g.bottomY - 10), 18);
    Path walls = deco::glassInterior(g, 13);
    drawUnion(c, {walls, foot}, flat(kGlassTint));
    // light on the foot and the left wall
    fill(c, roundRect(g.cx - footW + 16, g.bottomY + 20, footW * 0.7, 7, 3.5), withAlpha(ink::white, 0.85));
}

void rim(Canvas& c, const GlassShape& g) {
    Path ring = deco::glassSurface(g, 0);
    stroke(c, ring, ink::plum, 16);
    stroke(c, ring, kGlassTint, 7);
    // a gleam on the front of the lip
    Path glint = [=](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, g.cx, deco::kSurfaceTop + g.ry);
        cairo_scale(cr, g.topHalf, g.ry);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, kPi * 0.62, kPi * 0.86);
        cairo_restore(cr);
    };
    stroke(c, glint, ink::white, 4);
}

void glassGleam(Canvas& c, const GlassShape& g) {
    // a bright streak down the left wall, outside the window
    clipped(c, deco::glassInterior(g, 13), [&] {
        cairo_push_group(c.cr);
        fill(c, deco::glassInterior(g, 13), ink::white);
        cairo_set_operator(c.cr, CAIRO_OPERATOR_DEST_OUT);
        fill(c, shifted(deco::glassInterior(g, 6), 5, 0), ink::white);
        cairo_pop_group_to_source(c.cr);
        cairo_paint_with_alpha(c.cr, 0.8);
    });
}

void frontMask(Canvas& c, const GlassShape& g) {
    cairo_save(c.cr);
    cairo_translate(c.cr, 0, -kMaskTop);
    cafe(c);
    windowFrame(c);
    glassBody(c, g);
    glassGleam(c, g);
    // open the window and the glass
    cairo_set_operator(c.cr, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(c.cr);
    cairo_rectangle(c.cr, kWinL, kWinTop, kWinR - kWinL, kSill - kWinTop);
    cairo_clip(c.cr);
    fill(c, arch(kWinL + 2.5, kWinR - 2.5, kWinTop + 2.5, kSill), ink::white);
    cairo_reset_clip(c.cr);
    fill(c, deco::glassInterior(g, 0), ink::white);
    cairo_set_operator(c.cr, CAIRO_OPERATOR_OVER);
    rim(c, g);
    cairo_restore(c.cr);
}

// ------------------------------------------------------------ back mask

void backMask(Canvas& c) {
    Path sky = arch(kWinL - 24, kWinR + 24, kWinTop - 24, kSill);
    clipped(c, sky, [&] {
        fill(c, sky, kSky);
        fill(c, circle(384, 470, 300), lighter(kSky, 0.25));
        // sun, clouds and a small rainbow
        Pt sun = {196, 270};
        for (int i = 0; i < 12; ++i) {
            Path ray = rotated(roundRect(sun.x + 52, sun.y - 7, 26, 14, 7), sun.x, sun.y, i * 30);
            draw(c, ray, Look{.fill = hex("#FFD93D"), .gleam = Gleam::None, .outline = 3.5});
        }
        draw(c, circle(sun.x, sun.y, 44), Look{.fill = hex("#FFE066"), .gleam = Gleam::Oval, .outline = 3.5});
        const auto& bow = rainbowColors();
        for (size_t i = 0; i < bow.size(); ++i) {
            Path band = [=](cairo_t* cr) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, 560, 440, 112 - 9.0 * double(i), kPi, 2 * kPi);
            };
            stroke(c, band, lighter(bow[i], 0.3), 9.5);
        }
        cloud(c, {300, 200}, 58);
        cloud(c, {520, 300}, 46);
        cloud(c, {608, 430}, 40);
        // far hills along the sill
        Path hills = [](cairo_t* cr) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, 60, kSill + 10);
            cairo_line_to(cr, 60, 420);
            cairo_curve_to(cr, 160, 370, 250, 380, 330, 420);
            cairo_curve_to(cr, 420, 380, 560, 360, 710, 410);
            cairo_line_to(cr, 710, kSill + 10);
            cairo_close_path(cr);
        };
        draw(c, hills, Look{.fill = hex("#A6E08F"), .gleam = Gleam::None, .outline = 3.5});
        fill(c, roundRect(60, 446, 650, 40, 0), hex("#8ED27A"));
    });
}

// ---------------------------------------------------------------- drinks

// The drink seen through the glass: the flavor's colour, its swirls and
// bits, the frothy surface at the top and the glass's reflection.
void drink(Canvas& c, const GlassShape& g, const Flavor& f, Pt origin) {
    cairo_save(c.cr);
    cairo_translate(c.cr, -origin.x, -origin.y);
    const double grow = 3;  // a little wider than the window, hidden by the glass
    Path body = deco::glassInterior(g, grow);
    const Box area = {g.cx - g.topHalf, deco::kSurfaceTop + 30, 2 * g.topHalf, g.bottomY - deco::kSurfaceTop - 40};
    const bool big = &g == &deco::sundaeGlass();
    if (f.key == "rainbow") {
        fill(c, body, f.base);
        clipped(c, body, [&] {
            const auto& bow = rainbowColors();
            for (size_t i = 0; i < bow.size(); ++i) {
                double y0 = area.y + 40 + area.h * double(i) / double(bow.size());
                std::vector<Pt> pts;
                for (int k = 0; k <= 8; ++k)
                    pts.push_back({area.x - 40 + (area.w + 80) * k / 8.0, y0 + std::sin(k * 1.3 + double(i)) * 16});
                tube(c, curve(pts), lighter(bow[i], 0.45), 34, 3);
            }
            scatterBits(c, f, area, 30, 40, 3);
        });
        shade(c, body, f.base, 30, 0.1);
    } else {
        flavorFill(c, body, f, {area, 30, big ? 38.0 : 34.0, big ? 24 : 14, 26, 0.13});
    }
    // the frothy top, lighter, with a line where it meets the drink
    Path top = deco::glassSurface(g, grow);
    fill(c, top, lighter(f.base, 0.35));
    clipped(c, top, [&] {
        for (int i = 0; i < 9; ++i) {
            double x = g.cx - g.topHalf * 0.8 + g.topHalf * 1.6 * i / 8.0;
            fill(c, circle(x, deco::kSurfaceTop + g.ry * 1.2 + (i % 2) * 4, g.ry * 0.45), lighter(f.base, 0.55));
        }
    });
    // the glass's reflection down the left
    clipped(c, body, [&] {
        const double x = g.cx - g.topHalf + 26;
        fill(c, roundRect(x, deco::kSurfaceTop + 46, 18, (g.bottomY - deco::kSurfaceTop) * 0.55, 9),
             withAlpha(ink::white, 0.45));
        fill(c, circle(x + 9, deco::kSurfaceTop + 46 + (g.bottomY - deco::kSurfaceTop) * 0.55 + 22, 9),
             withAlpha(ink::white, 0.45));
    });
    cairo_restore(c.cr);
}

Picture screenPicture(std::string path, int w, int h, std::function<void(Canvas&)> paint, bool cutout = true) {
    Picture p = makePicture(std::move(path), w, h, 1, std::move(paint));
    p.cutout = cutout;
    return p;
}

}  // namespace

void addDecorateGlassPictures(Catalog& cat) {
    cat.add(screenPicture("assets/images/background/bgMask.png", 768, 1536,
                          [](Canvas& c) { frontMask(c, deco::tumbler()); }, false));
    cat.add(screenPicture("assets/images/background/bgMask_rainbow.png", 768, 1536,
                          [](Canvas& c) { frontMask(c, deco::sundaeGlass()); }, false));
    cat.add(screenPicture("assets/images/background/bgMaskBack.png", 768, 840, backMask));
    for (const Flavor& f : flavors()) {
        const bool rainbow = f.key == "rainbow";
        // files at the size they appear on screen
        const int w = rainbow ? 576 : 267, h = rainbow ? 768 : 553;
        const Pt origin = rainbow ? Pt{96, 252} : Pt{250.5, 467};
        cat.add(screenPicture("assets/images/fill/" + std::string(f.key) + ".png", w, h, [&f, rainbow, origin](Canvas& c) {
            drink(c, rainbow ? deco::sundaeGlass() : deco::tumbler(), f, origin);
        }));
    }
}

}  // namespace art
