// The base ingredients: the mixing cup, sugar, milk, ice and the scoops.
#include "../catalog.h"
#include "../objects.h"

#include <cmath>
#include <string>

namespace art {

namespace {

// Draws the base ingredients and the tools that serve them, and registers their pictures through
// addIngredientPictures. Most painters use fixed coordinates matching the size they are registered
// with, while iceCube takes a centre and size so that the bucket and the single cubes can share
// it. levelPicture instead derives its size and shape from the cup's wall, so the fill levels line
// up with one another. A recurring order is to draw a shape, paint details through a clip on it,
// then stroke its outline again, because the details cover the outline's inner half.
const Color kIce = hex("#CDEFFF");
const Color kMilk = hex("#FFFFFF");
const Color kMetal = hex("#DCE5EE");

void sugarBag(Canvas& c) {
    Look l{hex("#7CC6F2"), Gleam::Bar};
    l.shade = 14;
    paperBag(c, 28, 222, 16, 70, 378, 10, l);
    // label: a heap of sugar cubes
    Path label = ellipse(125, 230, 86, 92);
    draw(c, label, Look{ink::white, Gleam::None});
    Look cube{ink::white, Gleam::None};
    // The shade settings are shared by the three cubes. Two stand at y = 240 and the third is
    // centred above them on x = 125, the middle of the label.
    cube.shade = 6;
    cube.shadeAmount = 0.12;
    draw(c, roundRect(70, 240, 52, 52, 10), cube);
    draw(c, roundRect(128, 240, 52, 52, 10), cube);
    draw(c, roundRect(99, 184, 52, 52, 10), cube);
    for (Pt p : {Pt{82, 176}, Pt{170, 196}, Pt{160, 168}}) draw(c, star(p.x, p.y, 11, 4, 4), Look{hex("#FFD93D"), Gleam::None});
}

void sugarGrains(Canvas& c) {
    // a loose clump of grains, wide and shallow
    const Pt o = {277, 124};
    int made = 0;
    // Picks points in a rectangle and keeps those inside an ellipse of half-axes 245 and 92. The
    // point (400, 180) gives 0.25 + 0.37 and stays; (500, 200) gives 0.83 + 0.68 and is dropped.
    // About three in four pass, so 46 grains need some 60 tries, and the cap of 4000 ensures the
    // loop ends. Adding or reordering random calls changes the grains that follow.
    for (int tries = 0; made < 46 && tries < 4000; ++tries) {
        Pt p = {c.rng.uniform(30, 524), c.rng.uniform(30, 219)};
        double dx = (p.x - o.x) / 245, dy = (p.y - o.y) / 92;
        if (dx * dx + dy * dy > 1) continue;
        double s = c.rng.uniform(26, 44);
        Look grain{c.rng.chance(0.25) ? hex("#EAF6FF") : ink::white, Gleam::None};
        grain.shade = s * 0.14;
        grain.shadeAmount = 0.15;
        draw(c, rotated(roundRect(p.x - s / 2, p.y - s / 2, s, s, s * 0.25), p.x, p.y, c.rng.uniform(0, 90)), grain);
        ++made;
    }
    for (Pt p : {Pt{150, 70}, Pt{400, 90}, Pt{280, 190}})
        fill(c, star(p.x, p.y, 20, 6, 4), withAlpha(hex("#FFF3A0"), 1));
}

// The gable-top carton; open shows the poured-open spout.
void milkCarton(Canvas& c, bool open) {
    const Color blue = hex("#4D96FF");
    Path body = roundRect(16, 118, 159, 262, 16);
    Look white{kMilk, Gleam::Bar};
    white.shade = 10;
    white.shadeAmount = 0.08;
    draw(c, body, white);
    // The patches and the blue band deliberately run past the carton, as far as x = 200 and y =
    // 390; the clip cuts them to its sides and rounded lower corners.
    clipped(c, body, [&] {
        fill(c, blob({{10, 128}, {44, 124}, {50, 150}, {26, 162}, {8, 150}}), withAlpha(ink::plum, 0.85));
        fill(c, blob({{150, 196}, {178, 192}, {182, 236}, {160, 240}, {146, 220}}), withAlpha(ink::plum, 0.85));
        fill(c, blob({{30, 262}, {52, 256}, {58, 278}, {36, 286}}), withAlpha(ink::plum, 0.85));
        fill(c, roundRect(0, 300, 200, 90, 0), blue);
    });
    // label: a milk drop
    Path drop = [](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 96, 222);
        cairo_curve_to(cr, 110, 244, 128, 262, 128, 282);
        // The arc from 0 to pi goes through the bottom, from (128, 282) round to (64, 282), where
        // the left curve takes over back to the tip at (96, 222).
        cairo_arc(cr, 96, 282, 32, 0, kPi);
        cairo_curve_to(cr, 64, 262, 82, 244, 96, 222);
        cairo_close_path(cr);
    };
    draw(c, drop, Look{kMilk, Gleam::Oval});
    stroke(c, body, ink::plum, c.ow);
    // the gable top
    Path gable = polygon({{16, 120}, {46, 46}, {146, 46}, {175, 120}});
    // The gable reaches down to y = 120, two units past the body's top edge, and is drawn after
    // the body so that it covers that edge.
    draw(c, gable, Look{blue, Gleam::None});
    stroke(c, curve({{46, 46}, {30, 120}}), withAlpha(ink::plum, 0.5), c.ow * 0.6);
    stroke(c, curve({{146, 46}, {162, 120}}), withAlpha(ink::plum, 0.5), c.ow * 0.6);
    // Both variants start below the gable's top at y = 46, so no gap shows. The dark ellipse is
    // drawn last, as the opening at the top of the spout.
    if (open) {
        Path spout = polygon({{58, 48}, {72, 8}, {120, 8}, {134, 48}});
        draw(c, spout, Look{lighter(blue, 0.3), Gleam::None});
        draw(c, ellipse(96, 12, 24, 6), Look{hex("#2B3A66"), Gleam::None});
    } else {
        draw(c, roundRect(44, 20, 104, 30, 6), Look{lighter(blue, 0.3), Gleam::None});
    }
}

// One frame of the milk stream falling from the spout at the top right.
void milkStream(Canvas& c, int frame) {
    // Frames count from 1, so entry 0 is a filler and frame must not exceed 4. Frames 3 and 4 have
    // the same length and differ in phase, 5.1 against 6.8, which shifts the ripples.
    const double reach[] = {0, 330, 640, 800, 800};
    const double bottom = reach[frame];
    const double phase = frame * 1.7;
    // The middle line drifts right from 262 and levels off towards 308: at y = 110 it stands near
    // 291, give or take the 5-unit ripple. The half width below shrinks from 54 to 38 by y = 400,
    // then stays there apart from its own ripple.
    auto centreAt = [&](double y) { return 262 + 46 * (1 - std::exp(-y / 110)) + std::sin(y / 70 + phase) * 5; };
    auto halfAt = [&](double y) { return 54 - 16 * std::min(y / 400, 1.0) + std::sin(y / 45 + phase) * 3; };
    std::vector<Pt> left, right;
    const double top = 10;
    const double end = std::min(bottom, 790.0);
    // Samples both edges every 20 units at the same heights, which the rounded head relies on.
    // Frame 1 gets 17 rows, from 10 to 330; the full frames get 40, ending at 790.
    for (double y = top; y <= end; y += 20) {
        left.push_back({centreAt(y) - halfAt(y), y});
        right.push_back({centreAt(y) + halfAt(y), y});
    }
    Path stream = [=](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, left.front().x, left.front().y);
        for (const Pt& p : left) cairo_line_to(cr, p.x, p.y);
        Pt tipL = left.back(), tipR = right.back();
        if (frame < 3) {
            // the rounded head of the stream
            double r = (tipR.x - tipL.x) / 2;
            // Going from pi down to 0 passes through pi / 2, which points down the picture, so the
            // head bulges below the last row. In frame 1 its radius is about 41, and the stream
            // ends near y = 371.
            cairo_arc_negative(cr, (tipL.x + tipR.x) / 2, tipL.y, r, kPi, 0);
        } else {
            cairo_line_to(cr, tipL.x, 806);
            cairo_line_to(cr, tipR.x, 806);
        }
        // The right edge was collected from top to bottom, so it is walked backwards to bring the
        // outline up to its start without crossing itself.
        for (auto it = right.rbegin(); it != right.rend(); ++it) cairo_line_to(cr, it->x, it->y);
        cairo_close_path(cr);
    };
    Look milk{kMilk, Gleam::None};
    milk.shade = 10;
    milk.shadeAmount = 0.07;
    // A full stream runs on into the cup: it fades out low down, seen
    // through the glass, instead of ending in a cut.
    cairo_push_group(c.cr);
    // Drawn into a group, so that fill, outline and shine fade together as one image. The push
    // above must be matched by the pop below before anything is painted to the canvas.
    draw(c, stream, milk);
    clipped(c, stream, [&] {
        std::vector<Pt> shine;
        // The shine follows the stream's own curve, 45 percent of the half width left of the
        // middle. A line needs two points, hence the size test before the stroke.
        for (double y = top + 10; y <= end - 20; y += 40) shine.push_back({centreAt(y) - halfAt(y) * 0.45, y});
        if (shine.size() > 1) stroke(c, curve(shine), hex("#E3EEFA"), 12);
    });
    cairo_pop_group_to_source(c.cr);
    if (frame >= 3) {
        // The mask is fully opaque down to y = 560, half transparent at 675 and empty from 790, so
        // the square end at 806 does not show. Frames 1 and 2 have a rounded head and are painted
        // whole.
        cairo_pattern_t* fade = cairo_pattern_create_linear(0, 560, 0, 790);
        cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 0);
        cairo_mask(c.cr, fade);
        cairo_pattern_destroy(fade);
    } else {
        cairo_paint(c.cr);
    }
    // droplets beside the stream
    Rng rng = Rng::forName("milk drops " + std::to_string(frame));
    // The droplets use a generator named after the frame, so their positions do not depend on
    // random calls made elsewhere. The lower limit of 80 keeps the height range from turning
    // inside out on a short stream.
    for (int i = 0; i < 4; ++i) {
        double y = rng.uniform(60, std::max(80.0, end - 30));
        double side = rng.chance(0.5) ? -1 : 1;
        // The cap keeps a droplet of radius up to 14 inside the 368-wide picture. At y = 300 the
        // middle line is near 305, so even the smallest offset to the right, 72, is cut back to
        // 346.
        Pt p = {std::min(centreAt(y) + side * rng.uniform(72, 92), 346.0), y};
        draw(c, circle(p.x, p.y, rng.uniform(9, 14)), Look{kMilk, Gleam::None});
    }
}

