// The extras drawer: fruit, cookies, donuts, macarons, lollipops, candy
// canes, cupcakes, pretzels, cocktail umbrellas, paper flags, tiny toys and
// other treats.
#include "decorate_items.h"

#include <cmath>
#include <string>

namespace art {

namespace deco {

namespace {

// Base of the chip, heart and star cookies; the other cookies pass their own colours.
const Color kDough = hex("#E3B876");
// Stick of the lollipops, cake pops, cotton candy and marshmallow swirl. The umbrellas, flags,
// pinwheels and popsicles use a darker one.
const Color kStick = hex("#FFF6E8");

// A flat look with a soft shade added. The depth can be lowered for thin shapes, as the pancakes
// do; the strength is fixed at 0.16, and a caller wanting another field changed edits the returned
// copy, as the jellies do.
Look shaded(Color col, Gleam g = Gleam::Oval, double depth = 6) {
    Look l = flat(col, g);
    l.shade = depth;
    l.shadeAmount = 0.16;
    return l;
}

// A round slice of citrus: rind, pith and segments.
void citrusSlice(Canvas& c, Color rind, Color flesh, bool half) {
    // The explicit Path gives both branches of the conditional one type. The half slice is the
    // upper half of a circle centred at (0, 20), closed by a straight cut along y = 20.
    Path whole = half ? Path([](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 20, 56, kPi, 2 * kPi);
        cairo_close_path(cr);
    })
                      : circle(0, 0, 50);
    // Centre and radius repeat those of the outline above. They must change together, or the pith
    // and segments no longer sit concentric with the rind.
    Pt o = half ? Pt{0, 20} : Pt{0, 0};
    double r = half ? 56 : 50;
    fill(c, whole, rind);
    clipped(c, whole, [&] {
        // A full circle even for the half slice; the clip removes what would fall below the cut.
        // At radius 56 the pith ends at 48.16, leaving almost 8 units of rind.
        fill(c, circle(o.x, o.y, r * 0.86), hex("#FFFBEA"));
        const int n = half ? 5 : 9;
        for (int i = 0; i < n; ++i) {
            // Five steps of 36 degrees fill the half circle from 180 on, and nine steps of 40 fill
            // the whole one. Each segment starts 4 degrees late and ends 4 early, so 8 degrees of
            // pith show between neighbours: in the half slice the first runs from 184 to 212 and
            // the next starts at 220.
            double a0 = half ? 180 + i * 36.0 : i * 40.0;
            Path seg = [=](cairo_t* cr) {
                cairo_new_sub_path(cr);
                // The tip starts a tenth of the radius away from the centre, so the segments leave
                // a small pale hub instead of meeting in a point.
                Pt p0 = polar(o, r * 0.1, a0 + 18);
                cairo_move_to(cr, p0.x, p0.y);
                cairo_arc(cr, o.x, o.y, r * 0.76, rad(a0 + 4), rad(a0 + (half ? 32 : 36)));
                cairo_close_path(cr);
            };
            fill(c, seg, flesh);
        }
    });
    gleam(c, whole, Gleam::Oval, 0.4);
    // The outline comes last here and in the other layered items: a fill clipped to the same shape
    // would otherwise cover the inner half of the line.
    stroke(c, whole, ink::plum, c.ow);
}

// Discs are stacked from large to small, so each leaves a ring of the one below: 5 units of skin,
// then flesh from radius 45 in to 18, then the core.
void kiwi(Canvas& c) {
    Path s = circle(0, 0, 50);
    fill(c, s, hex("#8A6A3A"));
    fill(c, circle(0, 0, 45), hex("#7FCB4A"));
    fill(c, circle(0, 0, 18), hex("#F3F7D0"));
    for (int i = 0; i < 12; ++i) {
        Pt p = polar({0, 0}, 26, i * 30);
        // Turning each seed by its own angle points its long axis outwards. Centred at 26 and 4
        // long each way, it covers radius 22 to 30 and stays clear of the core.
        fill(c, rotated(ellipse(p.x, p.y, 4, 2.2), p.x, p.y, i * 30), hex("#2B2B1E"));
    }
    gleam(c, s, Gleam::Oval, 0.35);
    stroke(c, s, ink::plum, c.ow);
}

void pineappleWedge(Canvas& c) {
    Path wedge = polygon({{-46, 36}, {46, 36}, {0, -40}});
    // The rind goes first because the wedge overlaps it: the rind spans y 28 to 46 and the wedge
    // ends at 36, so about 10 units stay visible below.
    draw(c, roundRect(-50, 28, 100, 18, 6), flat(hex("#C98A3C"), Gleam::None));
    draw(c, wedge, flat(hex("#FFD93D"), Gleam::Oval));
    for (int i = 0; i < 3; ++i) stroke(c, curve({{-30.0 + i * 30, 30}, {0, -30}}), withAlpha(hex("#E8A317"), 0.8), c.ow * 0.6);
    std::vector<Path> leaves;
    // The three leaves turn about points at y = -40, near their lower ends, so they fan out at the
    // top while their bases stay together over the wedge's tip.
    for (int i = -1; i <= 1; ++i) leaves.push_back(rotated(ellipse(i * 8.0, -52, 7, 18), i * 8.0, -40, i * 25.0));
    drawUnion(c, leaves, flat(hex("#5EBB46"), Gleam::None));
}

void pineappleRing(Canvas& c) {
    Path ring = join({circle(0, 0, 50), circle(0, 0, 16)});
    // With two circles in one path, even-odd leaves the inner one empty whatever direction they
    // run in. Cairo uses the same rule for clips, so it must stay set while the ring is clipped as
    // well as filled.
    cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_EVEN_ODD);
    fill(c, ring, hex("#FFD93D"));
    clipped(c, ring, [&] {
        for (int i = 0; i < 12; ++i) stroke(c, curve({polar({0, 0}, 18, i * 30), polar({0, 0}, 44, i * 30)}), hex("#F2B92B"), c.ow * 0.6);
        // Six wide around radius 47, this rind covers 44 to 50 exactly, and the fibres above stop
        // at 44 where it begins.
        stroke(c, circle(0, 0, 47), hex("#C98A3C"), 6);
    });
    stroke(c, circle(0, 0, 50), ink::plum, c.ow);
    stroke(c, circle(0, 0, 16), ink::plum, c.ow);
    // The fill rule belongs to the context, not to the path. Left at even-odd, it would punch
    // holes where later shapes overlap themselves.
    cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_WINDING);
}

void watermelon(Canvas& c, double tilt) {
    cairo_save(c.cr);
    // Turning the context rather than the path carries the clip, the seeds and the gleam along
    // with the wedge. The matching restore gives the caller its own axes back.
    cairo_rotate(c.cr, rad(tilt));
    Path wedge = [](cairo_t* cr) {
        cairo_new_sub_path(cr);
        // With y pointing down, 30 to 150 degrees is the lower part of the circle. Closing it
        // draws a straight top edge at -30 + 70 * sin(30) = 5, and the rounded rind reaches down
        // to y = 40.
        cairo_arc(cr, 0, -30, 70, rad(30), rad(150));
        cairo_close_path(cr);
    };
    fill(c, wedge, hex("#4CAF50"));
    clipped(c, wedge, [&] {
        // The pale band and the flesh share the wedge's centre, with radii 64 and 58 inside 70, so
        // the green and pale bands are each 6 units thick along the curve and vanish at the
        // straight edge.
        fill(c, circle(0, -30, 64), hex("#E8F8D0"));
        fill(c, circle(0, -30, 58), hex("#F2545B"));
        for (int i = 0; i < 5; ++i) {
            Pt p = polar({0, -30}, 36 + (i % 2) * 10, 50 + i * 20);
            fill(c, rotated(ellipse(p.x, p.y, 3, 5), p.x, p.y, 50 + i * 20 - 90), ink::plum);
        }
    });
    gleam(c, wedge, Gleam::Oval, 0.3);
    stroke(c, wedge, ink::plum, c.ow);
    cairo_restore(c.cr);
}

