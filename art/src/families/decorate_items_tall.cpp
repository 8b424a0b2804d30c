// The straws, whipped creams and waffles of the decorating drawers.
#include "decorate_items.h"

#include <cmath>
#include <string>

namespace art {

namespace deco {

namespace {

// Builds three lists of painting closures, for straws, creams and waffles, and hands each to the
// catalogue under its own path prefix. An item's place in its list is its number, so a new one put
// in the middle renumbers those after it. Straws are drawn from y = 0 down to a foot at 800,
// creams grow up from y = 0 into negative y, and waffles sit around the origin. Most items go down
// in layers: base colour, pattern held to the shape, then outline or gleam. An optional colour
// with alpha 0 means that part is left out.
const Color kWafer = hex("#E8B25E");
const Color kWaferDark = hex("#C98A3C");
const Color kCream = hex("#FFFDF7");

// Paints `pattern` over what the group already holds, and nowhere else.
// The box bounds the group, so the measure of the item stays tight.
void overPainted(Canvas& c, Box box, const std::function<void()>& base, const std::function<void()>& pattern) {
    cairo_save(c.cr);
    // A path left over from earlier drawing would otherwise join the rectangle and widen the clip.
    cairo_new_path(c.cr);
    cairo_rectangle(c.cr, box.x, box.y, box.w, box.h);
    cairo_clip(c.cr);
    // The group starts empty, so the pattern can only land on what base() has just painted.
    // Painted straight on the canvas, it would also take hold on the plum outline already there.
    cairo_push_group(c.cr);
    base();
    cairo_set_operator(c.cr, CAIRO_OPERATOR_ATOP);
    pattern();
    cairo_set_operator(c.cr, CAIRO_OPERATOR_OVER);
    cairo_pop_group_to_source(c.cr);
    cairo_paint(c.cr);
    cairo_restore(c.cr);
}

// Bands start `step` apart down the left side and rise to the right when the slope is positive.
// The loop begins and ends outside the box so that the slant leaves no bare corner: with a width
// of 72, slope 0.45 and step 46, the margin is 32.4 + 46 = 78.4. Each band also sticks out 10 at
// both sides, so the caller must clip. `step` has to be above zero or the loop never ends.
void diagonalBands(Canvas& c, Box b, double step, double width, double slope, Color col) {
    for (double y = b.y - b.w * std::abs(slope) - step; y < b.bottom() + b.w * std::abs(slope) + step; y += step)
        fill(c, polygon({{b.x - 10, y}, {b.right() + 10, y - (b.w + 20) * slope}, {b.right() + 10, y - (b.w + 20) * slope + width},
                         {b.x - 10, y + width}}),
             col);
}

// The straws lean in the glass, as straws do; leaning, and thick, they also
// read as straws on a drawer's small tile.
constexpr double kStrawLean = 7;

// A straw drawn upright, leaning: turned about its foot.
Paint leaning(Paint paint) {
    // The paint is moved into the closure, which then owns it and can be run long after this
    // function has returned.
    return [paint = std::move(paint)](Canvas& c) {
        cairo_save(c.cr);
        // The last translate acts first on the drawing: the foot at (0, 800) goes to the origin,
        // is turned there and goes back. The foot stays put while the middle of the top moves to
        // about (97, 6).
        cairo_translate(c.cr, 0, 800);
        cairo_rotate(c.cr, rad(kStrawLean));
        cairo_translate(c.cr, 0, -800);
        paint(c);
        cairo_restore(c.cr);
    };
}

// A path of a straw, leaning the same way (the bendy straws' tubes are
// turned as paths, so that their stripes are measured where they are).
Path leaned(Path p) { return rotated(std::move(p), 0, 800, kStrawLean); }

// A drinking straw along the path, `w` wide, its stripes sloping.
struct StrawLook {
    Color base;
    Color stripe = {0, 0, 0, 0};  // alpha 0: plain
    // `step` runs from the start of one band to the next, so the defaults leave 46 - 18 = 28 of
    // the base colour between bands. The looks are filled in by position, so the order of these
    // fields matters.
    double step = 46, band = 18, slope = 0.45;
    bool dots = false;
};

// Draws a tube along any path as two strokes, a wide plum one and a narrower coloured one that
// leaves `ow` showing on each side. The whole outline goes down before the colour, so where a path
// crosses itself no plum line cuts through the tube.
void strawTube(Canvas& c, const Path& p, double w, const StrawLook& s) {
    stroke(c, p, ink::plum, w + 2 * c.ow);
    cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_BUTT);
    const Box b = extentsOf(c.cr, p);
    const double g = w / 2 + c.ow;  // what the outlined stroke covers
    // The path's extents are grown by half the outlined width on every side; without that the clip
    // in overPainted would shave the tube. The stripes are also laid out from this box.
    const Box area = {b.x - g, b.y - g, b.w + 2 * g, b.h + 2 * g};
    overPainted(
        c, area, [&] { stroke(c, p, s.base, w); },
        [&] {
            if (s.stripe.a > 0) diagonalBands(c, area, s.step, s.band, s.slope, s.stripe);
            if (s.dots)
                for (double y = area.y; y < area.bottom(); y += 30)
                    for (double x = area.x + (int(y / 30) % 2) * 12; x < area.right(); x += 24)
                        fill(c, circle(x, y, 5.5), ink::white);
        });
    // The cap is canvas state and would carry over into later strokes, so it goes back to round.
    cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
}

// A straight straw from top to bottom, with a gleam.
void straightStraw(Canvas& c, double top, double bottom, double w, const StrawLook& s) {
    // One path serves as fill, clip and outline. The outline is stroked last and outside the clip,
    // so it keeps its full width and hides the cut edges of the stripes.
    Path body = roundRect(-w / 2, top, w, bottom - top, 5);
    fill(c, body, s.base);
    clipped(c, body, [&] {
        Box b = {-w / 2, top, w, bottom - top};
        if (s.stripe.a > 0) diagonalBands(c, b, s.step, s.band, s.slope, s.stripe);
        // Rows are counted from the top of the straw, so the pattern starts alike wherever the
        // straw begins. With w = 72 the first row has dots at x = -28, -4 and 20, and the next is
        // moved by 12 to -16, 8 and 32.
        if (s.dots)
            for (double y = top + 16; y < bottom; y += 30)
                for (double x = -w / 2 + 8 + (int((y - top) / 30) % 2) * 12; x < w / 2; x += 24)
                    fill(c, circle(x, y, 5.5), ink::white);
        // Painted after the pattern so that it shines over the stripes. For w = 72 it runs from x
        // = -23 to about -11.5, and its radius is half its width, which rounds the ends.
        fill(c, roundRect(-w / 2 + w * 0.18, top + 10, w * 0.16, bottom - top - 20, w * 0.08), withAlpha(ink::white, 0.5));
    });
    stroke(c, body, ink::plum, c.ow);
    // A flat dark ellipse just under the top edge reads as the open mouth of the straw.
    fill(c, ellipse(0, top + 3, w / 2 - 3, 4), withAlpha(ink::plum, 0.55));
}

// `lean` is how far the mouth lies to the side before the whole path is turned, and its sign picks
// the side. The turn adds to it: the end at y = 30 comes to about x = 183 for a lean of 90, but
// only about x = 5 for -90.
void bendyStraw(Canvas& c, double w, const StrawLook& s, double lean) {
    Path p = leaned(curve({{0, 800}, {0, 250}, {0, 190}, {lean * 0.55, 110}, {lean, 30}}, 0.6));
    strawTube(c, p, w, s);
    // the folds of the bend
    for (int i = 0; i < 4; ++i) {
        // Folds climb from y = 214 to 172 in steps of 14, and each moves sideways a little with
        // the bend: 0, 3.6, 7.2 and 10.8 for a lean of 90.
        double y = 214 - i * 14;
        double x = i * lean * 0.04;
        stroke(c, leaned(curve({{x - w / 2 + 3, y}, {x + w / 2 - 3, y - 2}})), withAlpha(ink::plum, 0.55), c.ow * 0.6);
    }
    // The gleam stops at 260, below the bend, so a straight line is enough for it.
    stroke(c, leaned(curve({{-w * 0.22, 780}, {-w * 0.22, 260}})), withAlpha(ink::white, 0.5), w * 0.16);
}

// `at` is the foot of the pole, which rises 70 from there; the pennant always flies to the right.
void flag(Canvas& c, Pt at, Color col, Color spot) {
    tube(c, curve({{at.x, at.y}, {at.x, at.y - 70}}), hex("#FFFFFF"), 7);
    Path pennant = polygon({{at.x + 2, at.y - 70}, {at.x + 96, at.y - 48}, {at.x + 2, at.y - 24}});
    draw(c, pennant, flat(col, Gleam::None));
    draw(c, star(at.x + 32, at.y - 47, 12, 5, 5), flat(spot, Gleam::None, c.ow * 0.5));
}

// The closures capture by value, because they run after these locals are gone. straws() picks out
// the bendy and looped ones by their index here, so a change of order must be matched there.
std::vector<Paint> uprightStraws() {
    const Color red = hex("#F2545B"), blue = hex("#4D96FF"), pink = hex("#FF7EB6"), green = hex("#6BCB77");
    const Color yellow = hex("#FFD93D"), purple = hex("#9B6BE8"), orange = hex("#FF9F43"), teal = hex("#3FC1C9");
    const double w = 72;
    std::vector<Paint> v;
    v.push_back([=](Canvas& c) { straightStraw(c, 0, 800, w, {red, ink::white}); });
    v.push_back([=](Canvas& c) { straightStraw(c, 0, 800, w, {blue}); });
    v.push_back([=](Canvas& c) { bendyStraw(c, w, {pink, ink::white}, 90); });
    v.push_back([=](Canvas& c) { straightStraw(c, 0, 800, w, {green, ink::white, 40, 12, 0.3}); });
    v.push_back([=](Canvas& c) { straightStraw(c, 0, 800, w, {yellow, orange, 70, 34, 0.9}); });  // spiral
    v.push_back([=](Canvas& c) { bendyStraw(c, w, {blue, hex("#BFE6FF")}, -90); });
    v.push_back([=](Canvas& c) {
        StrawLook s{purple};
        s.dots = true;
        straightStraw(c, 0, 800, w, s);
    });
    v.push_back([=](Canvas& c) {
        // The straw starts at 80 to leave room for the flag, whose pole reaches from 84 up to 14
        // and so overlaps the straw's top by 4.
        straightStraw(c, 80, 800, w, {red, ink::white});
        flag(c, {16, 84}, blue, yellow);
    });
    v.push_back([=](Canvas& c) {
        straightStraw(c, 70, 800, w, {yellow});
        // Drawn after the straw, so the star hides its open mouth.
        draw(c, star(0, 44, 60, 27, 5), flat(hex("#FFD93D"), Gleam::Oval));
        fill(c, circle(-16, 42, 5), ink::plum);
        fill(c, circle(14, 42, 5), ink::plum);
        stroke(c, curve({{-10, 58}, {0, 64}, {10, 58}}), ink::plum, c.ow * 0.7);
    });
    v.push_back([=](Canvas& c) {
        straightStraw(c, 80, 800, w, {pink, ink::white, 40, 12, -0.4});
        draw(c, heart(0, 56, 110), flat(hex("#F2547A"), Gleam::Oval));
    });
    v.push_back([=](Canvas& c) {
        // a loop-the-loop straw
        Path loop = curve({{0, 800}, {0, 440}, {10, 360}, {70, 310}, {80, 250}, {40, 210}, {-30, 230}, {-40, 290},
                           {-6, 330}, {20, 300}, {12, 200}, {0, 120}, {0, 20}},
                          0.8);
        strawTube(c, leaned(loop), 58, {teal, ink::white, 36, 12, 0.5});
    });
    v.push_back([=](Canvas& c) {
        // rainbow stripes
        Path body = roundRect(-w / 2, 0, w, 800, 5);
        fill(c, body, ink::white);
        clipped(c, body, [&] {
            const auto& bow = rainbowColors();
            // Bands are 22 apart and 16 high, so 6 of white shows between them. Forty are enough:
            // the last starts at 858 on the left and 828 on the right, both past the foot at 800.
            for (int i = 0; i < 40; ++i)
                fill(c, polygon({{-40, i * 22.0}, {40, i * 22.0 - 30}, {40, i * 22.0 - 14}, {-40, i * 22.0 + 16}}),
                     bow[size_t(i) % bow.size()]);
            fill(c, roundRect(-w / 2 + 7, 10, 6, 780, 3), withAlpha(ink::white, 0.5));
        });
        stroke(c, body, ink::plum, c.ow);
    });
    v.push_back([=](Canvas& c) { bendyStraw(c, w, {green, yellow, 40, 16, -0.5}, 80); });
    v.push_back([=](Canvas& c) {
        straightStraw(c, 90, 800, w, {orange, ink::white, 48, 14, 0.2});
        std::vector<Path> petals;
        // Six circles sit 60 degrees apart on a ring of radius 30. They are painted as one union,
        // so no outlines run between the petals.
        for (int i = 0; i < 6; ++i) petals.push_back(circle(30 * std::cos(rad(i * 60)), 56 + 30 * std::sin(rad(i * 60)), 22));
        drawUnion(c, petals, flat(hex("#FFB3C7"), Gleam::None));
        draw(c, circle(0, 56, 18), flat(hex("#FFD93D"), Gleam::Oval));
    });
    v.push_back([=](Canvas& c) {
        // two straws side by side
        cairo_save(c.cr);
        cairo_translate(c.cr, -28, 0);
        straightStraw(c, 30, 800, 54, {red, ink::white});
        // This shift adds to the first, so the second straw stands at -28 + 56 = 28. At 54 wide
        // the two reach from -55 to -1 and from 1 to 55, and their outlines fill the gap.
        cairo_translate(c.cr, 56, 0);
        straightStraw(c, 0, 800, 54, {blue, ink::white, 46, 18, -0.45});
        cairo_restore(c.cr);
    });
    v.push_back([=](Canvas& c) {
        // a paper straw with a paper umbrella
        straightStraw(c, 60, 800, w, {hex("#FFFFFF"), hex("#FF9EC4"), 26, 10, 0.0});
        Path umb = [](cairo_t* cr) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, -96, 70);
            cairo_curve_to(cr, -80, -10, 80, -10, 96, 70);
            // The hem is drawn from right to left in four scallops of 48 each, ending at -96 where
            // the canopy began.
            for (int i = 0; i < 4; ++i) {
                double x0 = 96 - i * 48.0;
                cairo_curve_to(cr, x0 - 12, 56, x0 - 36, 56, x0 - 48, 70);
            }
            cairo_close_path(cr);
        };
        draw(c, umb, flat(hex("#6BCB77"), Gleam::Oval));
        clipped(c, umb, [&] {
            fill(c, polygon({{0, 10}, {-40, 80}, {-10, 80}}), hex("#FFD93D"));
            fill(c, polygon({{0, 10}, {40, 80}, {70, 80}}), hex("#FFD93D"));
        });
        // The yellow panels have covered the inner half of the outline, so it is stroked again.
        stroke(c, umb, ink::plum, c.ow);
    });
    return v;
}