// Draws the cube around the origin after moving and turning the canvas, so o is its centre.
// Corners, shade and highlights are fractions of s: a side of 74 gets a corner radius of 16.3, one
// of 104 gets 22.9. The variant affects nothing but the tint, odd numbers taking the deeper blue.
void iceCube(Canvas& c, Pt o, double s, double ang, int variant) {
    cairo_save(c.cr);
    cairo_translate(c.cr, o.x, o.y);
    cairo_rotate(c.cr, rad(ang));
    Path cube = roundRect(-s / 2, -s / 2, s, s, s * 0.22);
    Look ice{variant % 2 ? hex("#BDE7FF") : kIce, Gleam::None};
    ice.shade = s * 0.1;
    ice.shadeAmount = 0.12;
    draw(c, cube, ice);
    clipped(c, cube, [&] {
        fill(c, roundRect(-s * 0.34, -s * 0.34, s * 0.3, s * 0.12, s * 0.06), withAlpha(ink::white, 0.8));
        fill(c, roundRect(-s * 0.34, -s * 0.16, s * 0.1, s * 0.26, s * 0.05), withAlpha(ink::white, 0.8));
        fill(c, roundRect(s * 0.12, s * 0.22, s * 0.2, s * 0.08, s * 0.04), withAlpha(ink::white, 0.6));
    });
    stroke(c, cube, ink::plum, c.ow);
    cairo_restore(c.cr);
}

