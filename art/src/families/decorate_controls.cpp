// The decorating screen's controls: the five category buttons, the stickers
// button, the arrows between decorating and drinking, undo, drink and refill.
// Each is a token with a pictogram and no words. The game draws them at 0.3
// (undo at 0.2) of their layout size; the files are half the layout size,
// which is still larger than they ever appear.
#include "decorate_items.h"

#include <cmath>
#include <string>

namespace art {

namespace {

using deco::flat;

// The pictogram's design space: 100 x 100 units over the token's face.
void onFace(Canvas& c, Box face, const std::function<void()>& body) {
    // The margin comes from the shorter side and is used on all four, so a wide face keeps an even
    // border around its pictogram.
    const double m = std::min(face.w, face.h) * 0.12;
    inFrame(c, {face.x + m, face.y + m, face.w - 2 * m, face.h - 2 * m}, 100, 100, body);
}

// Leaves out the outline all round and then 7% of the height at the bottom, which moves the
// pictogram's centre slightly up.
Box faceBox(const Canvas& c) {
    const double m = c.ow + 2;
    return {m, m, c.width - 2 * m, c.height - 2 * m - (c.height - 2 * m) * 0.07};
}

// Draws in a frame whose origin is the foot of the straw, with the body running up to -86. The
// turn is therefore about the foot, and a positive angle leans to the right. The save and restore
// pair keeps the turn from reaching later drawing.
void stripedStraw(Canvas& c, Pt bottom, double angle, Color col) {
    cairo_save(c.cr);
    cairo_translate(c.cr, bottom.x, bottom.y);
    cairo_rotate(c.cr, rad(angle));
    Path s = roundRect(-6, -86, 12, 86, 3);
    fill(c, s, ink::white);
    clipped(c, s, [&] {
        // Ten slanted bands at steps of 12 cover more than the 86 units of the straw; the clip
        // trims the rest.
        for (int i = 0; i < 10; ++i) fill(c, polygon({{-10, -i * 12.0}, {10, -i * 12.0 - 10}, {10, -i * 12.0 - 4}, {-10, -i * 12.0 + 6}}), col);
    });
    stroke(c, s, ink::plum, c.ow);
    cairo_restore(c.cr);
}

// The straws share nearly the same foot and differ in angle, which fans them out. The band comes
// last to cover the place where they meet.
void strawsGlyph(Canvas& c) {
    stripedStraw(c, {50, 96}, -22, hex("#F2545B"));
    stripedStraw(c, {50, 98}, 0, hex("#4D96FF"));
    stripedStraw(c, {50, 96}, 22, hex("#6BCB77"));
    draw(c, roundRect(30, 70, 40, 26, 8), flat(hex("#FFF1A8"), Gleam::Bar));
}

// The cherry follows the cream so that it lies on top of it.
void whipGlyph(Canvas& c) {
    whippedCream(c, {50, 94}, 92, 74, hex("#FFFDF7"));
    drawBit(c, Bit::Cherry, {54, 22}, 30, 0, c.ow);
}

void wafflesGlyph(Canvas& c) {
    Path cone = polygon({{22, 30}, {62, 30}, {42, 98}});
    fill(c, cone, hex("#E8B25E"));
    clipped(c, cone, [&] {
        // Two sets of parallel lines, leaning opposite ways, form the waffle grid. The range
        // starts at -4 because a line moves 60 sideways on its way down, and lines starting left
        // of the cone still cross it.
        for (int i = -4; i < 8; ++i) {
            stroke(c, curve({{i * 12.0, 20}, {i * 12.0 + 60, 100}}), hex("#C98A3C"), c.ow * 0.6);
            stroke(c, curve({{i * 12.0 + 60, 20}, {i * 12.0, 100}}), hex("#C98A3C"), c.ow * 0.6);
        }
    });
    // The outline waits until the grid is done, since the grid lines run up to the clip edge and
    // would cover it.
    stroke(c, cone, ink::plum, c.ow);
    draw(c, roundRect(18, 24, 48, 10, 5), flat(hex("#E8B25E"), Gleam::None));
    Path roll = curve({{56, 90}, {92, 8}});
    tube(c, roll, hex("#E8B25E"), 14);
    for (int i = 0; i < 6; ++i) {
        // Dividing by 6 spaces the marks evenly from the lower end and stops at five sixths of the
        // way, short of the top.
        Pt p = lerp({58, 84}, {90, 14}, i / 6.0);
        stroke(c, curve({{p.x - 6, p.y - 2}, {p.x + 6, p.y + 4}}), hex("#7B4A2E"), c.ow * 0.6);
    }
}

// Sprinkles inside the mound are clipped to it, so its outline is drawn again afterwards. The
// loose sprinkles and the cherry come later still and may cross that outline.
void toppingsGlyph(Canvas& c) {
    Path mound = [](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 8, 92);
        cairo_curve_to(cr, 10, 40, 90, 40, 92, 92);
        cairo_close_path(cr);
    };
    draw(c, mound, flat(hex("#FFF4E6"), Gleam::None));
    // The fixed name makes the scatter the same on each run and independent of the picture's path.
    Rng rng = Rng::forName("toppings button");
    clipped(c, mound, [&] {
        for (int i = 0; i < 16; ++i)
            drawBit(c, Bit::Sprinkle, {rng.uniform(14, 86), rng.uniform(56, 90)}, 13, rng.uniform(0, 180), c.ow * 0.5, i);
    });
    stroke(c, mound, ink::plum, c.ow);
    for (int i = 0; i < 5; ++i)
        drawBit(c, Bit::Sprinkle, {20.0 + i * 15, 18.0 + (i % 2) * 12}, 13, 30.0 + i * 40, c.ow * 0.5, i + 2);
    drawBit(c, Bit::Cherry, {52, 50}, 28, 0, c.ow);
}

void extrasGlyph(Canvas& c) {
    // The stick goes first: it starts at 50, inside the disc that reaches down to 58, so the disc
    // hides its upper end.
    tube(c, curve({{30, 50}, {30, 98}}), hex("#FFF6E8"), 6);
    Path pop = circle(30, 34, 24);
    fill(c, pop, hex("#FF7EB6"));
    clipped(c, pop, [&] {
        std::vector<Pt> pts;
        // A spiral of 25 points. The radius grows from 1 to 24, the rim of the sweet, while the
        // angle advances 34 degrees a step, 816 in total or a little over two turns.
        for (int i = 0; i <= 24; ++i) pts.push_back(polar({30, 34}, 1 + 23 * i / 24.0, i * 34.0));
        stroke(c, curve(pts), ink::white, 6);
    });
    stroke(c, pop, ink::plum, c.ow);
    drawStrawberry(c, {72, 64}, 56, 14, c.ow);
}

void stickerGlyph(Canvas& c) {
    Path sheet = [](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 16, 8);
        cairo_line_to(cr, 84, 8);
        cairo_line_to(cr, 92, 16);
        cairo_line_to(cr, 92, 66);
        // Cuts off the lower right corner. The grey triangle drawn later uses the same two end
        // points, so a change here must be made there too, or the fold comes away from the sheet.
        cairo_line_to(cr, 66, 92);
        cairo_line_to(cr, 16, 92);
        cairo_curve_to(cr, 10, 92, 8, 90, 8, 84);
        cairo_line_to(cr, 8, 16);
        cairo_curve_to(cr, 8, 10, 10, 8, 16, 8);
        cairo_close_path(cr);
    };
    draw(c, sheet, flat(ink::white, Gleam::None));
    draw(c, polygon({{92, 66}, {70, 70}, {66, 92}}), flat(hex("#DCE5EE"), Gleam::None));
    draw(c, star(46, 48, 34, 15, 5), flat(hex("#FF7EB6"), Gleam::Oval));
    fill(c, circle(38, 48, 3.5), ink::plum);
    fill(c, circle(54, 48, 3.5), ink::plum);
    stroke(c, curve({{40, 56}, {46, 60}, {52, 56}}), ink::plum, c.ow * 0.7);
}