// Straws 3, 6, 11 and 13 (bendy and looped) lean by their own paths.
std::vector<Paint> straws() {
    std::vector<Paint> v = uprightStraws();
    // Indices count from 0, so 2, 5, 10 and 12 are the straws named above. Wrapping one of those
    // too would turn it twice, to 14 degrees.
    for (size_t i = 0; i < v.size(); ++i)
        if (i != 2 && i != 5 && i != 10 && i != 12) v[i] = leaning(std::move(v[i]));
    return v;
}

// ----------------------------------------------------------- whipped cream

void drizzle(Canvas& c, const Path& clip, Box b, Color col) {
    // Three zigzag lines cross the box at 0.3, 0.52 and 0.74 of its height. They run its full
    // width, and the clip cuts them to the body of the cream.
    clipped(c, clip, [&] {
        for (int i = 0; i < 3; ++i) {
            double y = b.y + b.h * (0.3 + 0.22 * i);
            std::vector<Pt> pts;
            for (int k = 0; k <= 3; ++k) pts.push_back({b.x + b.w * k / 3.0, y + ((k % 2) ? 5 : -4) + i * 3});
            tube(c, curve(pts), col, 5.5, c.ow * 0.6);
        }
    });
}

// Entries name only the fields they change, and C++ wants those names in the order declared here.
struct CreamLook {
    Color cream = kCream;
    double w = 100, h = 86;
    Color sauce = {0, 0, 0, 0};
    bool cherry = false, sprinkles = false, chips = false, leaf = false;
};