void iceBucket(Canvas& c) {
    const Color pail = hex("#5FB8F5");
    // handle
    Path handle = [](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, 195, 190, 150, kPi * 1.02, kPi * 1.98);
    };
    tube(c, handle, kMetal, 18);
    // the heap of cubes over the rim
    const double heap[][3] = {{96, 150, -12}, {190, 120, 8}, {286, 150, 20}, {140, 190, 28}, {242, 190, -20},
                              {70, 220, 5},   {322, 220, -8}};
    int v = 0;
    // The cubes go in before the pail. The lowest centres are at y = 220, so those cubes reach
    // well below the rim, and the body drawn next hides their lower parts. Counting v up
    // alternates the two tints.
    for (auto& h : heap) iceCube(c, {h[0], h[1]}, 104, h[2], v++);
    Path body = [](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 22, 226);
        cairo_line_to(cr, 369, 226);
        cairo_line_to(cr, 330, 458);
        cairo_curve_to(cr, 326, 476, 310, 478, 290, 478);
        cairo_line_to(cr, 101, 478);
        cairo_curve_to(cr, 81, 478, 65, 476, 61, 458);
        cairo_close_path(cr);
    };
    Look l{pail, Gleam::Bar};
    l.shade = 18;
    draw(c, body, l);
    clipped(c, body, [&] {
        fill(c, roundRect(0, 300, 391, 26, 0), lighter(pail, 0.4));
        stroke(c, curve({{0, 300}, {391, 300}}), withAlpha(ink::plum, 0.6), c.ow * 0.6);
        stroke(c, curve({{0, 326}, {391, 326}}), withAlpha(ink::plum, 0.6), c.ow * 0.6);
        // a snowflake on the front
        Pt o = {196, 396};
        // Three lines through the centre, at 0, 60 and 120 degrees, make the six arms, as each
        // joins a point to the one opposite.
        for (int i = 0; i < 3; ++i) {
            Pt a = polar(o, 40, i * 60), b = polar(o, 40, i * 60 + 180);
            stroke(c, curve({a, b}), ink::white, 12);
        }
        fill(c, circle(o.x, o.y, 10), ink::white);
    });
    stroke(c, body, ink::plum, c.ow);
    // The rim comes last and spans y = 212 to 244, covering the body's top edge at 226 and the
    // place where the cubes disappear behind it.
    draw(c, roundRect(12, 212, 367, 32, 16), Look{lighter(pail, 0.25), Gleam::None});
}