void grapes(Canvas& c, Color col) {
    std::vector<Path> g;
    // Grapes per row, from the top. Each row is centred by subtracting half its span: four grapes
    // sit at x = -33, -11, 11 and 33.
    const int rows[] = {4, 3, 3, 2, 1};
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < rows[r]; ++k) g.push_back(circle((k - (rows[r] - 1) / 2.0) * 22, -24 + r * 19.0, 13));
    // Drawn in list order, so lower rows lie in front. The spacing of 22 across and 19 down is
    // less than a grape's 26-unit width, which makes the bunch overlap without gaps.
    for (auto& p : g) draw(c, p, flat(col, Gleam::Oval));
    tube(c, curve({{0, -38}, {2, -52}, {10, -60}}), hex("#7A5230"), 5);
    draw(c, rotated(ellipse(18, -50, 14, 8), 18, -50, -20), flat(hex("#5EBB46"), Gleam::None));
}

void appleSlice(Canvas& c, Color skin) {
    Path s = [](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -50, 10);
        cairo_curve_to(cr, -46, -30, 46, -30, 50, 10);
        cairo_curve_to(cr, 30, 14, -30, 14, -50, 10);
        cairo_close_path(cr);
    };
    fill(c, s, skin);
    // The whole slice is first filled with skin, and this ellipse covers all but a rim. Its top is
    // at y = -16 while the slice's crest is at -20, so 4 units of skin remain in the middle and
    // more towards the ends.
    clipped(c, s, [&] { fill(c, ellipse(0, 14, 48, 30), hex("#FFF6D8")); });
    fill(c, ellipse(-6, -2, 3, 5), hex("#4A2C1E"));
    fill(c, ellipse(6, -2, 3, 5), hex("#4A2C1E"));
    stroke(c, s, ink::plum, c.ow);
}

void bananaHalf(Canvas& c) {
    Path b = [](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -50, -10);
        cairo_curve_to(cr, -30, 30, 30, 30, 52, -16);
        cairo_curve_to(cr, 40, 4, -30, 10, -46, -20);
        cairo_close_path(cr);
    };
    draw(c, b, shaded(hex("#FFE066")));
    // Drawn after the fruit so that it caps the upper left end of the crescent, at (-46, -20).
    draw(c, roundRect(-56, -26, 12, 10, 3), flat(hex("#7A5230"), Gleam::None));
}

void cherryPair(Canvas& c) {
    // Both stems end at (6, -50), which joins the pair. They are drawn before the cherries, whose
    // discs then hide the lower ends.
    tube(c, curve({{-20, 14}, {-10, -24}, {6, -50}}), hex("#5E8C31"), 5);
    tube(c, curve({{22, 18}, {16, -20}, {6, -50}}), hex("#5E8C31"), 5);
    draw(c, circle(-22, 24, 22), shaded(hex("#D7263D")));
    draw(c, circle(24, 28, 22), shaded(hex("#D7263D")));
    draw(c, rotated(ellipse(20, -50, 16, 7), 20, -50, -20), flat(hex("#5EBB46"), Gleam::None));
}

// ---------------------------------------------------------------- bakery

void cookie(Canvas& c, int kind) {
    // Kinds 0 to 4 have their own branch and any other value falls through to the jam cookie; the
    // list below passes 0 to 5.
    if (kind == 0) {  // chocolate chip
        Path ck = bumpyCircle(0, 0, 44, 2.5, 11, 0);
        draw(c, ck, shaded(kDough, Gleam::None));
        // The radius cycles through 10, 22 and 34 while the angle advances by 52 degrees, which
        // scatters the chips evenly without using random numbers.
        for (int i = 0; i < 7; ++i) drawBit(c, Bit::Chip, polar({0, 0}, (i % 3) * 12 + 10, i * 52.0), 14, 0, c.ow * 0.6);
    } else if (kind == 1) {  // sandwich
        // Stacked from the bottom up, each layer overlapping the last. The cream spans y -14 to 4,
        // but the upper biscuit reaches down to -10, so 14 units of cream stay in view.
        draw(c, roundRect(-50, -6, 100, 24, 12), flat(hex("#3B2A2A"), Gleam::None));
        draw(c, roundRect(-46, -14, 92, 18, 8), flat(hex("#FFFDF5"), Gleam::None));
        draw(c, roundRect(-50, -34, 100, 24, 12), flat(hex("#3B2A2A"), Gleam::Bar));
        for (int i = 0; i < 5; ++i) fill(c, circle(-32 + i * 16.0, -22, 3), hex("#5A4444"));
    } else if (kind == 2) {  // iced heart
        draw(c, heart(0, 4, 110), flat(kDough, Gleam::None));
        // The icing repeats the biscuit's centre at a smaller size, so an even border of dough
        // remains; its thinner outline keeps it secondary to the cookie's edge. The star works the
        // same way.
        draw(c, heart(0, 4, 86), flat(hex("#FF9EC4"), Gleam::Oval, c.ow * 0.7));
        for (int i = 0; i < 6; ++i) drawBit(c, Bit::Sprinkle, {-20 + i * 8.0, -4 + (i % 2) * 10.0}, 8, i * 30.0, c.ow * 0.4, i);
    } else if (kind == 3) {  // iced star
        draw(c, star(0, 0, 52, 26, 5), flat(kDough, Gleam::None));
        draw(c, star(0, 0, 40, 20, 5), flat(hex("#AEDBFF"), Gleam::Oval, c.ow * 0.7));
    } else if (kind == 4) {  // gingerbread friend
        // Arms and legs are mirrored pairs: each right part has the left one's size, with its x
        // position and its turn negated. Change both sides together to keep the figure
        // symmetrical.
        std::vector<Path> parts = {circle(0, -32, 18), roundRect(-18, -18, 36, 40, 12),
                                   rotated(roundRect(-44, -16, 36, 14, 7), -26, -9, 20),
                                   rotated(roundRect(8, -16, 36, 14, 7), 26, -9, -20),
                                   rotated(roundRect(-24, 14, 16, 40, 8), -16, 20, 15),
                                   rotated(roundRect(8, 14, 16, 40, 8), 16, 20, -15)};
        drawUnion(c, parts, flat(hex("#C98B4E"), Gleam::None));
        fill(c, circle(-6, -34, 2.8), ink::plum);
        fill(c, circle(6, -34, 2.8), ink::plum);
        stroke(c, curve({{-6, -26}, {0, -23}, {6, -26}}), ink::white, 2.5);
        for (int i = 0; i < 3; ++i) draw(c, circle(0, -6 + i * 11.0, 3.5), flat(hex("#F2545B"), Gleam::None, c.ow * 0.5));
    } else {  // jam thumbprint
        draw(c, bumpyCircle(0, 0, 42, 3, 9, 0), shaded(hex("#F0CF94"), Gleam::None));
        draw(c, circle(0, -2, 18), flat(hex("#D7263D"), Gleam::Oval, c.ow * 0.8));
    }
}