void creamSwirl(Canvas& c, const CreamLook& k) {
    whippedCream(c, {0, 0}, k.w, k.h, k.cream);
    Box b = {-k.w / 2, -k.h, k.w, k.h};
    // An ellipse kept inside the swirl stands in for its outline. At 100 by 86 it is 36 to each
    // side and runs from y = -74.8 to -2.6.
    Path area = ellipse(0, -k.h * 0.45, k.w * 0.36, k.h * 0.42);
    if (k.sauce.a > 0) {
        drizzle(c, area, b, k.sauce);
        // drips over the edge
        for (double x : {-0.3, 0.05, 0.32}) {
            Path drip = roundRect(k.w * x - 4, -k.h * 0.24, 8, k.h * 0.2, 4);
            draw(c, drip, flat(k.sauce, Gleam::None, c.ow * 0.6));
        }
    }
    // Sprinkles are scattered over nearly the whole box and cut by the clip, so fewer than 16 may
    // show. The chips below are not clipped; their narrower range keeps them on the cream instead.
    if (k.sprinkles)
        clipped(c, area, [&] {
            for (int i = 0; i < 16; ++i)
                drawBit(c, Bit::Sprinkle, {c.rng.uniform(b.x, b.right()), c.rng.uniform(b.y + 10, -8)}, 11,
                        c.rng.uniform(0, 180), c.ow * 0.5, i);
        });
    if (k.chips)
        for (int i = 0; i < 6; ++i)
            drawBit(c, Bit::Chip, {c.rng.uniform(-k.w * 0.35, k.w * 0.35), c.rng.uniform(-k.h * 0.7, -k.h * 0.15)}, 12, 0,
                    c.ow * 0.6);
    if (k.cherry) drawBit(c, Bit::Cherry, {k.w * 0.05, -k.h * 1.02}, 34, 0, c.ow);
    if (k.leaf) {
        draw(c, rotated(ellipse(12, -k.h - 2, 16, 7), 12, -k.h - 2, -30), flat(hex("#5EBB46"), Gleam::None));
        draw(c, rotated(ellipse(-6, -k.h - 4, 14, 6), -6, -k.h - 4, 30), flat(hex("#6BCB77"), Gleam::None));
    }
}