// The left arrow is the right one mirrored about x = 50: the tip at 92 moves to 8 and the tail at
// 14 to 86. Both therefore keep the same shape and stay within the 100 units.
Path arrowShape(bool right) {
    std::vector<Pt> pts = {{14, 38}, {54, 38}, {54, 16}, {92, 50}, {54, 84}, {54, 62}, {14, 62}};
    if (!right)
        for (Pt& p : pts) p.x = 100 - p.x;
    return polygon(pts);
}

void arrowGlyph(Canvas& c, bool right) { softShape(c, arrowShape(right), ink::white, 10); }

void undoGlyph(Canvas& c) {
    // a U-turn arrow pointing back to the left
    Path turn = [](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 34, 34);
        cairo_line_to(cr, 58, 34);
        // Half a circle around 58,58 from the top, 58,34, through the right side to the bottom,
        // 58,82. Those ends must match the straight parts before and after it.
        cairo_arc(cr, 58, 58, 24, -kPi / 2, kPi / 2);
        cairo_line_to(cr, 34, 82);
    };
    tube(c, turn, ink::white, 16, 0);
    // Drawn after the tube so that the head covers the tube's start at 34,34.
    softShape(c, polygon({{8, 34}, {36, 12}, {36, 56}}), ink::white, 6);
}