void donut(Canvas& c, Color glaze, bool sprinkles, Color drizzle) {
    Path ring = join({circle(0, 0, 50), circle(0, 0, 15)});
    // Needed for both the dough ring and the icing ring, and for the clip made from the icing, so
    // that sprinkles and drizzle stay out of the hole.
    cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_EVEN_ODD);
    fill(c, ring, hex("#E3A85E"));
    // The icing's hole has radius 19 against the dough's 15, and its wavy edge stays near 40
    // inside 50, so dough shows on both sides of the glaze.
    Path icing = join({bumpyCircle(0, -2, 40, 4, 10, 0), circle(0, -1, 19)});
    fill(c, icing, glaze);
    clipped(c, icing, [&] {
        if (sprinkles)
            for (int i = 0; i < 18; ++i) {
                // Angles are fixed 20 degrees apart and only the distance is random, which keeps
                // the sprinkles from clumping. The generator restarts from the picture's seed, so
                // measuring and painting place them alike.
                Pt p = polar({0, -2}, c.rng.uniform(24, 38), i * 20.0);
                drawBit(c, Bit::Sprinkle, p, 10, c.rng.uniform(0, 180), c.ow * 0.4, i);
            }
        // A drizzle colour with zero alpha means no drizzle.
        if (drizzle.a > 0)
            for (int i = 0; i < 4; ++i)
                stroke(c, curve({{-50, -30 + i * 18.0}, {-10, -40 + i * 18.0}, {50, -20 + i * 18.0}}), drizzle, 4.5);
    });
    gleam(c, icing, Gleam::Oval, 0.4);
    stroke(c, icing, ink::plum, c.ow * 0.7);
    stroke(c, circle(0, 0, 50), ink::plum, c.ow);
    stroke(c, circle(0, 0, 15), ink::plum, c.ow);
    cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_WINDING);
}

void macaron(Canvas& c, Color col) {
    // The two shells leave a gap from y -4 to 6. The filling is drawn between them in order, over
    // the lower shell and under the upper one, so it shows from -4 to 8.
    Path top = roundRect(-48, -34, 96, 30, 15), bottom = roundRect(-48, 6, 96, 30, 15);
    draw(c, bottom, shaded(col, Gleam::None));
    draw(c, roundRect(-44, -8, 88, 16, 8), flat(hex("#FFFDF5"), Gleam::None));
    draw(c, top, shaded(col));
    // The dots alternate between y 4 and 2, which puts them on the exposed filling along the lower
    // shell.
    for (int i = 0; i < 9; ++i) fill(c, circle(-40 + i * 10.0, 4 - (i % 2) * 2.0, 2.2), darker(col, 0.15));
}

void lollipop(Canvas& c, Color a, Color b, int kind) {
    // The stick starts at y 20, inside the candy, and is drawn first so that the candy hides its
    // upper end.
    tube(c, curve({{0, 20}, {0, 100}}), kStick, 8);
    if (kind == 0) {  // swirl
        Path disc = circle(0, -8, 44);
        fill(c, disc, a);
        clipped(c, disc, [&] {
            std::vector<Pt> pts;
            for (int i = 0; i <= 40; ++i) pts.push_back(polar({0, -8}, 2 + 42 * i / 40.0, i * 30.0));
            stroke(c, curve(pts), b, 6.5);
        });
        gleam(c, disc, Gleam::Oval, 0.45);
        stroke(c, disc, ink::plum, c.ow);
    } else if (kind == 1) {  // plain round
        draw(c, circle(0, -8, 40), flat(a, Gleam::Oval));
        stroke(c, circle(0, -8, 28), withAlpha(ink::white, 0.5), 4);
    } else {  // heart
        draw(c, heart(0, -4, 100), flat(a, Gleam::Oval));
    }
    // The collar overlaps the round candies' lower edge and hides where the stick enters. For
    // kinds 1 and 2 it is the only place where the second colour appears.
    draw(c, roundRect(-10, 34, 20, 10, 4), flat(b, Gleam::None, c.ow * 0.7));
}

void candyCane(Canvas& c, Color stripe) {
    Path p = curve({{14, 60}, {14, -20}, {12, -42}, {-4, -54}, {-20, -46}, {-26, -30}}, 0.9);
    // Laid under the 20-unit white stroke, so exactly one outline width of plum remains on each
    // side.
    stroke(c, p, ink::plum, 20 + 2 * c.ow);
    cairo_save(c.cr);
    cairo_new_path(c.cr);
    // The clip limits the group below to the cane's box. The margin of 10 is half the cane's
    // width; a wider cane needs a wider margin, or its sides are cut off.
    const Box b = extentsOf(c.cr, p);
    cairo_rectangle(c.cr, b.x - 10, b.y - 10, b.w + 20, b.h + 20);
    cairo_clip(c.cr);
    cairo_push_group(c.cr);
    stroke(c, p, ink::white, 20);
    // ATOP paints only where the group already has ink, so the stripes take the shape of the white
    // cane. Without the group they would also cover the plum outline drawn beneath.
    cairo_set_operator(c.cr, CAIRO_OPERATOR_ATOP);
    // Stripes are 8 thick and repeat every 16, so both colours get equal width. The range runs
    // past the cane at both ends because each stripe climbs 50 units from left to right.
    for (int i = -8; i < 10; ++i)
        fill(c, polygon({{-60, i * 16.0}, {60, i * 16.0 - 50}, {60, i * 16.0 - 42}, {-60, i * 16.0 + 8}}), stripe);
    // Popping the group also brings back the operator in force before it, so the finished cane is
    // painted normally over the outline.
    cairo_pop_group_to_source(c.cr);
    cairo_paint(c.cr);
    cairo_restore(c.cr);
    stroke(c, curve({{9, 50}, {9, -18}}), withAlpha(ink::white, 0.5), 4);
}

void cupcake(Canvas& c, Color frosting, Color wrapper, bool cherry, bool sprinkles) {
    Path cup = polygon({{-40, 0}, {40, 0}, {30, 56}, {-30, 56}});
    draw(c, cup, flat(wrapper, Gleam::None));
    // The pleats divide the rim's 80 units and the base's 60 by six, giving steps of 13.3 and 10,
    // so they lean inwards along with the cup's sides. The first runs from x = -26.7 to -20.
    for (int i = 1; i < 6; ++i) stroke(c, curve({{-40 + i * 13.3, 2}, {-30 + i * 10.0, 54}}), darker(wrapper, 0.2), c.ow * 0.6);
    // The frosting's lower edge sags to about y = 10, below the cup's rim at 0. It must be drawn
    // after the cup to hide that straight rim and the tops of the pleats.
    Path top = [](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -48, 4);
        cairo_curve_to(cr, -56, -30, -20, -30, -20, -34);
        cairo_curve_to(cr, -24, -56, 20, -64, 16, -40);
        cairo_curve_to(cr, 44, -40, 56, -16, 48, 4);
        cairo_curve_to(cr, 20, 12, -20, 12, -48, 4);
        cairo_close_path(cr);
    };
    draw(c, top, shaded(frosting));
    if (sprinkles)
        clipped(c, top, [&] {
            for (int i = 0; i < 12; ++i)
                drawBit(c, Bit::Sprinkle, {c.rng.uniform(-40, 40), c.rng.uniform(-40, 0)}, 10, c.rng.uniform(0, 180), c.ow * 0.4, i);
        });
    // Drawn outside the sprinkles' clip, because the cherry stands above the frosting's outline.
    if (cherry) drawBit(c, Bit::Cherry, {4, -58}, 34, 0, c.ow);
}