// A wide puff of cream with a flat bottom, for the top of the drink.
void creamCloud(Canvas& c) {
    std::vector<Path> puffs = {roundRect(-56, -20, 112, 26, 13)};
    // The three arrays are read together by index, and the loop's 7 must match their length. No
    // circle reaches below y = 4, while the bar ends at 6, which keeps the bottom flat.
    const double xs[] = {-40, -14, 14, 40, -22, 12, -2};
    const double ys[] = {-16, -24, -24, -16, -40, -42, -56};
    const double rs[] = {20, 22, 22, 20, 20, 20, 16};
    for (int i = 0; i < 7; ++i) puffs.push_back(circle(xs[i], ys[i], rs[i]));
    Look l = flat(kCream, Gleam::None);
    l.shade = 5;
    l.shadeAmount = 0.08;
    drawUnion(c, puffs, l);
    fill(c, ellipse(-14, -46, 9, 5), withAlpha(ink::white, 0.9));
    stroke(c, curve({{-40, -2}, {0, 2}, {40, -2}}), withAlpha(ink::plum, 0.25), c.ow * 0.6);
}

// Cream that spills over the rim and runs down the glass.
void creamDrips(Canvas& c) {
    Path cap = [](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -58, 0);
        cairo_curve_to(cr, -60, -40, -30, -60, 0, -60);
        cairo_curve_to(cr, 30, -60, 60, -40, 58, 0);
        // drips of different lengths along the bottom
        const double xs[] = {58, 44, 30, 14, -2, -18, -34, -48, -58};
        const double len[] = {0, 30, 0, 48, 0, 22, 0, 38, 0};
        for (int i = 1; i < 9; ++i) {
            double x0 = xs[i - 1], x1 = xs[i];
            if (len[i] > 0) {
                // The arc's radius is taken off the length, so `len` is the full depth of the
                // drip. From 58 to 44, r is 7: the side goes down to 23 and the half circle
                // reaches 30. A length must therefore be larger than half its stretch.
                double m = (x0 + x1) / 2, r = (x0 - x1) / 2;
                cairo_line_to(cr, x0, len[i] - r);
                cairo_arc(cr, m, len[i] - r, r, 0, kPi);
                cairo_line_to(cr, x1, 0);
            } else {
                cairo_curve_to(cr, x0 - 3, 8, x1 + 3, 8, x1, 0);
            }
        }
        cairo_close_path(cr);
    };
    Look l = flat(kCream, Gleam::Oval);
    l.shade = 5;
    l.shadeAmount = 0.08;
    draw(c, cap, l);
    // The swirl's foot lies 14 below the top of the cap, so the two overlap without a gap.
    whippedCream(c, {0, -46}, 70, 56, kCream);
}