// The straw runs down to 60 and the lips are painted over its lower end, which makes it seem to
// enter the mouth.
void drinkGlyph(Canvas& c) {
    // a straw going into smiling lips
    Path straw = roundRect(52, 4, 12, 56, 4);
    fill(c, straw, ink::white);
    clipped(c, straw, [&] {
        for (int i = 0; i < 6; ++i) fill(c, polygon({{48, i * 12.0}, {70, i * 12.0 - 8}, {70, i * 12.0 - 3}, {48, i * 12.0 + 5}}), hex("#F2545B"));
    });
    stroke(c, straw, ink::plum, c.ow);
    Path lips = [](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 10, 66);
        cairo_curve_to(cr, 24, 46, 40, 50, 50, 56);
        cairo_curve_to(cr, 60, 50, 76, 46, 90, 66);
        cairo_curve_to(cr, 74, 92, 26, 92, 10, 66);
        cairo_close_path(cr);
    };
    draw(c, lips, flat(hex("#F2547A"), Gleam::Oval));
    // Drawn on top of the filled lips, as the line that parts them.
    stroke(c, curve({{16, 66}, {50, 72}, {84, 66}}), ink::plum, c.ow * 0.8);
    for (double x : {28.0, 72.0}) draw(c, circle(x, 24, 5), flat(hex("#9ED8FF"), Gleam::None, c.ow * 0.6));
}

void refillGlyph(Canvas& c) {
    Path glass = polygon({{12, 24}, {60, 24}, {54, 94}, {18, 94}});
    draw(c, glass, flat(hex("#E4F5FF"), Gleam::None));
    // The drink is a plain rectangle from 40 down, cut to the slanted sides by the clip. It covers
    // the inner half of the glass outline, hence the second stroke below.
    clipped(c, glass, [&] { fill(c, roundRect(0, 40, 80, 60, 0), hex("#FF9EC4")); });
    fill(c, roundRect(22, 46, 6, 36, 3), withAlpha(ink::white, 0.6));
    stroke(c, glass, ink::plum, c.ow);
    softShape(c, polygon({{72, 90}, {72, 44}, {62, 44}, {80, 18}, {98, 44}, {88, 44}, {88, 90}}), ink::white, 6);
}

// Builds a button from its face colour and a glyph that draws in the 100 x 100 space. round
// chooses a disc instead of a square token.
Picture control(const std::string& name, int layoutW, int layoutH, double scale, Color face,
                std::function<void(Canvas&)> glyph, bool round = false) {
    // half the layout size, drawn at scale of the layout size
    const int w = (layoutW + 1) / 2, h = (layoutH + 1) / 2;
    return makePicture("assets/images/buttons/" + name + ".png", w, h, scale * layoutW / w,
                       [face, glyph, round](Canvas& c) {
                           Box f;
                           if (round) {
                               TokenFit t = fitToken(c);
                               roundToken(c, t.centre, t.r, face, t.depth);
                               // A square of side 1.5 r around the centre. Its own corners lie
                               // just outside the disc, but the 12% margin in onFace() brings them
                               // in to about 0.81 r.
                               f = {t.centre.x - t.r * 0.75, t.centre.y - t.r * 0.75, t.r * 1.5, t.r * 1.5};
                           } else {
                               Box b = safeBox(c);
                               deco::squareToken(c, b, face);
                               f = faceBox(c);
                           }
                           onFace(c, f, [&] { glyph(c); });
                       });
}

}  // namespace