void pretzel(Canvas& c, Color dip) {
    // the loop with its two arms crossed in a knot
    Path loop = [](cairo_t* cr) {
        // The loop is left open between its two lower ends, (-22, 36) and (22, 36). The arms start
        // from those same points, cross on the centre line and end near the top.
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -22, 36);
        cairo_curve_to(cr, -60, 20, -58, -44, -20, -40);
        cairo_curve_to(cr, -4, -38, 0, -26, 0, -20);
        cairo_curve_to(cr, 0, -26, 4, -38, 20, -40);
        cairo_curve_to(cr, 58, -44, 60, 20, 22, 36);
    };
    Path arms = join({curve({{-22, 36}, {-6, 8}, {10, -16}}), curve({{22, 36}, {6, 8}, {-10, -16}})});
    // Loop and arms are joined so that the whole plum line lies under the whole dough line.
    // Stroked one after the other, the second would draw its outline across the first at the knot.
    Path all = join({loop, arms});
    stroke(c, all, ink::plum, 14 + 2 * c.ow);
    stroke(c, all, hex("#B5652E"), 14);
    if (dip.a > 0) {
        cairo_save(c.cr);
        cairo_new_path(c.cr);
        // The dip covers what lies below y = 6 and gets a straight edge there. Its strokes are 2
        // wider than the dough's, so they fully cover the dough and its outline.
        cairo_rectangle(c.cr, -70, 6, 140, 60);
        cairo_clip(c.cr);
        stroke(c, all, ink::plum, 16 + 2 * c.ow);
        stroke(c, all, dip, 16);
        cairo_restore(c.cr);
    }
    stroke(c, loop, withAlpha(ink::white, 0.3), 3.5);
    // The grains are placed by hand, all above the dip's edge: the lowest ends at y 5.5. They are
    // also painted after the dip.
    for (Pt s : {Pt{-44, -20}, Pt{40, -24}, Pt{-24, -38}, Pt{26, -36}, Pt{-44, 4}})
        fill(c, roundRect(s.x - 3, s.y - 1.5, 6, 3, 1.5), ink::white);
}

void umbrella(Canvas& c, Color a, Color b) {
    tube(c, curve({{0, -30}, {6, 60}}), hex("#E8B25E"), 6);
    Path canopy = [](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -56, -10);
        cairo_curve_to(cr, -46, -64, 46, -64, 56, -10);
        // Four scallops, each 28 wide, run back from right to left: they start at x = 56, 28, 0
        // and -28, and the last ends at -56, where the canopy began.
        for (int i = 0; i < 4; ++i) {
            double x0 = 56 - i * 28.0;
            cairo_curve_to(cr, x0 - 8, -18, x0 - 20, -18, x0 - 28, -10);
        }
        cairo_close_path(cr);
    };
    fill(c, canopy, a);
    clipped(c, canopy, [&] {
        for (int i = 0; i < 2; ++i) {
            double x = -28 + i * 56.0;
            // Two panels fan out from the top to x -42 to -14 and 14 to 42, which leaves three
            // panels of the first colour. The clip trims them along the scallops.
            fill(c, polygon({{0, -52}, {x - 14, -4}, {x + 14, -4}}), b);
        }
    });
    gleam(c, canopy, Gleam::Oval, 0.35);
    stroke(c, canopy, ink::plum, c.ow);
    // Covers the point where the panels meet at the top of the canopy.
    draw(c, circle(0, -50, 5), flat(b, Gleam::None, c.ow * 0.6));
}

void paperFlag(Canvas& c, int pattern) {
    tube(c, curve({{-30, -50}, {-30, 60}}), hex("#E8B25E"), 6);
    Path f = roundRect(-30, -50, 84, 56, 6);
    // The pattern number indexes this array directly, before the switch, so it must be 0 to 4 even
    // though the switch has a default.
    const Color bgs[] = {hex("#FF7EB6"), hex("#4D96FF"), hex("#FFD93D"), hex("#6BCB77"), hex("#FFFFFF")};
    fill(c, f, bgs[pattern]);
    clipped(c, f, [&] {
        switch (pattern) {
            case 0:
                for (int i = 0; i < 4; ++i)
                    for (int k = 0; k < 3; ++k) fill(c, circle(-20 + i * 22.0 + (k % 2) * 11, -40 + k * 18.0, 5), ink::white);
                break;
            case 1:
                draw(c, star(12, -22, 18, 8, 5), flat(hex("#FFD93D"), Gleam::None, c.ow * 0.6));
                break;
            case 2:
                // The last stripe covers x 50 to 58 while the flag ends at 54; the clip cuts it in
                // half.
                for (int i = 0; i < 6; ++i) fill(c, roundRect(-30 + i * 16.0, -50, 8, 56, 0), hex("#FF9F43"));
                break;
            case 3:
                draw(c, heart(12, -20, 34), flat(hex("#F2545B"), Gleam::None, c.ow * 0.6));
                break;
            default: {
                const auto& bow = rainbowColors();
                // Bands are 9.4 apart but 9.6 high, and the small overlap prevents hairline gaps
                // between colours. Six bands take 6 * 9.4 = 56.4 units, just over the flag's
                // height of 56.
                for (size_t i = 0; i < bow.size(); ++i) fill(c, roundRect(-30, -50 + double(i) * 9.4, 84, 9.6, 0), bow[i]);
            }
        }
    });
    stroke(c, f, ink::plum, c.ow);
}

// The gap is measured from the middle to each eye, so the eyes stand twice that far apart. A gap
// of 0 puts both on one spot, which is how the duck gets its single eye in profile.
void eyes(Canvas& c, Pt o, double gap, double r) {
    fill(c, circle(o.x - gap, o.y, r), ink::plum);
    fill(c, circle(o.x + gap, o.y, r), ink::plum);
    fill(c, circle(o.x - gap - r * 0.3, o.y - r * 0.35, r * 0.35), ink::white);
    fill(c, circle(o.x + gap - r * 0.3, o.y - r * 0.35, r * 0.35), ink::white);
}

// The width is counted from the middle to one corner, and the mouth dips by 0.6 of it: a width of
// 10 gives a smile 20 across and 6 deep.
void smile(Canvas& c, Pt o, double w) {
    stroke(c, curve({{o.x - w, o.y}, {o.x, o.y + w * 0.6}, {o.x + w, o.y}}), ink::plum, c.ow * 0.8);
}