// Three little dollops in a row, for a low, wide topping.
void roseTrio(Canvas& c, Color col) {
    // The middle dollop comes last, so it lies in front of both neighbours. They are 46 wide but
    // only 40 apart, which makes them overlap by 6.
    for (int i : {0, 2, 1}) whippedCream(c, {(i - 1) * 40.0, i == 1 ? 4.0 : 0.0}, 46, i == 1 ? 52 : 44, col);
}

std::vector<Paint> creams() {
    std::vector<Paint> v;
    // The helper refers to `v` and is used only in this function; the stored closure keeps its own
    // copy of the look.
    auto swirl = [&](CreamLook k) { v.push_back([k](Canvas& c) { creamSwirl(c, k); }); };
    swirl({});
    swirl({.w = 80, .h = 120});
    swirl({.cherry = true});
    swirl({.w = 96, .h = 96, .sprinkles = true});
    swirl({.sauce = kChoc});
    swirl({.cream = hex("#FFC9DA"), .w = 104, .h = 80});
    swirl({.cream = hex("#F6E2C4"), .w = 94, .h = 100, .chips = true});
    swirl({.sauce = hex("#E23C52"), .cherry = true});
    swirl({.cream = hex("#FFF3D6"), .sauce = hex("#D98E3A"), .chips = true});
    v.push_back(creamCloud);  // cream10 sits higher: a flat-bottomed puff for the top
    v.push_back(creamDrips);  // cream11 sits lower: it runs down over the rim
    swirl({.cream = hex("#C8F2DC"), .w = 92, .h = 100, .leaf = true});
    v.push_back([](Canvas& c) { roseTrio(c, kCream); });
    return v;
}

