// The mixing screen: the machine, the filled cup, the three machine buttons
// with their glowing rings, and the picture prompts.
#include "../catalog.h"
#include "../objects.h"

#include <cmath>
#include <string>

namespace art {

namespace {

const Color kShake = hex("#F8DCCB");  // the shake in the prompts' little cups
const Color kGlow = hex("#FFE94D");
const Color kCream = hex("#FFFDF7");

void powerGlyph(Canvas& c, Pt o, double r) {
    Path ring = [=](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, o.x, o.y + r * 0.04, r * 0.42, rad(-55), rad(235));
    };
    Path bar = curve({{o.x, o.y - r * 0.52}, {o.x, o.y - r * 0.08}});
    tube(c, join({ring, bar}), ink::white, r * 0.16);
}

void bladesGlyph(Canvas& c, Pt o, double r) {
    // the whirl around the blades
    Path whirl = [=](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, o.x, o.y, r * 0.62, rad(200), rad(320));
        cairo_new_sub_path(cr);
        cairo_arc(cr, o.x, o.y, r * 0.62, rad(20), rad(140));
    };
    tube(c, whirl, lighter(hex("#4FA3F7"), 0.6), r * 0.08);
    std::vector<Path> blades;
    for (int i = 0; i < 3; ++i) {
        double a = -90 + i * 120;
        Pt q = polar(o, r * 0.26, a);
        blades.push_back(rotated(ellipse(q.x, q.y, r * 0.27, r * 0.13), q.x, q.y, a + 25));
    }
    drawUnion(c, blades, Look{ink::white, Gleam::None});
    draw(c, circle(o.x, o.y, r * 0.1), Look{hex("#B6C3D1"), Gleam::None});
}

void whipGlyph(Canvas& c, Pt o, double r) {
    whippedCream(c, {o.x, o.y + r * 0.5}, r * 1.0, r * 0.85, ink::white);
    drawBit(c, Bit::Cherry, {o.x + r * 0.06, o.y - r * 0.36}, r * 0.36, 0, c.ow * 0.8);
}

void glowPicture(Canvas& c) {
    TokenFit t = fitToken(c);
    glowRing(c, t.centre, t.r, kGlow);
}

// A white speech bubble holding a pictogram, its tail pointing down.
void bubble(Canvas& c) {
    Box b = safeBox(c);
    Path shape = [b](cairo_t* cr) {
        const double r = 60, tail = 36, bottom = b.bottom() - tail;
        cairo_new_sub_path(cr);
        cairo_arc(cr, b.right() - r, b.y + r, r, -kPi / 2, 0);
        cairo_arc(cr, b.right() - r, bottom - r, r, 0, kPi / 2);
        cairo_line_to(cr, b.cx() + 40, bottom);
        cairo_line_to(cr, b.cx() + 6, b.bottom());
        cairo_line_to(cr, b.cx() - 24, bottom);
        cairo_arc(cr, b.x + r, bottom - r, r, kPi / 2, kPi);
        cairo_arc(cr, b.x + r, b.y + r, r, kPi, 3 * kPi / 2);
        cairo_close_path(cr);
    };
    Look l{ink::white, Gleam::None};
    l.shade = 10;
    l.shadeAmount = 0.06;
    draw(c, shape, l);
}

void wavingHand(Canvas& c, Pt o, double s) {
    cairo_save(c.cr);
    cairo_translate(c.cr, o.x, o.y);
    cairo_rotate(c.cr, rad(-14));
    std::vector<Path> parts = {roundRect(-0.36 * s, -0.12 * s, 0.72 * s, 0.62 * s, 0.26 * s)};
    const double fx[] = {-0.3, -0.1, 0.1, 0.3};
    const double ftop[] = {-0.5, -0.62, -0.6, -0.46};
    for (int i = 0; i < 4; ++i)
        parts.push_back(roundRect(fx[i] * s - 0.085 * s, ftop[i] * s, 0.17 * s, 0.7 * s, 0.085 * s));
    parts.push_back(rotated(roundRect(-0.6 * s, 0.02 * s, 0.4 * s, 0.17 * s, 0.085 * s), -0.3 * s, 0.1 * s, -40));
    drawUnion(c, parts, Look{ink::skin, Gleam::None});
    for (int i = 1; i < 4; ++i) {
        double x = (fx[i - 1] + fx[i]) / 2 * s;
        stroke(c, curve({{x, -0.02 * s}, {x, 0.1 * s}}), withAlpha(ink::plum, 0.6), c.ow * 0.6);
    }
    draw(c, roundRect(-0.3 * s, 0.44 * s, 0.6 * s, 0.22 * s, 0.08 * s), Look{hex("#5FB8F5"), Gleam::None});
    cairo_restore(c.cr);
    // waving lines
    for (int side : {-1, 1})
        for (int k = 0; k < 2; ++k) {
            double rr = s * (0.72 + 0.16 * k);
            Path arc = [=](cairo_t* cr) {
                cairo_new_sub_path(cr);
                double mid = side < 0 ? kPi * 1.18 : -kPi * 0.18;
                cairo_arc(cr, o.x, o.y, rr, mid - 0.3, mid + 0.3);
            };
            stroke(c, arc, hex("#FF7EB6"), c.ow * 1.4);
        }
}

void helloPrompt(Canvas& c) {
    bubble(c);
    wavingHand(c, {c.width / 2.0, 148}, 190);
}