void toy(Canvas& c, int kind) {
    switch (kind) {
        case 0: {  // rubber duck
            // Body and head form one union, so no outline separates them at the neck.
            drawUnion(c, {ellipse(0, 18, 48, 30), circle(-12, -24, 26)}, shaded(hex("#FFD93D")));
            draw(c, ellipse(-42, -18, 16, 8), flat(hex("#FF9F43"), Gleam::None));
            eyes(c, {-10, -30}, 0, 4);
            draw(c, ellipse(16, 14, 20, 12), flat(hex("#FFE680"), Gleam::None, c.ow * 0.6));
            break;
        }
        case 1: {  // teddy bear
            std::vector<Path> parts = {circle(-24, -40, 12), circle(24, -40, 12), circle(0, -20, 28), ellipse(0, 28, 30, 32),
                                       circle(-30, 16, 12), circle(30, 16, 12), circle(-18, 54, 13), circle(18, 54, 13)};
            drawUnion(c, parts, shaded(hex("#C98B4E")));
            fill(c, ellipse(0, -12, 12, 9), hex("#F3D9B8"));
            fill(c, ellipse(0, -15, 4.5, 3.5), ink::plum);
            eyes(c, {0, -26}, 10, 3.5);
            fill(c, ellipse(0, 30, 16, 18), hex("#F3D9B8"));
            break;
        }
        case 2: {  // toy car
            draw(c, roundRect(-20, -36, 46, 30, 12), flat(hex("#AEDBFF"), Gleam::None));
            draw(c, roundRect(-50, -14, 100, 34, 14), shaded(hex("#F2545B"), Gleam::Bar));
            // The wheels come after the body so that they overlap its lower edge, which lies at y
            // = 20, close to their centres at 22.
            for (double x : {-28.0, 28.0}) {
                draw(c, circle(x, 22, 14), flat(hex("#3B2A3A"), Gleam::None));
                fill(c, circle(x, 22, 5), hex("#DCE5EE"));
            }
            fill(c, circle(44, -2, 4), hex("#FFE066"));
            break;
        }
        case 3: {  // beach ball
            Path ball = circle(0, 0, 48);
            fill(c, ball, ink::white);
            clipped(c, ball, [&] {
                const Color cols[] = {hex("#F2545B"), hex("#4D96FF"), hex("#FFD93D")};
                // Each coloured wedge spans 60 of every 120 degrees, so the white ball shows
                // through as the three wedges between. The triangles reach out to 80 so that even
                // the middle of their straight far edge, at about 69, lies beyond the ball's
                // radius of 48 and the clip gives them a round edge.
                for (int i = 0; i < 3; ++i)
                    fill(c, polygon({{0, 0}, polar({0, 0}, 80, i * 120.0 - 90), polar({0, 0}, 80, i * 120.0 - 30)}), cols[i]);
                fill(c, circle(0, 0, 9), ink::white);
            });
            gleam(c, ball, Gleam::Oval, 0.45);
            stroke(c, ball, ink::plum, c.ow);
            break;
        }
        case 4: {  // rocket
            Path body = [](cairo_t* cr) {
                cairo_new_sub_path(cr);
                cairo_move_to(cr, 0, -56);
                cairo_curve_to(cr, 26, -36, 24, 10, 18, 34);
                cairo_line_to(cr, -18, 34);
                cairo_curve_to(cr, -24, 10, -26, -36, 0, -56);
                cairo_close_path(cr);
            };
            // Fins and flame are drawn before the body, which then hides their inner edges and
            // makes them seem attached behind it.
            draw(c, polygon({{-18, 6}, {-38, 40}, {-16, 32}}), flat(hex("#F2545B"), Gleam::None));
            draw(c, polygon({{18, 6}, {38, 40}, {16, 32}}), flat(hex("#F2545B"), Gleam::None));
            draw(c, blob({{-10, 34}, {10, 34}, {0, 58}}), flat(hex("#FFB000"), Gleam::None));
            draw(c, body, shaded(hex("#F4F4F8")));
            draw(c, circle(0, -14, 11), flat(hex("#4D96FF"), Gleam::Oval));
            break;
        }
        default: {  // robot
            draw(c, roundRect(-30, 0, 60, 48, 10), shaded(hex("#9ED8FF"), Gleam::None));
            draw(c, roundRect(-36, -48, 72, 46, 14), shaded(hex("#BFE6FF")));
            tube(c, curve({{0, -48}, {0, -62}}), hex("#DCE5EE"), 5);
            draw(c, circle(0, -64, 6), flat(hex("#F2545B"), Gleam::None));
            eyes(c, {0, -28}, 14, 6);
            smile(c, {0, -14}, 10);
            draw(c, circle(0, 22, 8), flat(hex("#FFD93D"), Gleam::None));
            break;
        }
    }
}

void wrappedCandy(Canvas& c, Color col, Color stripe) {
    // Both wrapper ends reach in to x = 26 either side, while the candy is 32 wide each way. It is
    // drawn later and covers their points.
    Path left = polygon({{-26, 0}, {-56, -22}, {-50, 0}, {-56, 22}});
    Path right = polygon({{26, 0}, {56, -22}, {50, 0}, {56, 22}});
    draw(c, left, flat(col, Gleam::None));
    draw(c, right, flat(col, Gleam::None));
    Path body = ellipse(0, 0, 32, 24);
    fill(c, body, col);
    clipped(c, body, [&] {
        // Stripes are 8 wide, 14 apart and lean 10 to the right on the way down. They run from y
        // -30 to 30, past the candy's 24, so their ends are cut by the clip and never show.
        for (int i = -3; i <= 3; ++i) fill(c, polygon({{i * 14.0 - 4, -30}, {i * 14.0 + 4, -30}, {i * 14.0 + 14, 30}, {i * 14.0 + 6, 30}}), stripe);
    });
    gleam(c, body, Gleam::Oval, 0.45);
    stroke(c, body, ink::plum, c.ow);
}

void cakeSlice(Canvas& c, Color sponge, Color icing) {
    Path side = polygon({{-50, -6}, {40, -30}, {40, 30}, {-50, 40}});
    draw(c, polygon({{-50, -6}, {40, -30}, {54, -20}, {-36, 4}}), flat(icing, Gleam::None));
    fill(c, side, sponge);
    clipped(c, side, [&] {
        // The filling and the icing below run 10 units past the sponge on both sides, so the clip
        // ends them exactly on its edges.
        fill(c, polygon({{-60, 14}, {50, -8}, {50, 0}, {-60, 22}}), hex("#F2547A"));
        fill(c, polygon({{-60, -12}, {50, -36}, {50, -26}, {-60, -2}}), icing);
    });
    stroke(c, side, ink::plum, c.ow);
    drawBit(c, Bit::Cherry, {6, -32}, 26, 0, c.ow * 0.8);
}

void miniCone(Canvas& c, Color scoop, Color second) {
    Path cone = polygon({{-26, 0}, {26, 0}, {0, 64}});
    fill(c, cone, hex("#E8B25E"));
    clipped(c, cone, [&] {
        // Two sets of lines lean 60 units in opposite directions over the cone's height and cross
        // into a waffle pattern. Lines that miss the cone are dropped by the clip.
        for (int i = -4; i < 5; ++i) {
            stroke(c, curve({{i * 12.0 - 30, 0}, {i * 12.0 + 30, 64}}), hex("#C98A3C"), c.ow * 0.6);
            stroke(c, curve({{i * 12.0 + 30, 0}, {i * 12.0 - 30, 64}}), hex("#C98A3C"), c.ow * 0.6);
        }
    });
    stroke(c, cone, ink::plum, c.ow);
    // The second colour is the upper scoop, and zero alpha leaves it out. It is drawn before the
    // lower scoop, which overlaps it: the upper one reaches down to about -24, the lower one up to
    // about -40.
    if (second.a > 0) draw(c, bumpyCircle(0, -48, 24, 3, 8, 0), shaded(second));
    draw(c, bumpyCircle(0, -12, 28, 3, 9, 0), shaded(scoop));
}

void popsicle(Canvas& c, Color a, Color b) {
    tube(c, curve({{0, 30}, {0, 66}}), hex("#E8B25E"), 12);
    Path pop = roundRect(-28, -60, 56, 96, 26);
    fill(c, pop, a);
    clipped(c, pop, [&] {
        // Zero alpha means a single colour. Otherwise the second colour replaces the top 32 units,
        // down to y = -28; its square corners are trimmed by the clip to the rounded top.
        if (b.a > 0) {
            fill(c, roundRect(-30, -62, 60, 34, 0), b);
        }
        // Painted after the second colour so that the streak runs unbroken across both.
        fill(c, roundRect(-16, -46, 8, 60, 4), withAlpha(ink::white, 0.45));
    });
    stroke(c, pop, ink::plum, c.ow);
}