// ----------------------------------------------------------------- waffles

void waffleGrid(Canvas& c, Box b, double step, double angle) {
    // Lines reach a full box diagonal from the centre in every direction, so the grid covers the
    // box at any angle. It runs well beyond the box, and callers clip it to their shape.
    cairo_save(c.cr);
    cairo_translate(c.cr, b.cx(), b.cy());
    cairo_rotate(c.cr, rad(angle));
    const double r = std::hypot(b.w, b.h);
    for (double t = -r; t <= r; t += step) {
        stroke(c, curve({{t, -r}, {t, r}}), kWaferDark, c.ow * 0.7);
        stroke(c, curve({{-r, t}, {r, t}}), kWaferDark, c.ow * 0.7);
    }
    cairo_restore(c.cr);
}

void cone(Canvas& c, double angle, Color dip, bool sprinkles, Color scoop) {
    cairo_save(c.cr);
    cairo_rotate(c.cr, rad(angle));
    Path body = polygon({{-34, -30}, {34, -30}, {2, 80}, {-2, 80}});
    // The scoop goes down before the cone, so the cone and its rim hide the lower part.
    if (scoop.a > 0) {
        draw(c, bumpyCircle(0, -42, 30, 3, 9, 0), flat(scoop, Gleam::Oval));
    }
    fill(c, body, kWafer);
    clipped(c, body, [&] {
        waffleGrid(c, {-34, -30, 68, 110}, 16, 45);
        if (dip.a > 0) {
            // The dip is wider than the cone and starts above it, so the clip removes its top and
            // sides. Of its plum line only the wavy lower edge is seen.
            Path d = [](cairo_t* cr) {
                cairo_new_sub_path(cr);
                cairo_move_to(cr, -40, -34);
                cairo_line_to(cr, 40, -34);
                cairo_line_to(cr, 40, -4);
                cairo_curve_to(cr, 28, 10, 20, -6, 10, 4);
                cairo_curve_to(cr, 0, 16, -10, -4, -20, 2);
                cairo_curve_to(cr, -30, 8, -34, -2, -40, -4);
                cairo_close_path(cr);
            };
            fill(c, d, dip);
            stroke(c, d, ink::plum, c.ow * 0.7);
            if (sprinkles)
                for (int i = 0; i < 8; ++i)
                    drawBit(c, Bit::Sprinkle, {-26 + i * 7.5, -22 + (i % 3) * 6.0}, 9, i * 40.0, c.ow * 0.4, i);
        }
    });
    draw(c, roundRect(-38, -36, 76, 12, 6), flat(dip.a > 0 ? dip : kWafer, Gleam::None));
    stroke(c, body, ink::plum, c.ow);
    cairo_restore(c.cr);
}