// A sparkle of the happy moment when the glass is drunk empty: a plump
// four-pointed star with a small one beside it.
void sparkle(Canvas& c) {
    Box b = safeBox(c, c.ow);
    const Pt o = {b.x + b.w * 0.42, b.y + b.h * 0.58};
    const double r = b.w * 0.42;
    Path big = [=](cairo_t* cr) {
        cairo_new_sub_path(cr);
        // Each round draws one side, from a tip to the next one 90 degrees on. The first starts at
        // the top, and the fourth ends there again.
        for (int i = 0; i < 4; ++i) {
            const Pt tip = polar(o, r, -90 + i * 90), next = polar(o, r, i * 90);
            // the sides curve in towards the middle
            auto pull = [&](Pt a, Pt b) {
                // Puts a control point close to the centre, at 0.3 of the way to the near tip plus
                // 0.12 of the way to the other. From the top tip to the right one that is 0.12 r
                // right and 0.3 r up, which bends the side inwards. Larger factors make the star
                // plumper.
                return Pt{o.x + (a.x - o.x) * 0.3 + (b.x - o.x) * 0.12, o.y + (a.y - o.y) * 0.3 + (b.y - o.y) * 0.12};
            };
            const Pt c1 = pull(tip, next), c2 = pull(next, tip);
            // One move for the whole star; another would split it into separate pieces that could
            // not be filled and outlined as one shape.
            if (i == 0) cairo_move_to(cr, tip.x, tip.y);
            cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, next.x, next.y);
        }
        cairo_close_path(cr);
    };
    draw(c, big, Look{hex("#FFD93D"), Gleam::Oval});
    draw(c, star(b.x + b.w * 0.86, b.y + b.h * 0.16, b.w * 0.13, b.w * 0.05, 4, -90), Look{ink::white, Gleam::None});
}

void addDecorateControlPictures(Catalog& cat) {
    cat.add(makePicture("assets/images/decorate/sparkle.png", 96, 96, 1, sparkle));
    cat.add(control("button_straws", 530, 430, 0.3, hex("#FF7EB6"), strawsGlyph));
    cat.add(control("button_whipcream", 530, 430, 0.3, hex("#4FA3F7"), whipGlyph));
    cat.add(control("button_waffles", 530, 430, 0.3, hex("#FFB347"), wafflesGlyph));
    cat.add(control("button_toppings", 530, 430, 0.3, hex("#9B6BE8"), toppingsGlyph));
    cat.add(control("button_extras", 530, 430, 0.3, hex("#5CC85C"), extrasGlyph));
    cat.add(control("sticker", 610, 570, 0.3, hex("#FFC83D"), stickerGlyph));
    // The small lambdas fix the direction, since control() expects a glyph that takes just the
    // canvas.
    cat.add(control("arrow_right", 412, 451, 0.3, hex("#5CC85C"), [](Canvas& c) { arrowGlyph(c, true); }, true));
    cat.add(control("arrow_left", 412, 451, 0.3, hex("#5CC85C"), [](Canvas& c) { arrowGlyph(c, false); }, true));
    // The scale must match the one the game uses for this button, because the outline width is
    // worked out from it. With 0.2 the line in the file is thicker than on the buttons drawn at
    // 0.3.
    cat.add(control("undo", 553, 522, 0.2, hex("#FF9F43"), undoGlyph, true));
    cat.add(control("button_drink", 530, 430, 0.3, hex("#3FB8D6"), drinkGlyph));
    cat.add(control("button_refill", 530, 430, 0.3, hex("#F0625D"), refillGlyph));
}

}  // namespace art