// The ice shovel: the bowl opens up-left, the handle runs up-right.
void iceScoop(Canvas& c) {
    // The handle turns around the middle of its left end, so that end stays put while the far end
    // rises. The bowl, drawn afterwards, covers the join.
    Path handle = rotated(roundRect(118, 44, 100, 32, 16), 118, 60, -22);
    draw(c, handle, Look{hex("#F2545B"), Gleam::Bar});
    Path bowl = [](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 8, 70);
        cairo_line_to(cr, 134, 52);
        cairo_line_to(cr, 140, 96);
        cairo_curve_to(cr, 142, 124, 120, 134, 90, 134);
        cairo_line_to(cr, 36, 134);
        cairo_curve_to(cr, 14, 134, 6, 120, 6, 100);
        cairo_close_path(cr);
    };
    Look metal{kMetal, Gleam::None};
    metal.shade = 10;
    draw(c, bowl, metal);
    fill(c, polygon({{14, 74}, {130, 58}, {130, 70}, {16, 88}}), withAlpha(hex("#9FB0C2"), 0.8));
    clipped(c, bowl, [&] { fill(c, roundRect(20, 100, 70, 10, 5), withAlpha(ink::white, 0.7)); });
    stroke(c, bowl, ink::plum, c.ow);
}

// The ice-cream scoop: a round bowl on the left, the handle to the right.
void creamScoop(Canvas& c) {
    Path handle = rotated(roundRect(92, 52, 136, 36, 18), 92, 70, -14);
    draw(c, handle, Look{hex("#FF7EB6"), Gleam::Bar});
    // The collar turns by the same -14 degrees as the handle to stay in line with it. It lies over
    // the handle's end, and the bowl then covers the collar's left part.
    draw(c, rotated(roundRect(84, 62, 40, 18, 9), 84, 70, -14), Look{kMetal, Gleam::None});
    Path bowl = [](cairo_t* cr) {
        cairo_new_sub_path(cr);
        // Slightly more than a half circle: the ends rise about 7 units above the centre. The
        // ellipse drawn last covers the straight closing line and forms the open mouth.
        cairo_arc(cr, 58, 70, 46, -0.15, kPi + 0.15);
        cairo_close_path(cr);
    };
    Look metal{kMetal, Gleam::Oval};
    metal.shade = 8;
    draw(c, bowl, metal);
    draw(c, ellipse(58, 68, 46, 12), Look{hex("#B6C3D1"), Gleam::None});
}

// What fills the cup, level by level: level k is the inside of the cup from
// its bottom up to k twelfths of its height, a little clear of the glass,
// white so that the game tints it the colour of what went in, and its top
// a paler oval, the surface. The levels share their bottom, so that the
// game stacks them into bands.
constexpr int kLevels = 12;
constexpr double kLevelBottom = 470, kLevelTop = 70, kSurfaceRy = 7, kWallGap = 10, kLevelBorder = 4;
// 400 / 12 = 33.3 units per level, so level 1 has its surface at y = 436.7 and level 12 at 70.
constexpr double kLevelStep = (kLevelBottom - kLevelTop) / kLevels;

// The cup's inside wall at height y (the cup picture's own units).
double wallLeft(double y) { return 8 + 32 * (y - 32) / 414 + kWallGap; }
// Mirrors the left wall about x = 162, the middle of the 324-wide cup picture. At y = 70 the walls
// are at about 20.9 and 303.1.
double wallRight(double y) { return 324 - wallLeft(y); }