// Layered like strawTube: plum stroke, then wafer and pattern in one group. `a` is the end that
// takes the dip, and `b` gets the dark spot of the rolled end.
void rolledWafer(Canvas& c, Pt a, Pt b, double w, Color dip, Color stripe) {
    Path p = curve({a, b});
    stroke(c, p, ink::plum, w + 2 * c.ow);
    cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_BUTT);
    const double g = w / 2 + c.ow;  // what the outlined stroke covers
    const Box bb = {std::min(a.x, b.x) - g, std::min(a.y, b.y) - g, std::abs(b.x - a.x) + 2 * g, std::abs(b.y - a.y) + 2 * g};
    overPainted(
        c, bb, [&] { stroke(c, p, kWafer, w); },
        [&] {
            diagonalBands(c, bb, 16, 6, 1.6, stripe);
            // A circle of radius 2.2 w around the end, 44 for a width of 20, is cut to the wafer's
            // shape. This gives a dipped end with a curved edge that covers the stripes.
            if (dip.a > 0) fill(c, circle(a.x, a.y, w * 2.2), dip);
        });
    cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
    stroke(c, curve({a, b}), withAlpha(ink::white, 0.35), w * 0.2);
    fill(c, circle(b.x, b.y, w * 0.28), kWaferDark);
}

void fanWafer(Canvas& c, Color col) {
    Path fan = [](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 0, 40);
        // With y pointing down, negative angles point up, so the fan opens upward from its tip at
        // (0, 40) to a height of -40.
        cairo_arc(cr, 0, 40, 80, rad(-150), rad(-30));
        cairo_close_path(cr);
    };
    Look l = flat(col, Gleam::None);
    draw(c, fan, l);
    clipped(c, fan, [&] {
        // Nine ribs stand 15 degrees apart, the outer two on the fan's straight edges. They are 90
        // long against a radius of 80, so the clip ends them exactly at the rim.
        for (int i = 0; i <= 8; ++i) {
            Pt t = polar({0, 40}, 90, -150 + i * 15);
            stroke(c, curve({{0, 40}, t}), darker(col, 0.2), c.ow * 0.6);
        }
        for (double r : {30.0, 55.0}) {
            Path arc = [=](cairo_t* cr) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, 0, 40, r, rad(-150), rad(-30));
            };
            stroke(c, arc, darker(col, 0.2), c.ow * 0.6);
        }
    });
    stroke(c, fan, ink::plum, c.ow);
}

// `b` must enclose the shape, since the pits and the dip are laid out from it and not from the
// path. Sprinkles are drawn only together with a dip.
void flatWaffle(Canvas& c, const Path& shape, Box b, Color dip, bool dipHalf, bool sprinkles) {
    fill(c, shape, kWafer);
    clipped(c, shape, [&] {
        waffleGrid(c, b, 18, 0);
        for (double y = b.y + 9; y < b.bottom(); y += 18)
            for (double x = b.x + 9; x < b.right(); x += 18) fill(c, roundRect(x - 5, y - 5, 10, 10, 3), kWaferDark);
        if (dip.a > 0) {
            // The dip overshoots the box by 5, so its outer edges fall outside the clip. A half
            // dip still ends at the middle: a box from -60 with width 120 gives -65 + 65 = 0. Only
            // that inner edge then needs a line.
            Box d = dipHalf ? Box{b.x - 5, b.y - 5, b.w * 0.5 + 5, b.h + 10} : Box{b.x - 5, b.y - 5, b.w + 10, b.h + 10};
            Path dp = roundRect(d.x, d.y, d.w, d.h, 0);
            fill(c, dp, dip);
            if (dipHalf) stroke(c, curve({{d.right(), d.y}, {d.right() - 6, d.cy()}, {d.right(), d.bottom()}}), ink::plum,
                                c.ow * 0.7);
            if (sprinkles)
                for (int i = 0; i < 12; ++i)
                    drawBit(c, Bit::Sprinkle, {c.rng.uniform(d.x + 6, d.right() - 6), c.rng.uniform(d.y + 6, d.bottom() - 6)},
                            10, c.rng.uniform(0, 180), c.ow * 0.4, i);
        }
    });
    gleam(c, shape, Gleam::Oval, 0.35);
    stroke(c, shape, ink::plum, c.ow);
}

void stick(Canvas& c, Color coat, Color bits, double angle) {
    cairo_save(c.cr);
    cairo_rotate(c.cr, rad(angle));
    Path biscuit = roundRect(-7, -60, 14, 120, 7);
    draw(c, biscuit, flat(kWafer, Gleam::None));
    // The coating is 3 wider than the biscuit on each side and ends at y = 24, leaving the lower
    // 36 bare.
    Path coating = roundRect(-10, -60, 20, 84, 10);
    draw(c, coating, flat(coat, Gleam::Bar));
    // Seven dots zigzag from y = -50 to 16, which keeps them on the coating.
    if (bits.a > 0)
        for (int i = 0; i < 7; ++i) fill(c, circle(((i % 2) ? 4 : -4), -50 + i * 11.0, 2.6), bits);
    cairo_restore(c.cr);
}