void placeCupPrompt(Canvas& c) {
    bubble(c);
    mixingCup(c, {40, 54, 120, 180}, &kShake);
    arrow(c, {166, 150}, {268, 150}, 40, hex("#6BCB77"));
    machine(c, {272, 34, 170, 230});
}

void removeCupPrompt(Canvas& c) {
    bubble(c);
    machine(c, {60, 34, 170, 230}, &kShake);
    arrow(c, {330, 60}, {330, 236}, 44, hex("#6BCB77"));
}

// The machine of the screen: the machine of the prompts with a taller base,
// whose band below the platform holds the sentence prompts and whose panel
// holds the three buttons. The top 560 x 760 is the prompts' machine, so
// the cup stands where cupPlaceInMachine() says.
void tallMachine(Canvas& c) {
    machine(c, {0, 0, 560, 760});
    const Color body = hex("#4CC3C9");
    const Color chrome = hex("#DCE5EE");
    Look feet{darker(body, 0.45), Gleam::None};
    draw(c, roundRect(60, 822, 90, 34, 14), feet);
    draw(c, roundRect(410, 822, 90, 34, 14), feet);
    Look bodyLook{body, Gleam::None};
    bodyLook.shade = 14;
    Path base = roundRect(14, 548, 532, 292, 56);
    draw(c, base, bodyLook);
    clipped(c, base, [&] { fill(c, roundRect(30, 640, 10, 150, 5), withAlpha(ink::white, 0.4)); });
    draw(c, roundRect(40, 686, 480, 140, 46), Look{hex("#FFF1DC"), Gleam::None});
    draw(c, ellipse(280, 560, 200, 30), Look{chrome, Gleam::None});
    fill(c, ellipse(280, 560, 128, 17), hex("#B6C3D1"));
    stroke(c, ellipse(280, 560, 128, 17), withAlpha(ink::plum, 0.7), c.ow * 0.7);
}

// A little wall shelf on two brackets, where the cup waits beside the
// machine.
void shelf(Canvas& c) {
    const Color wood = hex("#FFD6A5");
    for (double x : {44.0, 150.0}) {
        Path bracket = polygon({{x - 14, 30}, {x + 14, 30}, {x + 14, 44}, {x - 2, 74}, {x - 14, 74}});
        draw(c, bracket, Look{darker(wood, 0.2), Gleam::None});
    }
    Path board = roundRect(6, 8, 208, 30, 12);
    draw(c, board, Look{wood, Gleam::None});
    fill(c, roundRect(18, 14, 184, 6, 3), withAlpha(ink::white, 0.5));
}

// The whirl the blender stirs up in the cup: three curling arms of froth
// around a small eye, white so that it shows on every drink; the game turns
// it.
void swirl(Canvas& c) {
    const Pt o = {c.width / 2.0, c.height / 2.0};
    const double r = c.width / 2.0 - 2 * c.ow;
    for (int arm = 0; arm < 3; ++arm) {
        std::vector<Pt> pts;
        for (int i = 0; i <= 10; ++i) {
            const double t = i / 10.0;
            pts.push_back(polar(o, r * (0.12 + 0.86 * t), arm * 120 + 200 * t));
        }
        tube(c, curve(pts), withAlpha(ink::white, 0.85), r * 0.16, c.ow * 0.6);
    }
    draw(c, circle(o.x, o.y, r * 0.14), Look{.fill = ink::white, .gleam = Gleam::None, .outline = c.ow * 0.6});
}

// The whipped topping that the machine piles onto the cup: a wide swirl of
// cream standing on the picture's bottom edge.
void topping(Canvas& c) {
    Box b = safeBox(c);
    whippedCream(c, {b.cx(), b.bottom() - c.ow}, b.w - 2 * c.ow, b.h - 2 * c.ow, kCream);
}

}  // namespace

void addMixPictures(Catalog& cat) {
    cat.add(makePicture("assets/images/mix/machine.png", 560, 866, 0.76, tallMachine));
    cat.add(makePicture("assets/images/mix/shelf.png", 220, 80, 1, shelf));
    // The cup as it stands in the machine: the clear glass; the game shows
    // what is in it (behind the glass) and the topping on it.
    cat.add(makePicture("assets/images/mix/cup_filled.png", 324, 486, 0.76,
                        [](Canvas& c) { mixingCup(c, c.bounds(), nullptr); }));
    cat.add(makePicture("assets/images/mix/swirl.png", 240, 240, 0.76, swirl));
    cat.add(makePicture("assets/images/mix/topping.png", 300, 190, 0.76, topping));
    const struct {
        const char* name;
        Color face;
        Glyph glyph;
    } buttons[] = {{"power", hex("#F0625D"), powerGlyph},
                   {"mix", hex("#4FA3F7"), bladesGlyph},
                   {"whip", hex("#FF8FB8"), whipGlyph}};
    for (const auto& b : buttons) {
        std::string stem = std::string("assets/images/mix/button_") + b.name;
        cat.add(tokenPicture(stem + ".png", 180, 180, 1, b.face, b.glyph));
        cat.add(makePicture(stem + "_glow.png", 180, 180, 1, glowPicture));
    }
    cat.add(makePicture("assets/images/prompt/hello.png", 480, 320, 0.75, helloPrompt));
    cat.add(makePicture("assets/images/prompt/placecup.png", 480, 320, 0.75, placeCupPrompt));
    cat.add(makePicture("assets/images/prompt/removecup.png", 480, 320, 0.75, removeCupPrompt));
}

}  // namespace art
