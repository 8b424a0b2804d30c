// The toppings drawer: sprinkles of every kind, candies, gummies, chocolate,
// nuts, marshmallows, sauces, berries, cookie bits and leaves.
#include "decorate_items.h"

#include <cmath>
#include <string>

namespace art {

namespace deco {

namespace {


// Builds a list of paint callbacks, each of which draws one topping picture around the origin of a
// Canvas. Small factories such as sprinkles, balls, shapes, bits and scatter return closures that
// place many pieces through heap, while the other helpers draw single items such as a bear, a worm
// or a leaf. toppings collects the closures in a fixed order and addToppings passes that list to
// the catalog. Drawing happens when a closure is called, and the random positions, angles and
// sizes then come from the canvas's own generator, so adding or removing a random draw shifts the
// values that follow it. Coordinates follow cairo, with y growing downwards.
const Color kMilkChoc = hex("#8A5233");
const Color kWhiteChoc = hex("#FFF3DC");

// Points spread over a round heap, the lower ones first so upper ones
// overlap them.
std::vector<Pt> heap(Rng& rng, int n, double rx, double ry, double spacing) {
    std::vector<Pt> pts;
    int tries = 0;
    // Rejection sampling: candidates are drawn until n are accepted or n * 200 tries are spent.
    // The cap keeps the loop finite when the spacing is too wide for the ellipse, so the result
    // can hold fewer than n points and callers must loop over pts.size(), not n.
    while (int(pts.size()) < n && tries++ < n * 200) {
        // The square root spreads points evenly by area. Half of the samples then fall beyond
        // about 0.71 of the radius, whereas a plain uniform radius would crowd the centre.
        double a = rng.uniform(0, 2 * kPi), r = std::sqrt(rng.uniform(0, 1));
        Pt p = {rx * r * std::cos(a), ry * r * std::sin(a)};
        // A candidate is dropped if it lies closer than spacing to any accepted point. The
        // distance is between centres, so pieces wider than spacing can still overlap.
        bool near = false;
        for (const Pt& q : pts)
            if (std::hypot(p.x - q.x, p.y - q.y) < spacing) near = true;
        if (!near) pts.push_back(p);
    }
    // Callers paint in this order, so points with a larger y are painted later and lie over those
    // with a smaller y.
    std::sort(pts.begin(), pts.end(), [](Pt a, Pt b) { return a.y < b.y; });
    return pts;
}

// The closure copies cols, len and n, so it stays valid after the arguments are gone. Centres are
// kept 0.55 of a length apart, for example 11 units for a length of 20, which lets sprinkles cross
// each other.
Paint sprinkles(std::vector<Color> cols, double len, int n) {
    return [=](Canvas& c) {
        auto pts = heap(c.rng, n, 50, 40, len * 0.55);
        for (size_t i = 0; i < pts.size(); ++i)
            drawBit(c, Bit::Sprinkle, pts[i], len, c.rng.uniform(0, 180), c.ow * 0.8, int(i), cols);
    };
}

// The spacing of 1.9 radii is just under a diameter, so neighbours may overlap by up to a tenth of
// a radius. Colours cycle through the sorted points, and cols must not be empty because its size
// is the divisor.
Paint balls(std::vector<Color> cols, double r, int n) {
    return [=](Canvas& c) {
        auto pts = heap(c.rng, n, 48, 38, r * 1.9);
        for (size_t i = 0; i < pts.size(); ++i)
            draw(c, circle(pts[i].x, pts[i].y, r), flat(cols[i % cols.size()], Gleam::Oval, c.ow * 0.7));
    };
}

// The shape callback receives the centre, the size and an angle from -30 to 30 degrees, and
// returns the outline to draw. A callback that needs a wider swing multiplies the angle itself. As
// in balls, cols must not be empty.
Paint shapes(std::vector<Color> cols, int n, double s, std::function<Path(Pt, double, double)> shape) {
    return [=](Canvas& c) {
        auto pts = heap(c.rng, n, 46, 38, s * 0.8);
        for (size_t i = 0; i < pts.size(); ++i)
            draw(c, shape(pts[i], s, c.rng.uniform(-30, 30)), flat(cols[i % cols.size()], Gleam::Oval, c.ow * 0.8));
    };
}

// Like sprinkles, but for any kind of bit and with a full turn of random rotation. The index and
// cols go straight to drawBit, and cols may be left out, as the chip, blueberry, strawberry and
// banana entries do.
Paint bits(Bit kind, int n, double s, std::vector<Color> cols = {}) {
    return [=](Canvas& c) {
        auto pts = heap(c.rng, n, 44, 36, s * 0.75);
        for (size_t i = 0; i < pts.size(); ++i)
            drawBit(c, kind, pts[i], s, c.rng.uniform(0, 360), c.ow, int(i), cols);
    };
}

void gummyBear(Canvas& c, Color col) {
    // Head, ears, body, arms and legs overlap one another and go to drawUnion as one set, so they
    // are treated as a single silhouette instead of eight separate discs.
    std::vector<Path> parts = {circle(0, -28, 22), circle(-17, -45, 9), circle(17, -45, 9),
                               roundRect(-24, -12, 48, 54, 22), circle(-26, 0, 10), circle(26, 0, 10),
                               circle(-16, 40, 12), circle(16, 40, 12)};
    Look l = flat(withAlpha(col, 1), Gleam::Oval);
    l.shade = 6;
    l.shadeAmount = 0.2;
    drawUnion(c, parts, l);
    // Eyes, muzzle and belly are filled after the body because they would otherwise be covered by
    // it.
    fill(c, circle(-8, -30, 3.5), withAlpha(ink::plum, 0.8));
    fill(c, circle(8, -30, 3.5), withAlpha(ink::plum, 0.8));
    fill(c, ellipse(0, -20, 6, 4), darker(col, 0.2));
    fill(c, ellipse(0, 14, 12, 15), lighter(col, 0.25));
}

void gummyWorm(Canvas& c, Color a, Color b) {
    Path p = curve({{-48, 14}, {-24, -8}, {0, 10}, {24, -10}, {48, 8}});
    // The plum stroke is wider than the body by c.ow on each side, so the body stroke on the next
    // line leaves exactly that much showing as an outline.
    stroke(c, p, ink::plum, 22 + 2 * c.ow);
    stroke(c, p, a, 22);
    cairo_save(c.cr);
    // Clears any leftover path so that the clip below is made from the rectangle alone.
    cairo_new_path(c.cr);
    const Box ext = extentsOf(c.cr, p);
    // The path's extents are grown by 11, half of the 22-unit stroke, so the clip holds the full
    // width of the worm. It also limits the size of the group opened below.
    cairo_rectangle(c.cr, ext.x - 11, ext.y - 11, ext.w + 22, ext.h + 22);
    cairo_clip(c.cr);
    // The second colour is drawn in a separate group because the DEST_IN step erases whatever lies
    // outside its mask. Used directly on the canvas, it would also wipe out the outline and the
    // first colour.
    cairo_push_group(c.cr);
    stroke(c, p, b, 22);
    cairo_set_operator(c.cr, CAIRO_OPERATOR_DEST_IN);
    // The mask runs from y = -40 to y = -2, so the second colour survives only above y = -2 and
    // the first colour shows below it. The fill's colour does not matter here, only its opacity.
    fill(c, roundRect(-60, -40, 120, 38, 0), ink::white);
    // Closing the group also brings back the drawing state from before it was opened, including
    // the operator, so the paint that follows blends normally.
    cairo_pop_group_to_source(c.cr);
    cairo_paint(c.cr);
    cairo_restore(c.cr);
    stroke(c, p, withAlpha(ink::white, 0.4), 4);
    for (Pt s : {Pt{-40, 4}, Pt{-10, -2}, Pt{18, 0}}) fill(c, circle(s.x, s.y - 6, 2.4), ink::white);
    // a happy face at the head
    fill(c, circle(42, 4, 3), ink::plum);
    fill(c, circle(52, 4, 3), ink::plum);
}

void chocCurl(Canvas& c, Color col) {
    for (int k = 0; k < 3; ++k) {
        // Centres fall at x = -30, 0 and 30, with y at -6, 8 and -6, so the middle curl sits lower
        // than its neighbours.
        Pt o = {(k - 1) * 30.0, (k % 2) * 14.0 - 6};
        std::vector<Pt> pts;
        // Fifteen points form a spiral whose radius grows from 6 to 22 while the angle advances 14
        // * 26 = 364 degrees, just over one turn. The k * 50 term starts each curl at a different
        // angle so the three do not look identical.
        for (int i = 0; i <= 14; ++i) pts.push_back(polar(o, 6 + 16 * i / 14.0, k * 50 + i * 26.0));
        tube(c, curve(pts), col, 9, c.ow * 0.9);
        stroke(c, curve(pts), withAlpha(ink::white, 0.35), 2.5);
    }
}

void almond(Canvas& c, Pt p, double ang) {
    // The outline is built around p and then turned about p, so the nut spins in place. The lambda
    // copies p, which keeps the path usable whenever it is run.
    Path a = rotated(
        [=](cairo_t* cr) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, p.x, p.y - 22);
            cairo_curve_to(cr, p.x + 18, p.y - 10, p.x + 16, p.y + 16, p.x, p.y + 20);
            cairo_curve_to(cr, p.x - 16, p.y + 16, p.x - 18, p.y - 10, p.x, p.y - 22);
            cairo_close_path(cr);
        },
        p.x, p.y, ang);
    draw(c, a, flat(hex("#C98B4E"), Gleam::Oval));
}

void hazelnut(Canvas& c, Pt p) {
    draw(c, circle(p.x, p.y + 2, 17), flat(hex("#A0613A"), Gleam::Oval));
    draw(c, ellipse(p.x, p.y - 12, 12, 6), flat(hex("#E3B876"), Gleam::None, c.ow * 0.7));
}

void peanut(Canvas& c, Pt p, double ang) {
    Path nut = rotated(join({circle(p.x, p.y - 11, 12), circle(p.x, p.y + 11, 13)}), p.x, p.y, ang);
    // The lobes have radii 12 and 13 with centres 22 apart, so they overlap by 3 units and merge
    // into one outline. Both turn about p, the midpoint between them, which keeps them aligned at
    // any angle.
    drawUnion(c, {rotated(circle(p.x, p.y - 11, 12), p.x, p.y, ang), rotated(circle(p.x, p.y + 11, 13), p.x, p.y, ang)},
              flat(hex("#E3B876"), Gleam::Oval));
    (void)nut;
}

void walnut(Canvas& c, Pt p) {
    Path shell = bumpyCircle(p.x, p.y, 18, 3, 7, 10);
    draw(c, shell, flat(hex("#B07A4F"), Gleam::None));
    stroke(c, curve({{p.x, p.y - 16}, {p.x - 4, p.y}, {p.x, p.y + 16}}), hex("#7A4A28"), c.ow * 0.7);
}

void pistachio(Canvas& c, Pt p, double ang) {
    draw(c, rotated(ellipse(p.x, p.y, 18, 12), p.x, p.y, ang), flat(hex("#E8D3A8"), Gleam::None));
    // The kernel is offset by 3 before the rotation and turns about the same point as the shell,
    // so it keeps its place within the shell at every angle.
    draw(c, rotated(ellipse(p.x + 3, p.y, 11, 8), p.x, p.y, ang), flat(hex("#9FD36B"), Gleam::Oval, c.ow * 0.7));
}

// Hands each point to a drawing callback together with an angle from -40 to 40 degrees and its
// index, which callers use to alternate colours or kinds. The angle is drawn even when the
// callback ignores it.
Paint scatter(int n, double spacing, std::function<void(Canvas&, Pt, double, int)> one) {
    return [=](Canvas& c) {
        auto pts = heap(c.rng, n, 42, 34, spacing);
        for (size_t i = 0; i < pts.size(); ++i) one(c, pts[i], c.rng.uniform(-40, 40), int(i));
    };
}

void sauceDrop(Canvas& c, Color col) {
    Path drop = [](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 0, -50);
        cairo_curve_to(cr, 12, -24, 36, -6, 36, 16);
        // The arc starts at (36, 16), where the right-hand curve ends, and with y pointing down it
        // sweeps through the bottom to (-36, 16), where the left-hand curve begins. Changing the
        // radius or centre alone would break the smooth join.
        cairo_arc(cr, 0, 16, 36, 0, kPi);
        cairo_curve_to(cr, -36, -6, -12, -24, 0, -50);
        cairo_close_path(cr);
    };
    Look l = flat(col, Gleam::Oval);
    l.shade = 6;
    l.shadeAmount = 0.2;
    l.gleamAlpha = 0.55;
    draw(c, drop, l);
    draw(c, circle(44, 40, 9), flat(col, Gleam::None, c.ow * 0.8));
    draw(c, circle(-42, 44, 6), flat(col, Gleam::None, c.ow * 0.8));
}