void pinwheel(Canvas& c, Color a, Color b) {
    tube(c, curve({{0, 0}, {0, 80}}), hex("#E8B25E"), 6);
    for (int i = 0; i < 4; ++i) {
        // One triangle turned by quarter turns about the origin. Colours alternate, so opposite
        // blades match, and the hub drawn afterwards hides the four points that meet there.
        Path blade = rotated(polygon({{0, 0}, {0, -46}, {36, -30}}), 0, 0, i * 90.0);
        draw(c, blade, flat(i % 2 ? a : b, Gleam::None));
    }
    draw(c, circle(0, 0, 7), flat(hex("#FFD93D"), Gleam::None));
}

void cakePop(Canvas& c, Color coat, Color spr) {
    tube(c, curve({{0, 20}, {0, 86}}), kStick, 7);
    draw(c, circle(0, 0, 34), shaded(coat));
    // Nine steps of 40 degrees go once round, with only the distance left random. The centres stay
    // within 26 of the middle of a 34-unit ball, so the sprinkles need no clip.
    for (int i = 0; i < 9; ++i)
        drawBit(c, Bit::Sprinkle, polar({0, 0}, c.rng.uniform(6, 26), i * 40.0), 9, i * 50.0, c.ow * 0.4, i,
                {spr, ink::white});
}

void birthdayCandle(Canvas& c, Color col) {
    Path body = roundRect(-10, -30, 20, 90, 6);
    fill(c, body, col);
    clipped(c, body, [&] {
        // White bands 6 thick repeat every 14 and rise 10 from left to right. The range starts
        // above the candle and ends below it, so the slanted bands fill it at both ends.
        for (int i = -2; i < 8; ++i) fill(c, polygon({{-12, i * 14.0}, {12, i * 14.0 - 10}, {12, i * 14.0 - 4}, {-12, i * 14.0 + 6}}), ink::white);
    });
    stroke(c, body, ink::plum, c.ow);
    stroke(c, curve({{0, -30}, {0, -40}}), ink::plum, c.ow * 0.8);
    // The flame's lowest point is (0, -40), exactly where the wick ends; moving one means moving
    // the other.
    Path flame = [](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 0, -74);
        cairo_curve_to(cr, 12, -58, 14, -46, 0, -40);
        cairo_curve_to(cr, -14, -46, -12, -58, 0, -74);
        cairo_close_path(cr);
    };
    draw(c, flame, flat(hex("#FFB000"), Gleam::None));
    fill(c, ellipse(0, -48, 4, 6), hex("#FFF3A0"));
}

