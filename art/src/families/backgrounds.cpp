// Full-screen backdrops: the parlour behind the flavor picker and the
// ingredients, the menu's sunburst and the mixing corner.
#include "../catalog.h"
#include "../flavors.h"
#include "../objects.h"

#include <cmath>

namespace art {

namespace {

constexpr int kW = 768;
constexpr int kH = 1136;

// Covers the whole screen with a, so it has to come first in a backdrop. Stripes of b are as wide
// as the gaps between them: with 48 they cover 24 to 72, 120 to 168 and so on.
void wall(Canvas& c, Color a, Color b, double stripe) {
    fill(c, roundRect(0, 0, kW, kH, 0), a);
    for (double x = stripe / 2; x < kW; x += 2 * stripe) fill(c, roundRect(x, 0, stripe, kH, 0), b);
}

// A striped shop awning with a scalloped edge along the top of the screen.
void awning(Canvas& c, Color stripe, double depth) {
    // One stripe and one white gap together. Both the stripes and the scallops step by half of it,
    // so each scallop has a single colour.
    const double w = 96;
    Path edge = [=](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -10, -10);
        cairo_line_to(cr, kW + 10, -10);
        cairo_line_to(cr, kW + 10, depth);
        // Runs right to left and past the left edge of the screen, so the line that closes the
        // path stays out of sight. The curves sag 22.5 below depth, three quarters of the control
        // points' 30.
        for (double x = kW; x > -w; x -= w / 2) {
            cairo_curve_to(cr, x - 4, depth + 30, x - w / 2 + 4, depth + 30, x - w / 2, depth);
        }
        cairo_close_path(cr);
    };
    fill(c, edge, ink::white);
    clipped(c, edge, [&] {
        for (double x = 0; x < kW; x += w) fill(c, roundRect(x, -10, w / 2, depth + 60, 0), stripe);
        fill(c, roundRect(0, depth - 18, kW, 10, 0), withAlpha(ink::plum, 0.08));
    });
    // Comes last, since the stripes would otherwise paint over the inner half of the line.
    stroke(c, edge, ink::plum, 5);
}

// A counter: its top seen from above, then its front with panels.
void counter(Canvas& c, double top, Color surface, Color front) {
    const double lip = 46;
    fill(c, roundRect(0, top + lip, kW, kH - top - lip, 0), front);
    // Three panels of 224 at steps of 246 span 26 to 742, leaving 26 on either side. Each is 30
    // too tall for the screen, which pushes its rounded bottom corners out of view.
    for (int i = 0; i < 3; ++i) {
        double x = 26 + i * 246;
        Path panel = roundRect(x, top + lip + 30, 224, kH - top - lip, 26);
        fill(c, panel, lighter(front, 0.18));
        stroke(c, panel, withAlpha(ink::plum, 0.35), 4);
    }
    Path surf = roundRect(-12, top, kW + 24, lip, 18);
    fill(c, surf, surface);
    fill(c, roundRect(-12, top + 8, kW + 24, 8, 4), withAlpha(ink::white, 0.45));
    stroke(c, surf, ink::plum, 5);
}

// Shifts every second row by half the spacing. Rows start at y0 and stop before y1.
void dots(Canvas& c, Color col, double r, double spacing, double y0, double y1) {
    for (double y = y0; y < y1; y += spacing)
        for (double x = (int((y - y0) / spacing) % 2) * spacing / 2; x < kW + r; x += spacing)
            fill(c, circle(x, y, r), col);
}

// o is the centre of the middle puff and s scales all the parts. The flat base reaches 0.84 s to
// the left and 0.9 s to the right, about 97 across for 56.
void cloud(Canvas& c, Pt o, double s) {
    drawUnion(c, {circle(o.x, o.y, s * 0.5), circle(o.x - s * 0.5, o.y + s * 0.16, s * 0.34),
                  circle(o.x + s * 0.52, o.y + s * 0.14, s * 0.36), roundRect(o.x - s * 0.84, o.y, s * 1.74, s * 0.5, s * 0.25)},
              Look{.fill = ink::white, .gleam = Gleam::None, .outline = 3});
}

// Panelling on the lower wall, darker than the wall so white captions read.
void wainscot(Canvas& c, double top, double bottom, Color col) {
    fill(c, roundRect(0, top, kW, bottom - top, 0), col);
    for (double x = 24; x < kW; x += 124) {
        Path panel = roundRect(x, top + 34, 100, bottom - top - 60, 18);
        fill(c, panel, lighter(col, 0.14));
        stroke(c, panel, withAlpha(ink::plum, 0.25), 4);
    }
    // Straddles the seam, from 10 above top to 12 below it, and so hides the edge between wall and
    // panelling.
    Path rail = roundRect(-10, top - 10, kW + 20, 22, 8);
    draw(c, rail, Look{lighter(col, 0.45), Gleam::None});
}

// Painted from back to front. The panelling ends at 960 and the counter starts at 940, so no strip
// of wall shows between them.
void parlour(Canvas& c) {
    wall(c, hex("#FFF4E3"), hex("#FFEBD3"), 48);
    dots(c, withAlpha(ink::white, 0.7), 7, 96, 150, 620);
    // an arched window with a sky, high on the left
    Path window = arch(40, 210, 145, 340);
    draw(c, window, Look{hex("#BFE6FF"), Gleam::None});
    clipped(c, window, [&] {
        cloud(c, {96, 286}, 56);
        cloud(c, {176, 206}, 40);
    });
    // Repeats the window's outline, because the clipped clouds may cover its inner half.
    stroke(c, window, ink::plum, 5);
    stroke(c, curve({{125, 146}, {125, 338}}), ink::plum, 5);
    stroke(c, curve({{42, 250}, {208, 250}}), ink::plum, 5);
    draw(c, roundRect(26, 336, 198, 20, 8), Look{hex("#FFD6A5"), Gleam::None});
    awning(c, hex("#FF9EC4"), 70);
    wainscot(c, 640, 960, hex("#8ED3C3"));
    counter(c, 940, hex("#FFD6A5"), hex("#F4A6B8"));
}

void menuBackdrop(Canvas& c) {
    const Pt o = {kW / 2.0, 520};
    fill(c, roundRect(0, 0, kW, kH, 0), hex("#FFC4DA"));
    // Stepping by 2 paints every second wedge of 15 degrees, twelve in all, and leaves the base
    // colour between them. The 1600 radius reaches well past the farthest corner.
    for (int i = 0; i < 24; i += 2) {
        Path ray = polygon({o, polar(o, 1600, i * 15.0), polar(o, 1600, (i + 1) * 15.0)});
        fill(c, ray, hex("#FFB0CC"));
    }
    fill(c, circle(o.x, o.y, 300), withAlpha(ink::white, 0.18));
    fill(c, circle(o.x, o.y, 200), withAlpha(ink::white, 0.18));
    // confetti sprinkles, kept off the middle
    Rng rng = Rng::forName("menu confetti");
    for (int i = 0; i < 70; ++i) {
        Pt p = {rng.uniform(20, kW - 20), rng.uniform(130, kH - 190)};
        // Scaling the height by 0.8 makes the empty zone an oval, 270 to the sides and 337.5 up
        // and down. A rejected point is not replaced, so fewer than 70 sprinkles can appear. It
        // also skips the later random draws, so a change to this test rearranges the sprinkles
        // that follow.
        if (std::hypot(p.x - o.x, (p.y - o.y) * 0.8) < 270) continue;
        drawBit(c, Bit::Sprinkle, p, 34, rng.uniform(0, 180), 3.5, rng.range(0, 5));
    }
    // cream dripping from the top edge
    Path drip = [](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -10, -10);
        cairo_line_to(cr, kW + 10, -10);
        cairo_line_to(cr, kW + 10, 70);
        // Edge points from right to left. The length at i belongs to the stretch from point i - 1
        // to point i, and 0 makes a shallow bulge instead of a drip.
        const double xs[] = {768, 700, 640, 560, 500, 420, 350, 280, 210, 140, 70, 0};
        const double lens[] = {0, 60, 0, 110, 0, 40, 0, 90, 0, 50, 0, 80};
        for (int i = 1; i < 12; ++i) {
            double x0 = xs[i - 1], x1 = xs[i];
            if (lens[i] > 0) {
                double m = (x0 + x1) / 2;
                // Down one side, round the tip and up the other. For the first drip, 768 to 700
                // with length 60, the middle is 734, the tip's centre lies at 110 and its lowest
                // point at 130.
                cairo_curve_to(cr, x0 - 10, 70, m + 22, 70, m + 20, 70 + lens[i] - 20);
                cairo_arc(cr, m, 70 + lens[i] - 20, 20, 0, kPi);
                cairo_curve_to(cr, m - 22, 70, x1 + 10, 70, x1, 70);
            } else {
                cairo_curve_to(cr, x0 - 10, 84, x1 + 10, 84, x1, 70);
            }
        }
        cairo_line_to(cr, -10, 70);
        cairo_close_path(cr);
    };
    Look cream{ink::white};
    cream.gleam = Gleam::None;
    cream.shade = 8;
    cream.shadeAmount = 0.06;
    draw(c, drip, cream);
    // a wavy strawberry-milk floor
    Path floor = [](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -10, 1010);
        // Four waves of 197 run from -10 to 778, which is kW + 10, so the side edges of the floor
        // stay off screen.
        for (int i = 0; i < 4; ++i) {
            double x = -10 + i * 197;
            cairo_curve_to(cr, x + 60, 970, x + 130, 1050, x + 197, 1010);
        }
        cairo_line_to(cr, kW + 10, kH + 10);
        cairo_line_to(cr, -10, kH + 10);
        cairo_close_path(cr);
    };
    draw(c, floor, Look{hex("#FF8FB8"), Gleam::None});
    dots(c, withAlpha(ink::white, 0.3), 9, 70, 1060, kH + 10);
}

// Follows the same back-to-front order as parlour(), again with a 20 pixel overlap between
// panelling and counter.
void mixCorner(Canvas& c) {
    wall(c, hex("#E1F0FF"), hex("#D6EAFF"), 48);
    dots(c, withAlpha(ink::white, 0.6), 7, 96, 150, 760);
    awning(c, hex("#7FC4F0"), 70);
    wainscot(c, 760, 1060, hex("#B7A6E8"));
    counter(c, 1040, hex("#FFD6A5"), hex("#9CC9F0"));
}

// Clears cutout, because these pictures are opaque up to the edge and would otherwise set off the
// generator's border warning.
Picture backdrop(std::string path, void (*paint)(Canvas&)) {
    Picture p = makePicture(std::move(path), kW, kH, 1, paint);
    p.cutout = false;
    return p;
}

}  // namespace

void addBackgroundPictures(Catalog& cat) {
    cat.add(backdrop("assets/images/background/bg.png", parlour));
    cat.add(backdrop("assets/images/menu/menu_bg.png", menuBackdrop));
    cat.add(backdrop("assets/images/mix/mix_bg.png", mixCorner));
}

}  // namespace art