void sauceSplat(Canvas& c, Color col) {
    Path splat = bumpyCircle(0, 0, 38, 7, 9, 0);
    draw(c, splat, flat(col, Gleam::Oval));
    for (int i = 0; i < 3; ++i) {
        // Three droplets sit at 30, 150 and 270 degrees on a circle of radius 58, evenly spaced
        // around the splat.
        Pt p = polar({0, 0}, 58, 30 + i * 120);
        draw(c, circle(p.x, p.y, 7), flat(col, Gleam::None, c.ow * 0.8));
    }
}

void marshmallow(Canvas& c, Pt p, double s, Color col, double ang) {
    // s is the width and the height is 0.8 of it, so a size of 90 gives a body of 90 by 72.
    Path body = rotated(roundRect(p.x - s * 0.5, p.y - s * 0.4, s, s * 0.8, s * 0.22), p.x, p.y, ang);
    draw(c, body, flat(col, Gleam::Oval));
    clipped(c, body, [&] {
        // The ellipse is centred at 0.42 s above the middle, slightly beyond the top edge at 0.4
        // s. The clip removes what sticks out, leaving a light band along the top.
        fill(c, rotated(ellipse(p.x, p.y - s * 0.42, s * 0.55, s * 0.2), p.x, p.y, ang), lighter(col, 0.5));
    });
    // Stroked again at the end because the highlight reaches right up to the body's edge and would
    // cover the inner part of the outline.
    stroke(c, body, ink::plum, c.ow);
}