// Builds the drawer's contents in file order: the entry at index 0 becomes number 1. Inserting or
// removing an entry renumbers every later picture, and since the random seed comes from the path,
// their scattered details change too. The numbers in the group comments have to follow.
std::vector<Paint> extras() {
    // Zero alpha is the signal for no dip, no second scoop and no second popsicle colour. The
    // closures that need it take a copy, because they run after this function has returned.
    const Color none = {0, 0, 0, 0};
    std::vector<Paint> v;
    // fruit (1-21)
    v.push_back([](Canvas& c) { drawStrawberry(c, {0, 0}, 100, 0, c.ow, BerryStyle::Whole); });
    v.push_back([](Canvas& c) { drawStrawberry(c, {0, 0}, 100, 20, c.ow, BerryStyle::Half); });
    v.push_back([](Canvas& c) { drawStrawberry(c, {0, 0}, 100, -15, c.ow, BerryStyle::Dipped); });
    v.push_back([](Canvas& c) {
        drawBit(c, Bit::BananaSlice, {-22, 4}, 56, 0, c.ow);
        drawBit(c, Bit::BananaSlice, {24, -6}, 56, 40, c.ow);
    });
    v.push_back(bananaHalf);
    // Rind colour, then flesh colour; the last flag selects the half slice. The green pair is the
    // only one used just as a half.
    v.push_back([](Canvas& c) { citrusSlice(c, hex("#FF9F43"), hex("#FFB347"), false); });
    v.push_back([](Canvas& c) { citrusSlice(c, hex("#FF9F43"), hex("#FFB347"), true); });
    v.push_back([](Canvas& c) { citrusSlice(c, hex("#F5D90A"), hex("#FFF07A"), false); });
    v.push_back([](Canvas& c) { citrusSlice(c, hex("#F5D90A"), hex("#FFF07A"), true); });
    v.push_back([](Canvas& c) { citrusSlice(c, hex("#5DAA2E"), hex("#BDEB7A"), true); });
    v.push_back(kiwi);
    v.push_back([](Canvas& c) {
        draw(c, ellipse(0, 0, 52, 38), flat(hex("#8A6A3A"), Gleam::None));
        // The flesh sits 4 units to the right of the skin's centre, leaving 12 units of skin on
        // the left but 4 on the right, as if the cut face were turned slightly.
        fill(c, ellipse(4, 0, 44, 32), hex("#7FCB4A"));
        fill(c, ellipse(4, 0, 16, 11), hex("#F3F7D0"));
        stroke(c, ellipse(0, 0, 52, 38), ink::plum, c.ow);
    });
    v.push_back(pineappleWedge);
    v.push_back(pineappleRing);
    v.push_back([](Canvas& c) { watermelon(c, 0); });
    v.push_back([](Canvas& c) { watermelon(c, -30); });
    v.push_back([](Canvas& c) { grapes(c, hex("#8E5BD6")); });
    v.push_back([](Canvas& c) { grapes(c, hex("#A6E08F")); });
    v.push_back([](Canvas& c) { appleSlice(c, hex("#F2545B")); });
    v.push_back([](Canvas& c) { appleSlice(c, hex("#8ED84A")); });
    v.push_back(cherryPair);
    // cookies (22-27)
    for (int k = 0; k < 6; ++k) v.push_back([k](Canvas& c) { cookie(c, k); });
    // donuts (28-33)
    v.push_back([](Canvas& c) { donut(c, hex("#FF9EC4"), true, {0, 0, 0, 0}); });
    // The donuts alternate between sprinkles and a drizzle; none has both, though the painter
    // would allow it.
    v.push_back([](Canvas& c) { donut(c, hex("#6B3E26"), false, hex("#FFFFFF")); });
    v.push_back([](Canvas& c) { donut(c, hex("#FFFDF5"), true, {0, 0, 0, 0}); });
    v.push_back([](Canvas& c) { donut(c, hex("#9ED8FF"), false, hex("#FF7EB6")); });
    v.push_back([](Canvas& c) { donut(c, hex("#FFE066"), true, {0, 0, 0, 0}); });
    v.push_back([](Canvas& c) { donut(c, hex("#D98E3A"), false, hex("#5A3420")); });
    // macarons (34-40)
    for (const char* col : {"#FFB3C7", "#B8F0C2", "#AEDBFF", "#FFF1A8", "#D7C2FF", "#FFC8A8", "#C99270"})
        v.push_back([col](Canvas& c) { macaron(c, hex(col)); });
    // lollipops (41-47)
    v.push_back([](Canvas& c) { lollipop(c, hex("#FF7EB6"), ink::white, 0); });
    v.push_back([](Canvas& c) { lollipop(c, hex("#4D96FF"), hex("#FFD93D"), 0); });
    v.push_back([](Canvas& c) { lollipop(c, hex("#6BCB77"), ink::white, 0); });
    v.push_back([](Canvas& c) { lollipop(c, hex("#9B6BE8"), hex("#FF9EC4"), 0); });
    // From here on the second colour goes to the collar alone, since kinds 1 and 2 have no swirl.
    v.push_back([](Canvas& c) { lollipop(c, hex("#F2545B"), hex("#FFFFFF"), 1); });
    v.push_back([](Canvas& c) { lollipop(c, hex("#FF9F43"), hex("#FFD93D"), 1); });
    v.push_back([](Canvas& c) { lollipop(c, hex("#F2547A"), hex("#FFFFFF"), 2); });
    // candy canes (48-50)
    for (const char* col : {"#F2545B", "#4CAF50", "#FF7EB6"}) v.push_back([col](Canvas& c) { candyCane(c, hex(col)); });
    // cupcakes (51-55)
    v.push_back([](Canvas& c) { cupcake(c, hex("#FF9EC4"), hex("#9ED8FF"), true, false); });
    // The flags are cherry, then sprinkles; the last cupcake in the group is the only one with
    // both.
    v.push_back([](Canvas& c) { cupcake(c, hex("#6B3E26"), hex("#FFD93D"), false, true); });
    v.push_back([](Canvas& c) { cupcake(c, hex("#AEDBFF"), hex("#FF9EC4"), false, true); });
    v.push_back([](Canvas& c) { cupcake(c, hex("#B8F0C2"), hex("#D7C2FF"), true, false); });
    v.push_back([](Canvas& c) { cupcake(c, hex("#FFFDF5"), hex("#F2545B"), true, true); });
    // pretzels (56-58)
    v.push_back([none](Canvas& c) { pretzel(c, none); });
    v.push_back([](Canvas& c) { pretzel(c, hex("#5A3420")); });
    v.push_back([](Canvas& c) { pretzel(c, hex("#FF9EC4")); });
    // cocktail umbrellas (59-63)
    v.push_back([](Canvas& c) { umbrella(c, hex("#FF7EB6"), hex("#FFFFFF")); });
    v.push_back([](Canvas& c) { umbrella(c, hex("#4D96FF"), hex("#FFD93D")); });
    v.push_back([](Canvas& c) { umbrella(c, hex("#6BCB77"), hex("#FFF1A8")); });
    v.push_back([](Canvas& c) { umbrella(c, hex("#FF9F43"), hex("#F2545B")); });
    v.push_back([](Canvas& c) { umbrella(c, hex("#9B6BE8"), hex("#AEDBFF")); });
    // paper flags (64-68)
    for (int k = 0; k < 5; ++k) v.push_back([k](Canvas& c) { paperFlag(c, k); });
    // tiny toys (69-74)
    for (int k = 0; k < 6; ++k) v.push_back([k](Canvas& c) { toy(c, k); });
    // wrapped candies (75-78)
    v.push_back([](Canvas& c) { wrappedCandy(c, hex("#F2545B"), hex("#FFFFFF")); });
    v.push_back([](Canvas& c) { wrappedCandy(c, hex("#4D96FF"), hex("#AEDBFF")); });
    v.push_back([](Canvas& c) { wrappedCandy(c, hex("#FFD93D"), hex("#FF9F43")); });
    v.push_back([](Canvas& c) { wrappedCandy(c, hex("#6BCB77"), hex("#FFFFFF")); });
    // cake (79-80)
    v.push_back([](Canvas& c) { cakeSlice(c, hex("#FFE6A8"), hex("#FFFFFF")); });
    v.push_back([](Canvas& c) { cakeSlice(c, hex("#8A5233"), hex("#FF9EC4")); });
    // little cones (81-83)
    v.push_back([none](Canvas& c) { miniCone(c, hex("#FFB3C7"), none); });
    // The first colour is the scoop resting in the cone, the second the one on top.
    v.push_back([](Canvas& c) { miniCone(c, hex("#C8F2DC"), hex("#6B3E26")); });
    v.push_back([](Canvas& c) { miniCone(c, hex("#FFF1A8"), hex("#AEDBFF")); });
    // popsicles (84-86)
    v.push_back([none](Canvas& c) { popsicle(c, hex("#F2545B"), none); });
    v.push_back([](Canvas& c) { popsicle(c, hex("#FFD93D"), hex("#FF9F43")); });
    v.push_back([](Canvas& c) { popsicle(c, hex("#FFFDF5"), hex("#6B3E26")); });
    // pinwheels (87-88)
    v.push_back([](Canvas& c) { pinwheel(c, hex("#FF7EB6"), hex("#4D96FF")); });
    v.push_back([](Canvas& c) { pinwheel(c, hex("#6BCB77"), hex("#FFD93D")); });
    // cotton candy (89)
    v.push_back([](Canvas& c) {
        // The stick's upper end at y 20 lies behind the lowest puff, which reaches down to 30.
        tube(c, curve({{0, 20}, {0, 80}}), kStick, 8);
        drawUnion(c, {circle(-16, -10, 26), circle(16, -14, 26), circle(0, -34, 24), circle(0, 8, 22)},
                  shaded(hex("#FFC3E1"), Gleam::None));
        draw(c, bumpyCircle(10, -20, 14, 3, 7, 0), flat(hex("#BDE3FF"), Gleam::None, c.ow * 0.6));
    });
    // marshmallow swirl (90)
    v.push_back([](Canvas& c) {
        Path disc = circle(0, 0, 44);
        fill(c, disc, ink::white);
        clipped(c, disc, [&] {
            std::vector<Pt> pts;
            // Three full turns, moving out from radius 3 to 43. That is about 13.3 units a turn,
            // so the 10-wide line leaves only a narrow white gap between windings.
            for (int i = 0; i <= 30; ++i) pts.push_back(polar({0, 0}, 3 + 40 * i / 30.0, i * 36.0));
            stroke(c, curve(pts), hex("#FF9EC4"), 10);
        });
        stroke(c, disc, ink::plum, c.ow);
        // Unlike the lollipop's, this stick is drawn after the disc, so it starts at the disc's
        // lower edge, y = 44, rather than inside it.
        tube(c, curve({{0, 44}, {0, 90}}), kStick, 7);
    });
    // chocolate bar (91)
    v.push_back([](Canvas& c) {
        draw(c, roundRect(-50, -36, 100, 72, 8), flat(hex("#5A3420"), Gleam::None));
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 2; ++k) draw(c, roundRect(-44 + i * 30.0, -30 + k * 32.0, 26, 28, 5), flat(hex("#7B4A2E"), Gleam::Oval, c.ow * 0.6));
        // The wrapper is 4 wider than the bar on each side and comes last. Its torn edge slopes
        // from y 4 on the left to 10 on the right and hides most of the second row of squares.
        draw(c, polygon({{-54, 4}, {54, 10}, {54, 44}, {-54, 44}}), flat(hex("#F2545B"), Gleam::None));
    });
    // cake pops (92-94)
    v.push_back([](Canvas& c) { cakePop(c, hex("#FF9EC4"), hex("#4D96FF")); });
    v.push_back([](Canvas& c) { cakePop(c, hex("#6B3E26"), hex("#FF7EB6")); });
    v.push_back([](Canvas& c) { cakePop(c, hex("#AEDBFF"), hex("#FFD93D")); });
    // churro (95)
    v.push_back([](Canvas& c) {
        Path p = curve({{-50, 30}, {50, -30}});
        tube(c, p, hex("#D98E3A"), 22);
        // Each mark moves 17 right and 10 up, close to the churro's own slope of 60 over 100, so
        // the row stays on its axis: the first is centred at (-40, 24) and the last at (45, -26).
        for (int i = 0; i < 6; ++i) stroke(c, curve({{-44 + i * 17.0, 26 - i * 10.0}, {-36 + i * 17.0, 22 - i * 10.0}}), hex("#B26A2A"), 3);
        for (int i = 0; i < 14; ++i) fill(c, circle(c.rng.uniform(-40, 40), c.rng.uniform(-24, 24), 1.8), ink::white);
    });
    // pancakes (96)
    v.push_back([](Canvas& c) {
        // A shade depth of 3 instead of the usual 6, because each pancake is only 28 high.
        for (int i = 2; i >= 0; --i) draw(c, ellipse(0, 20 - i * 16.0, 50, 14), shaded(hex("#E8B25E"), Gleam::None, 3));
        draw(c, roundRect(-12, -36, 24, 14, 4), flat(hex("#FFF3A0"), Gleam::None));
        draw(c, blob({{-30, -22}, {30, -24}, {24, -4}, {10, 2}, {-4, -6}, {-26, -2}}), flat(withAlpha(hex("#C97A2A"), 1), Gleam::Oval));
    });
    // birthday candles (97-99)
    for (const char* col : {"#FF7EB6", "#4D96FF", "#6BCB77"}) v.push_back([col](Canvas& c) { birthdayCandle(c, hex(col)); });
    // gummy rings (100-101)
    for (const char* col : {"#FF9F43", "#6BCB77"})
        v.push_back([col](Canvas& c) {
            // The captured pointer refers to a string literal, which lives as long as the program,
            // so it is still valid when the picture is painted long after the loop.
            Path ring = join({circle(0, 0, 46), circle(0, 0, 20)});
            cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_EVEN_ODD);
            fill(c, ring, hex(col));
            clipped(c, ring, [&] {
                // Recolours the upper half, down to y = 0, giving a two-coloured ring; the
                // even-odd clip keeps both this and the sugar out of the hole.
                fill(c, roundRect(-50, -50, 100, 50, 0), hex("#FFD93D"));
                for (int i = 0; i < 20; ++i) fill(c, circle(c.rng.uniform(-44, 44), c.rng.uniform(-44, 44), 2.2), withAlpha(ink::white, 0.8));
            });
            stroke(c, circle(0, 0, 46), ink::plum, c.ow);
            stroke(c, circle(0, 0, 20), ink::plum, c.ow);
            cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_WINDING);
        });
    // fortune cookie (102)
    v.push_back([](Canvas& c) {
        Path f = [](cairo_t* cr) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, -52, 10);
            cairo_curve_to(cr, -40, -40, 40, -40, 52, 10);
            cairo_curve_to(cr, 30, 0, 10, 20, 0, 30);
            cairo_curve_to(cr, -10, 20, -30, 0, -52, 10);
            cairo_close_path(cr);
        };
        draw(c, f, shaded(hex("#F0C070")));
        // The paper slip starts around the cookie's lowest point, (0, 30), and is drawn over it so
        // that it seems to come out of the fold.
        draw(c, polygon({{2, 24}, {46, 44}, {42, 54}, {0, 34}}), flat(ink::white, Gleam::None, c.ow * 0.7));
    });
    // toy crown (103), star wand (104)
    v.push_back([](Canvas& c) {
        // Here cr is the crown's path, not a cairo context as elsewhere.
        Path cr = polygon({{-48, 30}, {-48, -20}, {-24, 4}, {0, -34}, {24, 4}, {48, -20}, {48, 30}});
        draw(c, cr, shaded(hex("#FFD23F")));
        // The jewels span y 10 to 22, inside the solid band between the notches at 4 and the base
        // at 30.
        for (double x : {-26.0, 0.0, 26.0}) draw(c, circle(x, 16, 6), flat(hex("#F2545B"), Gleam::None, c.ow * 0.6));
    });
    v.push_back([](Canvas& c) {
        // Drawn first so that the star covers the stick's upper end at (0, -10).
        tube(c, curve({{0, -10}, {30, 90}}), hex("#FF9EC4"), 7);
        draw(c, star(0, -20, 40, 18, 5), shaded(hex("#FFD93D")));
    });
    // jellies (105-106)
    for (const char* col : {"#F2545B", "#6BCB77"})
        v.push_back([col](Canvas& c) {
            Path j = [](cairo_t* cr) {
                cairo_new_sub_path(cr);
                cairo_move_to(cr, -44, 36);
                cairo_line_to(cr, -36, -30);
                cairo_curve_to(cr, -20, -42, 20, -42, 36, -30);
                cairo_line_to(cr, 44, 36);
                cairo_curve_to(cr, 20, 44, -20, 44, -44, 36);
                cairo_close_path(cr);
            };
            Look l = shaded(hex(col));
            l.gleamAlpha = 0.6;
            draw(c, j, l);
            // The ellipse spans y -43 to -25 and so covers the body's curved top, whose crest is
            // at about -39. That makes it read as the jelly's upper face, with the cherry then
            // placed on it.
            draw(c, ellipse(0, -34, 30, 9), flat(lighter(hex(col), 0.3), Gleam::None, c.ow * 0.7));
            drawBit(c, Bit::Cherry, {4, -46}, 30, 0, c.ow * 0.8);
        });
    // mochi (107)
    v.push_back([](Canvas& c) {
        draw(c, ellipse(0, 10, 50, 34), shaded(hex("#FFD3E2")));
        eyes(c, {0, 4}, 14, 4);
        smile(c, {0, 14}, 6);
        fill(c, ellipse(-28, 16, 7, 4), withAlpha(hex("#FF7EB6"), 0.7));
        fill(c, ellipse(28, 16, 7, 4), withAlpha(hex("#FF7EB6"), 0.7));
    });
    // mini pie (108)
    v.push_back([](Canvas& c) {
        draw(c, polygon({{-52, 0}, {52, 0}, {40, 30}, {-40, 30}}), flat(hex("#C98A3C"), Gleam::None));
        // As wide as the dish's upper edge, 52 each way, so the ellipse hides that straight edge
        // and the two shapes meet at the corners.
        Path top = ellipse(0, 0, 52, 18);
        draw(c, top, flat(hex("#D7263D"), Gleam::None));
        clipped(c, top, [&] {
            for (int i = -2; i <= 2; ++i) {
                fill(c, roundRect(i * 20.0 - 4, -20, 8, 40, 3), hex("#F0C070"));
                fill(c, roundRect(-60, i * 8.0 - 3, 120, 6, 3), hex("#F0C070"));
            }
        });
        // The lattice strips cover the inner half of the outline drawn with the filling, so the
        // line is stroked again over them.
        stroke(c, top, ink::plum, c.ow);
    });
    // rock candy stick (109)
    v.push_back([](Canvas& c) {
        tube(c, curve({{0, -70}, {0, 70}}), hex("#E8B25E"), 6);
        for (int i = 0; i < 12; ++i) {
            double y = -30 + i * 6.0;
            // The height is fixed, stepping by 6 from -30 to 36, and only the sideways offset and
            // the turn are random. The stick therefore stays covered without gaps, and each later
            // crystal overlaps the one above.
            Pt p = {c.rng.uniform(-16, 16), y};
            draw(c, rotated(polygon({{p.x, p.y - 18}, {p.x + 16, p.y}, {p.x, p.y + 18}, {p.x - 16, p.y}}), p.x, p.y,
                            c.rng.uniform(0, 90)),
                 flat(i % 2 ? hex("#D7C2FF") : hex("#AEDBFF"), Gleam::Oval, c.ow * 0.7));
        }
    });
    return v;
}

}  // namespace

// Each extra is shown 100 units long with an outline of 3.5 units, whatever size its painter used;
// pixels changes only the file's resolution.
void addExtras(Catalog& cat, int pixels) {
    addNumbered(cat, "assets/images/decorate/extras/extra", extras(), 100, pixels, 3.5);
}

}  // namespace deco

}  // namespace art