// Expects k from 1 to kLevels. The picture is cropped to its own level: width is taken at the
// surface, where the cup is widest for that level, and height adds the half of the oval that rises
// above it. Level 1 comes out at 234 by 49 and level 12 at 291 by 415. The painter copies its
// numbers, since p is local here.
Picture levelPicture(int k) {
    const double top = kLevelBottom - k * kLevelStep;
    const double left = wallLeft(top), right = wallRight(top);
    Picture p;
    p.path = "assets/images/ingredients/contents/level" + std::to_string(k) + ".png";
    p.width = int(std::ceil(right - left + 2 * kLevelBorder));
    p.height = int(std::ceil(kLevelBottom - top + kSurfaceRy + 2 * kLevelBorder));
    p.paint = [top, left, right, h = p.height](Canvas& c) {
        cairo_save(c.cr);
        // the level's bottom on the picture's bottom, its middle on the cup's
        cairo_translate(c.cr, c.width / 2.0 - 162, h - kLevelBorder - kLevelBottom);
        // The rounded bottom starts 22 units up, at y = 448, whatever the level. The step between
        // levels must stay above 22, or the surface of level 1 would fall below the start of this
        // curve. Since the wall is a straight line, levels coincide wherever they overlap.
        const double lowY = kLevelBottom - 22;
        Path body = [=](cairo_t* cr) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, left, top);
            cairo_line_to(cr, wallLeft(lowY), lowY);
            cairo_curve_to(cr, wallLeft(lowY) + 4, kLevelBottom - 3, 112, kLevelBottom, 162, kLevelBottom);
            cairo_curve_to(cr, 212, kLevelBottom, wallRight(lowY) - 4, kLevelBottom - 3, wallRight(lowY), lowY);
            cairo_line_to(cr, right, top);
            cairo_close_path(cr);
        };
        fill(c, body, {0.9, 0.9, 0.9, 1});
        const Path surface = ellipse(162, top, (right - left) / 2, kSurfaceRy);
        fill(c, surface, ink::white);
        // a faint line where the surface meets the glass's far side
        stroke(c, surface, withAlpha(ink::plum, 0.28), 2.5);
        cairo_restore(c.cr);
    };
    return p;
}

}  // namespace

void addIngredientPictures(Catalog& cat) {
    // Starts at 1 because level 0 would have no height.
    for (int k = 1; k <= kLevels; ++k) cat.add(levelPicture(k));
    cat.add(makePicture("assets/images/ingredients/mixcup.png", 324, 486, 1,
                    [](Canvas& c) { mixingCup(c, c.bounds(), nullptr); }));
    cat.add(makePicture("assets/images/ingredients/sugar.png", 250, 384, 1, sugarBag));
    cat.add(makePicture("assets/images/ingredients/sugar2.png", 554, 249, 0.4, sugarGrains, 3));
    cat.add(makePicture("assets/images/ingredients/milk/milk1.png", 191, 390, 1, [](Canvas& c) { milkCarton(c, false); }));
    cat.add(makePicture("assets/images/ingredients/milk/milk2.png", 191, 390, 1, [](Canvas& c) { milkCarton(c, true); }));
    // Frame numbers double as indexes into the reach table in milkStream, so another frame needs
    // an entry there too.
    for (int i = 1; i <= 4; ++i)
        cat.add(makePicture("assets/images/ingredients/milk/animations/milk_pour" + std::to_string(i) + ".png", 368, 807,
                        0.5, [i](Canvas& c) { milkStream(c, i); }, 4));
    cat.add(makePicture("assets/images/ice/icescoop.png", 221, 141, 1, iceScoop));
    cat.add(makePicture("assets/images/ice/icebucket.png", 391, 487, 0.5, iceBucket));
    // The angle is copied into the lambda, which outlives this array. A cube of side 74 has a
    // diagonal below 105, so it fits the 110-pixel picture at whatever angle is set here.
    const double angles[] = {-8, 14, 32};
    for (int i = 1; i <= 3; ++i)
        cat.add(makePicture("assets/images/ice/ice" + std::to_string(i) + ".png", 110, 110, 0.85,
                        [i, a = angles[i - 1]](Canvas& c) { iceCube(c, {55, 55}, 74, a, i); }));
    cat.add(makePicture("assets/images/ingredients/scoop.png", 250, 125, 1, creamScoop));
}

}  // namespace art