void blackberry(Canvas& c, Pt p, double s) {
    std::vector<Path> beads;
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4 - (row == 3); ++k)
            beads.push_back(circle(p.x + (k - (3 - (row == 3)) / 2.0) * s * 0.24, p.y - s * 0.3 + row * s * 0.2, s * 0.14));
    drawUnion(c, beads, flat(hex("#3B2350"), Gleam::None));
    // The union is drawn without a gleam, and each bead then gets its own so that the beads still
    // read as separate.
    for (auto& b : beads) gleam(c, b, Gleam::Oval, 0.5);
}

void cookieBit(Canvas& c, Pt p, double s, Color dough, Color chips, double ang) {
    std::vector<Pt> pts;
    // Corners lie 60 degrees apart with a random radius of 0.38 to 0.52 of s, giving an uneven
    // hexagon. The angles always increase, so the outline cannot cross itself.
    for (int i = 0; i < 6; ++i) pts.push_back(polar(p, s * c.rng.uniform(0.38, 0.52), ang + i * 60));
    Path bit = polygon(pts);
    draw(c, bit, flat(dough, Gleam::None));
    clipped(c, bit, [&] {
        // Chips can land up to 0.25 s from the centre on each axis, which near a corner of that
        // square may pass the edge of the crumb, hence the clip.
        for (int i = 0; i < 3; ++i) fill(c, circle(p.x + c.rng.uniform(-s * 0.25, s * 0.25), p.y + c.rng.uniform(-s * 0.25, s * 0.25), s * 0.08), chips);
    });
    stroke(c, bit, ink::plum, c.ow);
}