std::vector<Paint> waffles() {
    std::vector<Paint> v;
    const Color none = {0, 0, 0, 0};
    const Color pinkDip = hex("#FF9EC4"), whiteDip = hex("#FFF6E8");
    v.push_back([=](Canvas& c) { cone(c, 0, none, false, none); });
    v.push_back([=](Canvas& c) { cone(c, -24, none, false, none); });
    v.push_back([=](Canvas& c) { cone(c, 0, kChoc, true, none); });
    v.push_back([=](Canvas& c) { rolledWafer(c, {-50, 50}, {50, -50}, 20, none, kWaferDark); });
    v.push_back([=](Canvas& c) {
        rolledWafer(c, {-50, 40}, {46, -50}, 18, none, kWaferDark);
        rolledWafer(c, {50, 40}, {-40, -54}, 18, none, hex("#7B4A2E"));
    });
    v.push_back([=](Canvas& c) { rolledWafer(c, {-46, 46}, {50, -50}, 20, kChoc, kWaferDark); });
    v.push_back([=](Canvas& c) { fanWafer(c, kWafer); });
    v.push_back([=](Canvas& c) { fanWafer(c, hex("#FFB3C7")); });
    v.push_back([=](Canvas& c) { flatWaffle(c, heart(0, 0, 120), {-60, -50, 120, 110}, none, false, false); });
    v.push_back([=](Canvas& c) { flatWaffle(c, heart(0, 0, 120), {-60, -50, 120, 110}, pinkDip, true, true); });
    v.push_back([=](Canvas& c) { stick(c, kChoc, none, 20); });
    v.push_back([=](Canvas& c) {
        stick(c, pinkDip, hex("#F2545B"), -15);
        // stick() has undone its own turn by now, so this shift runs along the plain axes and not
        // along the first stick.
        cairo_translate(c.cr, 26, 4);
        stick(c, kChoc, hex("#FFFFFF"), 10);
    });
    v.push_back([=](Canvas& c) { flatWaffle(c, roundRect(-50, -50, 100, 100, 14), {-50, -50, 100, 100}, none, false, false); });
    v.push_back([=](Canvas& c) {
        // The canvas is turned before the call, so the shape, grid, box and dip all tilt together.
        cairo_rotate(c.cr, rad(-10));
        flatWaffle(c, roundRect(-50, -50, 100, 100, 14), {-50, -50, 100, 100}, kChoc, true, true);
    });
    v.push_back([=](Canvas& c) {
        // a round caramel wafer
        Path disc = circle(0, 0, 54);
        fill(c, disc, kWafer);
        clipped(c, disc, [&] { waffleGrid(c, {-54, -54, 108, 108}, 14, 45); });
        stroke(c, disc, ink::plum, c.ow);
        draw(c, ellipse(0, 0, 56, 8), flat(hex("#D98E3A"), Gleam::None));
    });
    v.push_back([=](Canvas& c) {
        // a layered wafer sandwich
        const Color layers[] = {kWafer, hex("#FFB3C7"), kWafer, hex("#FFB3C7"), kWafer};
        // Painted from the bottom up: layers are 14 high but 12 apart, so each covers the top 2 of
        // the one below it.
        for (int i = 4; i >= 0; --i) draw(c, roundRect(-60, -30 + i * 12, 120, 14, 5), flat(layers[i], Gleam::None));
        clipped(c, roundRect(-60, -30, 120, 14, 5), [&] { waffleGrid(c, {-60, -30, 120, 14}, 10, 45); });
        stroke(c, roundRect(-60, -30, 120, 14, 5), ink::plum, c.ow);
    });
    v.push_back([=](Canvas& c) {
        // a waffle star
        flatWaffle(c, star(0, 0, 60, 30, 5), {-60, -60, 120, 120}, whiteDip, true, true);
    });
    v.push_back([=](Canvas& c) { cone(c, 18, pinkDip, true, hex("#FFC3E1")); });
    return v;
}

}  // namespace

// The lists are numbered apart from one another, so adding to one leaves the names of the other
// two alone.
void addStrawsCreamWaffles(Catalog& cat) {
    addNumbered(cat, "assets/images/decorate/straws/straw", straws(), 800, 800, 5);
    addNumbered(cat, "assets/images/decorate/whipped/cream", creams(), 300, 300, 4.5);
    addNumbered(cat, "assets/images/decorate/waffles/waffle", waffles(), 200, 200, 4);
}

}  // namespace deco

}  // namespace art