void mintLeaf(Canvas& c, Pt p, double s, double ang) {
    Path leaf = rotated(
        [=](cairo_t* cr) {
            cairo_new_sub_path(cr);
            // The leaf is s long with its ends at p.x - s / 2 and p.x + s / 2, so at angle 0 it
            // lies horizontally with the tip on the right.
            cairo_move_to(cr, p.x - s * 0.5, p.y);
            cairo_curve_to(cr, p.x - s * 0.2, p.y - s * 0.42, p.x + s * 0.3, p.y - s * 0.36, p.x + s * 0.5, p.y);
            cairo_curve_to(cr, p.x + s * 0.3, p.y + s * 0.36, p.x - s * 0.2, p.y + s * 0.42, p.x - s * 0.5, p.y);
            cairo_close_path(cr);
        },
        p.x, p.y, ang);
    draw(c, leaf, flat(hex("#4CBF6B"), Gleam::Oval));
    stroke(c, rotated(curve({{p.x - s * 0.45, p.y}, {p.x + s * 0.4, p.y}}), p.x, p.y, ang), hex("#2E8C4A"), c.ow * 0.6);
    for (int i = 0; i < 3; ++i) {
        // Side veins branch off at -0.2 s, 0 and 0.2 s along the midrib. Each pair leans towards
        // the tip and is rotated about p like the leaf, so the veins stay on it.
        double x = p.x - s * 0.2 + i * s * 0.2;
        stroke(c, rotated(curve({{x, p.y}, {x + s * 0.1, p.y - s * 0.16}}), p.x, p.y, ang), hex("#2E8C4A"), c.ow * 0.5);
        stroke(c, rotated(curve({{x, p.y}, {x + s * 0.1, p.y + s * 0.16}}), p.x, p.y, ang), hex("#2E8C4A"), c.ow * 0.5);
    }
}

void jellyBean(Canvas& c, Pt p, Color col, double ang) {
    Path bean = rotated(
        [=](cairo_t* cr) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, p.x - 18, p.y);
            cairo_curve_to(cr, p.x - 18, p.y - 16, p.x + 18, p.y - 16, p.x + 18, p.y);
            // The two lower curves meet at p.y + 5 while their lobes reach nearly p.y + 10, and
            // this forms the dent on the underside of the bean.
            cairo_curve_to(cr, p.x + 18, p.y + 12, p.x + 6, p.y + 12, p.x, p.y + 5);
            cairo_curve_to(cr, p.x - 6, p.y + 12, p.x - 18, p.y + 12, p.x - 18, p.y);
            cairo_close_path(cr);
        },
        p.x, p.y, ang);
    draw(c, bean, flat(col, Gleam::Oval));
}

void gumdrop(Canvas& c, Color col) {
    Path drop = [](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -44, 34);
        cairo_curve_to(cr, -44, -30, -24, -44, 0, -44);
        cairo_curve_to(cr, 24, -44, 44, -30, 44, 34);
        cairo_curve_to(cr, 20, 42, -20, 42, -44, 34);
        cairo_close_path(cr);
    };
    draw(c, drop, flat(col, Gleam::Oval));
    // The sugar dots are scattered over a rectangle that is wider than the rounded top of the
    // drop, so the clip keeps them inside. The outline is stroked afterwards because dots at the
    // edge would cover it.
    clipped(c, drop, [&] {
        for (int i = 0; i < 22; ++i)
            fill(c, circle(c.rng.uniform(-40, 40), c.rng.uniform(-40, 34), 2.6), withAlpha(ink::white, 0.8));
    });
    stroke(c, drop, ink::plum, c.ow);
}

void candyCorn(Canvas& c, Pt p, double ang) {
    Path tri = rotated(
        [=](cairo_t* cr) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, p.x, p.y - 30);
            cairo_curve_to(cr, p.x + 8, p.y - 30, p.x + 26, p.y + 14, p.x + 24, p.y + 22);
            cairo_curve_to(cr, p.x + 12, p.y + 28, p.x - 12, p.y + 28, p.x - 24, p.y + 22);
            cairo_curve_to(cr, p.x - 26, p.y + 14, p.x - 8, p.y - 30, p.x, p.y - 30);
            cairo_close_path(cr);
        },
        p.x, p.y, ang);
    fill(c, tri, hex("#FFF8E8"));
    clipped(c, tri, [&] {
        // The bands are drawn in a frame moved and turned like the outline, so they stay square to
        // the candy at any angle. The clip already in force is not affected by this transform.
        cairo_save(c.cr);
        cairo_translate(c.cr, p.x, p.y);
        cairo_rotate(c.cr, rad(ang));
        // In the local frame orange covers y = 4 and below, and yellow covers -10 to 4, so they
        // meet without a gap. Above -10 the cream fill is left showing as the tip.
        fill(c, roundRect(-40, 4, 80, 40, 0), hex("#FF9F43"));
        fill(c, roundRect(-40, -10, 80, 14, 0), hex("#FFD93D"));
        cairo_restore(c.cr);
    });
    // Gleam and outline come last, since the bands would paint over them.
    gleam(c, tri, Gleam::Oval, 0.4);
    stroke(c, tri, ink::plum, c.ow);
}

void rockCandy(Canvas& c, Color col) {
    for (int i = 0; i < 9; ++i) {
        // Braced initialisers are evaluated left to right, so x takes the first random number and
        // y the second.
        Pt p = {c.rng.uniform(-36, 36), c.rng.uniform(-30, 30)};
        double s = c.rng.uniform(14, 22);
        Path crystal = rotated(polygon({{p.x, p.y - s}, {p.x + s * 0.8, p.y - s * 0.2}, {p.x + s * 0.5, p.y + s * 0.8},
                                        {p.x - s * 0.6, p.y + s * 0.7}, {p.x - s * 0.8, p.y - s * 0.3}}),
                               p.x, p.y, c.rng.uniform(0, 90));
        // Even crystals use the lighter tint and odd ones the full colour, so of nine crystals
        // five are light and four are full.
        Look l = flat(i % 2 ? col : lighter(col, 0.4), Gleam::Oval);
        l.gleamAlpha = 0.6;
        draw(c, crystal, l);
    }
}

void meringue(Canvas& c, Pt p, Color col) {
    Path kiss = [=](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, p.x - 22, p.y + 14);
        cairo_curve_to(cr, p.x - 24, p.y - 4, p.x - 6, p.y - 10, p.x, p.y - 28);
        cairo_curve_to(cr, p.x + 6, p.y - 10, p.x + 24, p.y - 4, p.x + 22, p.y + 14);
        cairo_curve_to(cr, p.x + 10, p.y + 20, p.x - 10, p.y + 20, p.x - 22, p.y + 14);
        cairo_close_path(cr);
    };
    draw(c, kiss, flat(col, Gleam::Oval));
    // The ridges narrow towards the top: streaks that start 10 units either side of the centre at
    // the base end only 4 units from it.
    for (double t : {-10.0, 0.0, 10.0})
        stroke(c, curve({{p.x + t, p.y + 12}, {p.x + t * 0.4, p.y - 8}}), withAlpha(darker(col, 0.2), 0.7), c.ow * 0.5);
}

// The position in this list is the topping's number, counted from 1 in the group comments.
// Inserting or removing an entry in the middle renumbers everything after it, so new toppings
// belong at the end.
std::vector<Paint> toppings() {
    const auto& cand = candyColors();
    const auto& past = pastelColors();
    const auto& bow = rainbowColors();
    std::vector<Paint> v;
    // sprinkles (1-6)
    v.push_back(sprinkles(bow, 20, 26));
    v.push_back(sprinkles({hex("#FF7EB6"), ink::white, hex("#FFB3C7")}, 20, 26));
    v.push_back(sprinkles({kChoc, kMilkChoc}, 20, 28));
    v.push_back(sprinkles({hex("#4D96FF"), hex("#6BCB77"), hex("#3FC1C9")}, 20, 26));
    v.push_back(sprinkles(past, 22, 24));
    v.push_back(sprinkles({hex("#FFD93D"), hex("#FFB000"), ink::white}, 18, 30));
    // nonpareils and pearls (7-11)
    v.push_back(balls(bow, 5.5, 44));
    v.push_back(balls({ink::white, hex("#FFF6E8")}, 5.5, 44));
    v.push_back(balls({hex("#FF7EB6"), hex("#FFB3C7"), ink::white}, 5.5, 44));
    v.push_back(balls({hex("#F4F4F8"), hex("#FFE6F0")}, 10, 16));
    v.push_back(balls({hex("#FFD23F"), hex("#E8C05A")}, 9, 18));
    // heart and star confetti (12-13)
    v.push_back(shapes(cand, 16, 22, [](Pt p, double s, double a) { return rotated(heart(p.x, p.y, s), p.x, p.y, a); }));
    v.push_back(shapes(cand, 14, 24, [](Pt p, double s, double a) { return star(p.x, p.y, s * 0.55, s * 0.25, 5, a); }));
    // cherries (14-15)
    v.push_back([](Canvas& c) { drawBit(c, Bit::Cherry, {0, 16}, 90, 0, c.ow); });
    v.push_back([](Canvas& c) {
        drawBit(c, Bit::Cherry, {-22, 20}, 70, 0, c.ow);
        cairo_save(c.cr);
        // The second cherry is a mirror image. Moving the origin first and drawing at {0, 0} makes
        // it flip about its own centre line; drawing at {22, 26} under the flip alone would put it
        // on the left.
        cairo_translate(c.cr, 22, 26);
        cairo_scale(c.cr, -1, 1);
        drawBit(c, Bit::Cherry, {0, 0}, 70, 0, c.ow);
        cairo_restore(c.cr);
    });
    // candy buttons (16-20)
    v.push_back(bits(Bit::CandyButton, 14, 26, bow));
    v.push_back(bits(Bit::CandyButton, 14, 26, past));
    for (Color col : {hex("#F2545B"), hex("#4D96FF"), hex("#FFD93D")})
        v.push_back([col](Canvas& c) {
            draw(c, ellipse(0, 0, 48, 38), flat(col, Gleam::Oval));
            fill(c, ellipse(0, 0, 30, 22), lighter(col, 0.2));
        });
    // gummy bears (21-25)
    for (const char* col : {"#F2545B", "#FF9F43", "#FFD93D", "#6BCB77", "#9B6BE8"})
        v.push_back([col](Canvas& c) { gummyBear(c, hex(col)); });
    // gummy worms (26-27)
    v.push_back([](Canvas& c) { gummyWorm(c, hex("#FF9F43"), hex("#6BCB77")); });
    v.push_back([](Canvas& c) { gummyWorm(c, hex("#FF7EB6"), hex("#4D96FF")); });
    // candy hearts (28-30)
    for (const char* col : {"#FF7EB6", "#F2545B", "#D7C2FF"})
        v.push_back([col](Canvas& c) {
            // col is a captured pointer to a string literal, which lives as long as the program,
            // so it can still be read when the closure runs.
            draw(c, heart(0, 6, 100), flat(hex(col), Gleam::Oval));
            stroke(c, heart(0, 6, 70), withAlpha(ink::white, 0.6), c.ow * 0.7);
        });
    // candy stars (31-33)
    for (const char* col : {"#FFD93D", "#4D96FF", "#6BCB77"})
        v.push_back([col](Canvas& c) { draw(c, star(0, 4, 52, 24, 5), flat(hex(col), Gleam::Oval)); });
    // chocolate chips (34-36)
    v.push_back(bits(Bit::Chip, 12, 26));
    v.push_back(shapes({kWhiteChoc}, 12, 28, [](Pt p, double s, double a) {
        return rotated(polygon({{p.x, p.y - s * 0.5}, {p.x + s * 0.45, p.y + s * 0.3}, {p.x - s * 0.45, p.y + s * 0.3}}), p.x, p.y, a);
    }));
    v.push_back(shapes({kMilkChoc, kChoc}, 10, 30, [](Pt p, double s, double a) {
        return rotated(roundRect(p.x - s * 0.4, p.y - s * 0.3, s * 0.8, s * 0.6, s * 0.12), p.x, p.y, a);
    }));
    // chocolate curls (37-38)
    v.push_back([](Canvas& c) { chocCurl(c, hex("#4A2A18")); });
    v.push_back([](Canvas& c) { chocCurl(c, kWhiteChoc); });
    // nuts (39-42)
    v.push_back(scatter(6, 26, [](Canvas& c, Pt p, double a, int) { almond(c, p, a); }));
    v.push_back(scatter(6, 30, [](Canvas& c, Pt p, double, int) { hazelnut(c, p); }));
    v.push_back(scatter(6, 28, [](Canvas& c, Pt p, double a, int) { peanut(c, p, a); }));
    v.push_back(scatter(6, 28, [](Canvas& c, Pt p, double a, int i) {
        // Odd points get a walnut and even ones a pistachio, so a full heap of six has three of
        // each.
        if (i % 2) walnut(c, p);
        else pistachio(c, p, a);
    }));
    // coconut (43-44)
    v.push_back(shapes({ink::white, hex("#FFF8EE")}, 18, 20, [](Pt p, double s, double a) {
        // Tripling the angle widens the range from 30 to 90 degrees either way, which covers every
        // direction a symmetric flake can point.
        return rotated(roundRect(p.x - s * 0.5, p.y - s * 0.12, s, s * 0.24, s * 0.12), p.x, p.y, a * 3);
    }));
    v.push_back(shapes({hex("#E8B25E"), hex("#FFF3DC"), hex("#C98A3C")}, 18, 20, [](Pt p, double s, double a) {
        return rotated(roundRect(p.x - s * 0.5, p.y - s * 0.12, s, s * 0.24, s * 0.12), p.x, p.y, a * 3);
    }));
    // marshmallows (45-48)
    v.push_back([](Canvas& c) { marshmallow(c, {0, 0}, 90, hex("#FFFDF5"), -8); });
    v.push_back([](Canvas& c) { marshmallow(c, {0, 0}, 90, hex("#FFC3E1"), 10); });
    v.push_back(scatter(8, 26, [](Canvas& c, Pt p, double a, int) { marshmallow(c, p, 30, hex("#FFFDF5"), a); }));
    // The palette is captured by reference, so it must outlive the paint. The jelly bean entries
    // below rely on the same rule.
    v.push_back(scatter(8, 26, [&past](Canvas& c, Pt p, double a, int i) { marshmallow(c, p, 30, past[size_t(i) % past.size()], a); }));
    // sauces (49-52)
    v.push_back([](Canvas& c) { sauceDrop(c, hex("#5A3420")); });
    v.push_back([](Canvas& c) { sauceDrop(c, hex("#D98E3A")); });
    v.push_back([](Canvas& c) { sauceSplat(c, hex("#E23C52")); });
    v.push_back([](Canvas& c) { sauceSplat(c, hex("#6B5BD6")); });
    // berries (53-57)
    v.push_back(bits(Bit::Blueberry, 7, 32));
    v.push_back([](Canvas& c) { drawBit(c, Bit::Raspberry, {0, 0}, 90, 0, c.ow); });
    v.push_back([](Canvas& c) { blackberry(c, {0, 0}, 96); });
    v.push_back([](Canvas& c) { drawStrawberry(c, {0, 0}, 96, 10, c.ow, BerryStyle::Half); });
    v.push_back(bits(Bit::StrawberryBit, 8, 30));
    // cookie pieces (58-60)
    v.push_back(scatter(5, 34, [](Canvas& c, Pt p, double a, int) { cookieBit(c, p, 40, hex("#E3B876"), hex("#4A2C1E"), a); }));
    v.push_back(scatter(5, 34, [](Canvas& c, Pt p, double a, int) { cookieBit(c, p, 40, hex("#3B2A2A"), hex("#FFFFFF"), a); }));
    v.push_back([](Canvas& c) { cookieBit(c, {0, 0}, 100, hex("#D9A066"), hex("#4A2C1E"), 12); });
    // mint leaves (61-62)
    v.push_back([](Canvas& c) { mintLeaf(c, {0, 0}, 100, -20); });
    v.push_back([](Canvas& c) {
        // The two leaves fan out as a pair: -150 degrees points the first tip up and to the left,
        // and -30 points the second up and to the right. The second is painted over the first
        // where they meet.
        mintLeaf(c, {-18, 4}, 70, -150);
        mintLeaf(c, {18, 0}, 70, -30);
    });
    // banana coins (63)
    v.push_back(bits(Bit::BananaSlice, 6, 34));
    // jelly beans (64-65)
    v.push_back(scatter(8, 28, [&cand](Canvas& c, Pt p, double a, int i) { jellyBean(c, p, cand[size_t(i) % cand.size()], a * 2); }));
    v.push_back(scatter(8, 28, [&past](Canvas& c, Pt p, double a, int i) { jellyBean(c, p, past[size_t(i) % past.size()], a * 2); }));
    // gumdrops (66-68)
    for (const char* col : {"#F2545B", "#6BCB77", "#9B6BE8"}) v.push_back([col](Canvas& c) { gumdrop(c, hex(col)); });
    // candy corn (69)
    v.push_back(scatter(4, 40, [](Canvas& c, Pt p, double a, int) { candyCorn(c, p, a); }));
    // toffee and fudge (70-71)
    v.push_back(shapes({hex("#D98E3A"), hex("#B26A2A")}, 10, 28, [](Pt p, double s, double a) {
        return rotated(polygon({{p.x - s * 0.4, p.y - s * 0.3}, {p.x + s * 0.45, p.y - s * 0.35}, {p.x + s * 0.3, p.y + s * 0.35},
                                {p.x - s * 0.45, p.y + s * 0.3}}),
                       p.x, p.y, a);
    }));
    v.push_back(shapes({hex("#7B4A2E"), hex("#F3D9B8")}, 6, 40, [](Pt p, double s, double a) {
        return rotated(roundRect(p.x - s * 0.4, p.y - s * 0.4, s * 0.8, s * 0.8, s * 0.16), p.x, p.y, a);
    }));
    // gold and silver pearls (72), candy-cane bits (73), rock candy (74), meringues (75-76)
    v.push_back(balls({hex("#FFD23F"), hex("#DCE5EE")}, 8, 22));
    v.push_back(shapes({hex("#F2545B"), ink::white, hex("#6BCB77")}, 12, 26, [](Pt p, double s, double a) {
        // The corners are uneven on purpose of shape: the right one sits 0.45 s out and slightly
        // low, so the shards look broken, and tripling the angle turns them up to 90 degrees
        // either way.
        return rotated(polygon({{p.x - s * 0.4, p.y}, {p.x, p.y - s * 0.4}, {p.x + s * 0.45, p.y + s * 0.1}, {p.x + s * 0.05, p.y + s * 0.4}}),
                       p.x, p.y, a * 3);
    }));
    v.push_back([](Canvas& c) { rockCandy(c, hex("#AEDBFF")); });
    v.push_back(scatter(4, 44, [](Canvas& c, Pt p, double, int i) { meringue(c, p, i % 2 ? hex("#FFFFFF") : hex("#FFC3E1")); }));
    v.push_back(scatter(4, 44, [](Canvas& c, Pt p, double, int i) { meringue(c, p, i % 2 ? hex("#D7C2FF") : hex("#B8F0C2")); }));
    return v;
}

}  // namespace

// Only builds the closures and passes them on in list order, together with the path stem and the
// requested pixel size.
void addToppings(Catalog& cat, int pixels) {
    addNumbered(cat, "assets/images/decorate/toppings/topping", toppings(), 100, pixels, 3.5);
}

}  // namespace deco

}  // namespace art
