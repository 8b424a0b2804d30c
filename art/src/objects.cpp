/*
 * Paints whole objects, such as round buttons, a milkshake glass, the machine and a pointing hand,
 * from the kit's paths. The glass, mound, cup, machine, hand and house work in a fixed design
 * space through inFrame, so their plain numbers are design units, and their parts go from back to
 * front. drinkFill and flavorFill paint the inside of a shape but no outline, so their callers
 * stroke it afterwards. tokenPicture draws nothing at once: it stores a paint function that sizes
 * the button when it gets a canvas.
 */
#include "objects.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {
const Color kGlass = hex("#DDF1FF");
const Color kChrome = hex("#DCE5EE");
const Color kCream = hex("#FFFDF7");

// Turns off the oval gleam a Look has by default. Shade stays at none and the outline follows the
// canvas.
Look plain(Color col, Gleam g = Gleam::None) {
    Look l;
    l.fill = col;
    l.gleam = g;
    return l;
}
}  // namespace

TokenFit fitToken(const Canvas& c) {
    const double m = c.ow + 2;
    // The height holds the face plus its side, 2r + 0.12r. On a 100 x 106 canvas with ow = 3 the
    // margin is 5, the width allows 45 and the height about 45.3, so r is 45.
    const double r = std::min((c.width - 2 * m) / 2, (c.height - 2 * m) / 2.12);
    const double depth = r * 0.12;
    // Centres face and side together, so the face sits slightly high: in that example depth is 5.4
    // and the centre's y is 50.3 rather than 53.
    return {{c.width / 2.0, (c.height - (2 * r + depth)) / 2 + r}, r, depth};
}

Path roundToken(Canvas& c, Pt o, double r, Color face, double depth) {
    Path side = circle(o.x, o.y + depth, r);
    Path top = circle(o.x, o.y, r);
    // One silhouette for side and face, so the outer line has no seam where the two circles
    // overlap.
    drawUnion(c, {side, top}, plain(darker(face, 0.3)));
    fill(c, top, face);
    stroke(c, circle(o.x, o.y, r * 0.83), lighter(face, 0.35), r * 0.05);
    gleam(c, top, Gleam::Oval, 0.45);
    // The face fill hid the upper part of the darker union, so this line separates face from side.
    // It follows the gleam to cover its edge.
    stroke(c, top, ink::plum, c.ow);
    return top;
}

void glowRing(Canvas& c, Pt o, double r, Color col) {
    // a warm wash over the face, so a lit button reads as lit
    fill(c, circle(o.x, o.y, r * 0.95), withAlpha(col, 0.16));
    const int layers = 10;
    // Goes from wide and faint to narrow and stronger: i = 10 is 0.26r wide at alpha 0.03, i = 1
    // is 0.116r wide at 0.12. The overlaps add up towards the middle, which gives a soft falloff.
    for (int i = layers; i >= 1; --i) {
        double t = double(i) / layers;
        stroke(c, circle(o.x, o.y, r * 0.9), withAlpha(col, 0.1 * (1 - t) + 0.03), r * (0.1 + 0.16 * t));
    }
    stroke(c, circle(o.x, o.y, r * 0.9), col, r * 0.09);
    stroke(c, circle(o.x, o.y, r * 0.9), withAlpha(ink::white, 0.9), r * 0.035);
    for (int i = 0; i < 8; ++i) {
        Pt p = polar(o, r * 0.9, -90 + i * 45);
        fill(c, star(p.x, p.y, r * 0.1, r * 0.035, 4, -90), withAlpha(ink::white, 0.95));
    }
}

void arrow(Canvas& c, Pt tail, Pt tip, double w, Color col) {
    Pt d = tip - tail;
    double len = std::hypot(d.x, d.y);
    // u points along the arrow and n across it. Tail and tip must differ, or the length is zero
    // and the division fails.
    Pt u = d * (1 / len), n = {-u.y, u.x};
    double headLen = w * 1.5, headHalf = w * 1.2;
    // The head takes 1.5w off the length, so a shaft 20 wide has a head 30 long and 48 across. An
    // arrow shorter than that would put the neck behind the tail.
    Pt neck = tip - u * headLen;
    Path shape = polygon({tail + n * (w / 2), neck + n * (w / 2), neck + n * headHalf, tip, neck - n * headHalf,
                          neck - n * (w / 2), tail - n * (w / 2)});
    draw(c, shape, plain(col));
}

// base is the middle of the bottom edge and the cream grows upwards from it. The arrays are
// fractions of width and height: the lowest tier has its centre and its half height both at 0.2,
// so it rests on base.
void whippedCream(Canvas& c, Pt base, double width, double height, Color col) {
    const double rx[] = {0.5, 0.38, 0.25};
    const double ry[] = {0.2, 0.17, 0.14};
    const double cy[] = {0.2, 0.46, 0.69};
    Look look = plain(col);
    look.shade = height * 0.05;
    look.shadeAmount = 0.08;
    for (int i = 0; i < 3; ++i) {
        Path tier = transformed(bumpyCircle(0, 0, 1, 0.05, 9, 90), [&] {
            cairo_matrix_t m;
            // The unit circle is scaled first and moved second. The outline keeps an even width
            // because transformed drops the matrix before draw strokes the path.
            cairo_matrix_init_translate(&m, base.x, base.y - height * cy[i]);
            cairo_matrix_scale(&m, width * rx[i], height * ry[i]);
            return m;
        }());
        draw(c, tier, look);
    }
    Pt top = {base.x + width * 0.04, base.y - height};
    // A leaning curl that starts and ends at the peak. It is drawn after the tiers, so its round
    // bottom covers the top one.
    Path tip = [=](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, top.x, top.y);
        cairo_curve_to(cr, top.x + width * 0.05, top.y + height * 0.1, top.x + width * 0.16, top.y + height * 0.16,
                       top.x + width * 0.1, top.y + height * 0.24);
        cairo_curve_to(cr, top.x + width * 0.04, top.y + height * 0.3, top.x - width * 0.2, top.y + height * 0.3,
                       top.x - width * 0.17, top.y + height * 0.2);
        cairo_curve_to(cr, top.x - width * 0.14, top.y + height * 0.1, top.x - width * 0.02, top.y + height * 0.1,
                       top.x, top.y);
        cairo_close_path(cr);
    };
    draw(c, tip, look);
}

namespace {

// Which bit crowns a flavor's glass; the rest get a cherry.
void crown(Canvas& c, const Flavor& f, Pt p) {
    const double ow = c.ow * 0.8;
    // Only the first bit counts, so the order of a flavor's bits matters. An empty list becomes
    // None and falls through to the cherry.
    auto first = f.bits.empty() ? Bit::None : f.bits.front();
    switch (first) {
        case Bit::StrawberryBit:
            drawStrawberry(c, {p.x, p.y - 4}, 52, 12, ow,
                           f.key == "chocolatestrawberry" ? BerryStyle::Dipped : BerryStyle::Whole);
            return;
        case Bit::BananaSlice:
            drawBit(c, Bit::BananaSlice, {p.x - 14, p.y}, 40, 0, ow);
            drawBit(c, Bit::BananaSlice, {p.x + 16, p.y - 6}, 40, 30, ow);
            return;
        case Bit::Blueberry:
            drawBit(c, Bit::Blueberry, {p.x - 16, p.y + 2}, 30, 0, ow);
            drawBit(c, Bit::Blueberry, {p.x + 14, p.y + 2}, 30, 40, ow);
            // Drawn last so that the upper berry lies in front of the two below it.
            drawBit(c, Bit::Blueberry, {p.x, p.y - 16}, 30, 80, ow);
            return;
        case Bit::LimeSlice:
            drawBit(c, Bit::LimeSlice, {p.x, p.y - 6}, 54, 10, ow);
            return;
        case Bit::Raspberry:
            drawBit(c, Bit::Raspberry, {p.x, p.y - 6}, 44, 0, ow);
            return;
        case Bit::Marshmallow:
            drawBit(c, Bit::Marshmallow, {p.x, p.y - 6}, 44, 0, ow);
            return;
        case Bit::Bean:
            drawBit(c, Bit::Bean, {p.x - 12, p.y}, 30, -30, ow);
            drawBit(c, Bit::Bean, {p.x + 14, p.y - 4}, 30, 40, ow);
            return;
        case Bit::Fluff:
            // Fluff takes the first swirl colour, or the ice cream's own colour when the flavor
            // has no swirls.
            draw(c, bumpyCircle(p.x, p.y - 8, 22, 5, 8), Look{f.swirls.empty() ? f.base : f.swirls[0]});
            return;
        default:
            drawBit(c, Bit::Cherry, {p.x, p.y}, 44, 0, ow);
            return;
    }
}

// Looks at the same first bit as crown. The kinds listed here get the default cherry plus a
// scatter, while those with a crown of their own leave the cream bare. Cherry, Nut and OrangeBit
// get the cherry without a scatter.
bool sprinklesCream(const Flavor& f) {
    if (f.bits.empty()) return false;
    switch (f.bits.front()) {
        case Bit::Sprinkle:
        case Bit::CandyButton:
        case Bit::Chip:
        case Bit::Chunk:
        case Bit::Curl:
        case Bit::GumBall:
        case Bit::Speck:
            return true;
        default:
            return false;
    }
}

}  // namespace

void milkshakeGlass(Canvas& c, Box area, const Flavor& f) {
    inFrame(c, area, 240, 400, [&] {
        // straw, behind the cream
        {
            Pt a = {142, 150}, b = {192, 14};
            // The straw is built lying flat from a, then turned about a to reach b: the offset
            // (50, -136) gives about -70 degrees and a length near 145.
            double ang = std::atan2(b.y - a.y, b.x - a.x) * 180 / kPi;
            double len = std::hypot(b.x - a.x, b.y - a.y);
            Path straw = rotated(roundRect(a.x, a.y - 11, len, 22, 8), a.x, a.y, ang);
            fill(c, straw, ink::white);
            clipped(c, straw, [&] {
                // Slanted bands 11 high repeat every 22, so ribbon colour and white alternate
                // evenly. They overrun the straw on both sides and the clip trims them.
                for (int i = -6; i < 14; ++i) {
                    double y = 150 - i * 22;
                    fill(c, polygon({{80, y}, {260, y - 60}, {260, y - 49}, {80, y + 11}}), f.ribbon);
                }
            });
            stroke(c, straw, ink::plum, c.ow);
        }
        // foot and stem
        draw(c, ellipse(120, 368, 64, 15), plain(kGlass));
        // The stem runs up to 296, above the bowl's bottom at 306, so the bowl painted next hides
        // the joint.
        draw(c, roundRect(107, 296, 26, 70, 10), plain(kGlass));
        // bowl with the shake
        Path bowl = [](cairo_t* cr) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, 12, 122);
            cairo_curve_to(cr, 14, 200, 40, 300, 100, 306);
            cairo_line_to(cr, 140, 306);
            cairo_curve_to(cr, 200, 300, 226, 200, 228, 122);
            cairo_close_path(cr);
        };
        drinkFill(c, bowl, f, {{12, 130, 216, 170}, 18, 40, 6, 12, 0.12});
        clipped(c, bowl, [&] {
            fill(c, roundRect(30, 140, 16, 110, 8), withAlpha(ink::white, 0.55));
            fill(c, circle(38, 266, 7), withAlpha(ink::white, 0.55));
        });
        // Stroked only now because the drink and the highlights cover the inner half of the line.
        stroke(c, bowl, ink::plum, c.ow);
        draw(c, ellipse(120, 122, 110, 12), plain(lighter(f.base, 0.3)));
        // cream and its crown
        Pt creamBase = {120, 134};
        whippedCream(c, creamBase, 196, 100, kCream);
        if (sprinklesCream(f)) {
            // scatterBits works over a box, so this oval clip cuts away the corners, where bits
            // would float beside the rounded cream.
            Path creamArea = ellipse(120, 86, 80, 40);
            clipped(c, creamArea, [&] { scatterBits(c, f, {46, 56, 150, 64}, 21, 6, c.ow * 0.5); });
        }
        crown(c, f, {126, 44});
    });
}

void iceCreamMound(Canvas& c, Box area, const Flavor& f) {
    inFrame(c, area, 500, 285, [&] {
        const int bumps = 8;
        Path mound = [=](cairo_t* cr) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, 30, 206);
            cairo_curve_to(cr, 22, 86, 130, 16, 250, 16);
            cairo_curve_to(cr, 370, 16, 478, 86, 470, 206);
            // Eight scallops of 55 run right to left from x = 470 and end at 30, the starting
            // point, so the closing line has no length. A change to the width must be made in the
            // start, the end and the step.
            const double step = 440.0 / bumps;
            for (int i = 0; i < bumps; ++i) {
                double x = 470 - i * step;
                // Two longer drips, placed symmetrically about the middle. A cubic reaches three
                // quarters of its handle depth, so they hang 46.5 below the edge and the others
                // 30.
                double depth = (i == 2 || i == 5) ? 62 : 40;
                cairo_curve_to(cr, x - 4, 206 + depth, x - step + 4, 206 + depth, x - step, 206);
            }
            cairo_close_path(cr);
        };
        flavorFill(c, mound, f, {{36, 40, 428, 170}, 26, 52, 12, 26, 0.14});
        // the rim where the scoop cut
        Path ridge = curve({{36, 196}, {120, 214}, {250, 220}, {380, 214}, {464, 196}});
        stroke(c, ridge, withAlpha(darker(f.base, 0.35), 0.7), c.ow * 0.7);
        gleam(c, mound, Gleam::Oval, 0.45);
        stroke(c, mound, ink::plum, c.ow);
    });
}

// A null contents draws an empty cup, clearer so that the background shows through. The colour is
// only read during the call.
void mixingCup(Canvas& c, Box area, const Color* contents) {
    inFrame(c, area, 324, 486, [&] {
        Path body = [](cairo_t* cr) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, 8, 32);
            cairo_line_to(cr, 40, 446);
            cairo_curve_to(cr, 43, 472, 90, 478, 162, 478);
            cairo_curve_to(cr, 234, 478, 281, 472, 284, 446);
            cairo_line_to(cr, 316, 32);
            cairo_save(cr);
            cairo_translate(cr, 162, 32);
            cairo_scale(cr, 154, 24);
            // Traces the far half of the rim, from the right wall at 316 over the top to the left
            // wall at 8. The scale makes it an ellipse, and the restore keeps it off the rest of
            // the path.
            cairo_arc_negative(cr, 0, 0, 1, 0, -kPi);
            cairo_restore(cr);
            cairo_close_path(cr);
        };
        Path opening = ellipse(162, 32, 138, 16);
        if (contents) {
            fill(c, body, withAlpha(kGlass, 0.9));
            clipped(c, body, [&] {
                // Starts at 56 to leave a strip of glass above the drink and runs past the cup's
                // bottom, where the clip to body gives it the right shape.
                Path shake = roundRect(14, 56, 296, 440, 30);
                fill(c, shake, *contents);
                shade(c, shake, *contents, 26, 0.1);
            });
            fill(c, opening, lighter(*contents, 0.3));
            clipped(c, opening, [&] {
                for (int i = 0; i < 7; ++i)
                    draw(c, circle(70 + i * 31, 30 + (i % 2) * 6, 9 + (i % 3) * 2),
                         Look{.fill = lighter(*contents, 0.55), .gleam = Gleam::None, .outline = c.ow * 0.5});
            });
            // Comes after the bubbles, which are clipped to the opening and would otherwise cover
            // the inside of this line.
            stroke(c, opening, ink::plum, c.ow * 0.7);
        } else {
            fill(c, body, withAlpha(kGlass, 0.45));
            fill(c, opening, withAlpha(hex("#BFE3F7"), 0.75));
            stroke(c, opening, withAlpha(ink::plum, 0.8), c.ow * 0.7);
        }
        clipped(c, body, [&] {
            fill(c, rotated(roundRect(34, 80, 22, 300, 11), 45, 230, -4), withAlpha(ink::white, 0.6));
            fill(c, rotated(roundRect(66, 90, 9, 170, 4.5), 70, 175, -4), withAlpha(ink::white, 0.5));
            for (int i = 0; i < 4; ++i) {
                double y = 140 + i * 80;
                // Follows the right wall, which moves in by 32 between y = 32 and 446. At y = 140
                // x is about 291.7, so the mark ends near 285.7, 22 short of the wall.
                double x = 300 - (y - 32) * 32 / 414.0;
                stroke(c, curve({{x - 34, y}, {x - 6, y}}), withAlpha(ink::white, 0.9), 9);
            }
        });
        stroke(c, body, ink::plum, c.ow);
    });
}

// cupContents decides whether a cup stands in the machine at all: null leaves the platform free,
// unlike in mixingCup, where null means an empty cup.
void machine(Canvas& c, Box area, const Color* cupContents) {
    inFrame(c, area, 560, 760, [&] {
        const Color body = hex("#4CC3C9");
        const Color panel = hex("#FFF1DC");
        Look bodyLook = plain(body, Gleam::None);
        bodyLook.shade = 14;
        // feet
        draw(c, roundRect(60, 720, 90, 34, 14), plain(darker(body, 0.45)));
        draw(c, roundRect(410, 720, 90, 34, 14), plain(darker(body, 0.45)));
        // the arch that holds the spindle
        Path tower = arch(70, 490, 20, 580);
        draw(c, tower, bodyLook);
        // Leaves side walls 36 wide: the tower spans 70 to 490 and this opening 106 to 454. The
        // screws at 88 and 472 sit in the middle of those walls.
        Path alcove = arch(106, 454, 62, 580);
        draw(c, alcove, plain(hex("#2F7F8C")));
        clipped(c, alcove, [&] {
            // Circle and rectangle meet at y = 236 to form a smaller, lighter arch inside the
            // alcove.
            fill(c, circle(280, 236, 150), withAlpha(hex("#3E97A3"), 1));
            fill(c, roundRect(130, 236, 300, 400, 0), withAlpha(hex("#3E97A3"), 1));
        });
        // gleam on the arch
        clipped(c, tower, [&] {
            // Radius 192 lies halfway between the tower's 210 and the alcove's 174, which keeps
            // the gleam on the band between them, at the upper left.
            stroke(c, [](cairo_t* cr) { cairo_arc(cr, 280, 230, 192, kPi * 1.08, kPi * 1.42); },
                   withAlpha(ink::white, 0.45), 12);
        });
        for (double y : {300.0, 420.0, 540.0}) {
            draw(c, circle(88, y, 7), plain(kChrome));
            draw(c, circle(472, y, 7), plain(kChrome));
        }
        // spindle with its blade
        draw(c, roundRect(230, 58, 100, 58, 24), plain(kChrome, Gleam::Oval));
        draw(c, roundRect(269, 110, 22, 330, 11), plain(kChrome, Gleam::Bar));
        // Both blades turn about the hub at (280, 450), not their own centres, so they form one
        // tilted line. The circle drawn after them hides where they meet.
        Path bladeA = rotated(ellipse(238, 450, 48, 17), 280, 450, -12);
        Path bladeB = rotated(ellipse(322, 450, 48, 17), 280, 450, -12);
        draw(c, bladeA, plain(kChrome, Gleam::Oval));
        draw(c, bladeB, plain(kChrome, Gleam::Oval));
        draw(c, circle(280, 450, 18), plain(hex("#B6C3D1")));
        // the light on top
        draw(c, roundRect(250, 8, 60, 30, 14), plain(hex("#FFD93D"), Gleam::Oval));
        // base, platform and the panel for the buttons
        Path base = roundRect(14, 548, 532, 192, 56);
        // Begins at 548 and covers the flat feet of tower and alcove at 580, so it must follow
        // both.
        draw(c, base, bodyLook);
        Path front = roundRect(40, 600, 480, 128, 44);
        draw(c, front, plain(panel));
        draw(c, ellipse(280, 560, 200, 30), plain(kChrome));
        fill(c, ellipse(280, 560, 128, 17), hex("#B6C3D1"));
        stroke(c, ellipse(280, 560, 128, 17), withAlpha(ink::plum, 0.7), c.ow * 0.7);
        clipped(c, base, [&] {
            fill(c, roundRect(30, 660, 10, 50, 5), withAlpha(ink::white, 0.4));
        });
        // Last, so the cup stands in front of spindle and platform. Its place is given in this
        // design space, and mixingCup opens a nested frame there.
        if (cupContents) mixingCup(c, cupPlaceInMachine(), cupContents);
    });
}

// A white glove pointing straight up, in the plum outline, ringed in white
// and with a soft shadow, so that it stands out on every background.
void pointingHand(Canvas& c, Box area) {
    inFrame(c, area, 392, 539, [&] {
        const Path finger = roundRect(136, 34, 118, 300, 59);
        const Path fist = roundRect(72, 208, 240, 234, 92);
        std::vector<Path> curled;
        // Fingers 80 high are spaced 64 apart, so neighbours overlap by 16 and leave no gap.
        for (int i = 0; i < 3; ++i) curled.push_back(roundRect(222, 216 + i * 64, 130, 80, 40));
        const Path thumb = rotated(roundRect(46, 292, 190, 78, 39), 141, 331, -24);
        const Path cuff = roundRect(92, 410, 224, 94, 34);
        std::vector<Path> all = curled;
        for (const Path& p : {finger, fist, thumb, cuff}) all.push_back(p);
        // the shadow, then a white ring outside the outline
        cairo_save(c.cr);
        cairo_translate(c.cr, 10, 12);
        for (const Path& p : all) {
            stroke(c, p, withAlpha(ink::plum, 0.25), c.ow);
            fill(c, p, withAlpha(ink::plum, 0.25));
        }
        cairo_restore(c.cr);
        // Reaches 10 beyond an ordinary outline on either side. All rings go down before the glove
        // itself, or one part's ring would cut across its neighbour.
        for (const Path& p : all) stroke(c, p, ink::white, c.ow + 20);
        Look glove = plain(ink::white, Gleam::None);
        glove.shade = 18;
        glove.shadeAmount = 0.12;
        for (const Path& p : curled) draw(c, p, glove);
        // A union, so no line crosses where the finger joins the fist. It also covers the inner
        // ends of the curled fingers, leaving their knuckles out on the right.
        drawUnion(c, {finger, fist}, glove);
        // the curled fingers' tips on the palm, the stitching on the back
        for (int i = 0; i < 3; ++i)
            stroke(c, curve({{236.0, 252.0 + i * 64}, {258.0, 258.0 + i * 64}}), withAlpha(ink::plum, 0.7), c.ow * 0.45);
        for (int i = 0; i < 3; ++i)
            stroke(c, curve({{150.0 + i * 34, 236}, {152.0 + i * 34, 290}}), withAlpha(ink::plum, 0.35), c.ow * 0.3);
        gleam(c, finger, Gleam::Bar, 0.5);
        draw(c, thumb, glove);
        // the cuff, rolled, with a bright band
        Look band = plain(hex("#FF5C8A"), Gleam::Bar);
        draw(c, cuff, band);
        clipped(c, cuff, [&] { fill(c, roundRect(92, 440, 224, 22, 0), withAlpha(ink::white, 0.85)); });
        // The white band ran over the inner half of the cuff's outline, so the line is drawn
        // again.
        stroke(c, cuff, ink::plum, c.ow);
    });
}

void house(Canvas& c, Box area) {
    inFrame(c, area, 200, 200, [&] {
        draw(c, roundRect(132, 30, 28, 56, 6), plain(hex("#C8704A")));
        draw(c, roundRect(38, 92, 124, 98, 14), plain(hex("#FFF6E0")));
        // Painted over chimney and walls: its slope hides the chimney's lower end at 86, and its
        // bottom edge at 98 overlaps the walls' top at 92.
        Path roof = polygon({{100, 20}, {186, 98}, {14, 98}});
        draw(c, roof, plain(hex("#F2545B"), Gleam::Oval));
        draw(c, roundRect(82, 124, 38, 66, 16), plain(hex("#A0613A")));
        fill(c, circle(110, 160, 4.5), ink::plum);
        draw(c, roundRect(128, 112, 26, 26, 6), plain(hex("#9ED8FF")));
    });
}

}  // namespace art

namespace art {

Picture tokenPicture(std::string path, int width, int height, double drawScale, Color face, Glyph glyph) {
    Picture p;
    p.path = std::move(path);
    p.width = width;
    p.height = height;
    p.drawScale = drawScale;
    // Captures copies of face and glyph because the picture is painted after this function has
    // returned. The glyph comes after the button and gets the centre and radius of its face.
    p.paint = [face, glyph](Canvas& c) {
        TokenFit t = fitToken(c);
        roundToken(c, t.centre, t.r, face, t.depth);
        glyph(c, t.centre, t.r);
    };
    return p;
}

void softShape(Canvas& c, const Path& p, Color col, double roundness) {
    // Thickens the path by half of roundness and rounds its corners, with the outline beyond that.
    // The fill then covers the inner part of the stroke, so roundness = 20 grows the shape by 10.
    tube(c, p, col, roundness);
    fill(c, p, col);
}

void letters(Canvas& c, const Path& text, Color col, double line) {
    // Half of this stroke lies inside the text and is hidden by the fill, leaving a line of the
    // given width outside and the letters at full thickness.
    stroke(c, text, ink::plum, 2 * line);
    fill(c, text, col);
}

}  // namespace art

namespace art {
void paperBag(Canvas& c, double left, double right, double top, double shoulder, double bottom, int teeth,
              const Look& look) {
    const double bulge = (right - left) * 0.09, depth = (shoulder - top) * 0.26, h = bottom - shoulder;
    const double mid = (left + right) / 2;
    Path bag = [=](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, left, top + depth);
        // Counts zigzag steps, not points: 4 gives peaks at 25% and 75% of the width and ends in a
        // valley. An even count makes the right corner match the left one.
        for (int i = 1; i <= teeth; ++i) cairo_line_to(cr, left + (right - left) * i / teeth, i % 2 ? top : top + depth);
        cairo_line_to(cr, right, shoulder);
        cairo_curve_to(cr, right + bulge, shoulder + 0.3 * h, right + bulge, shoulder + 0.75 * h, right + bulge * 0.5,
                       bottom - 0.09 * h);
        cairo_curve_to(cr, right + bulge * 0.2, bottom - 0.01 * h, right - bulge, bottom, mid, bottom);
        cairo_curve_to(cr, left + bulge, bottom, left - bulge * 0.2, bottom - 0.01 * h, left - bulge * 0.5,
                       bottom - 0.09 * h);
        cairo_curve_to(cr, left - bulge, shoulder + 0.75 * h, left - bulge, shoulder + 0.3 * h, left, shoulder);
        cairo_close_path(cr);
    };
    draw(c, bag, look);
    // The crease sags by 8 in the middle and takes the look's own outline width, so it matches the
    // bag's edge.
    stroke(c, curve({{left, shoulder}, {mid, shoulder + 8}, {right, shoulder}}), ink::plum, lineWidth(c, look));
}

void rainbowStripes(Canvas& c, Box area, double thickness, double wave, double outline) {
    const auto& bow = rainbowColors();
    for (size_t i = 0; i < bow.size(); ++i) {
        // Centres a stripe in its share of the height: with six colours over 60, the middles lie
        // at 5, 15 and so on to 55.
        const double y0 = area.y + area.h * (double(i) + 0.5) / double(bow.size());
        std::vector<Pt> pts;
        for (int k = 0; k <= 8; ++k)
            pts.push_back({area.x - thickness + (area.w + 2 * thickness) * k / 8.0, y0 + std::sin(k * 1.3 + double(i)) * wave});
        tube(c, curve(pts), lighter(bow[i], 0.45), thickness, outline);
    }
}

void drinkFill(Canvas& c, const Path& shape, const Flavor& f, const FlavorFill& how) {
    if (f.key != "rainbow") {
        flavorFill(c, shape, f, how);
        return;
    }
    // the rainbow's drink is striped, its sprinkles over the stripes
    fill(c, shape, f.base);
    clipped(c, shape, [&] {
        // Six stripes share the height but are a seventh of it thick, so some of the base colour
        // can show between them.
        rainbowStripes(c, how.area, how.area.h / 7, how.area.h / 40, c.ow * 0.6);
        scatterBits(c, f, how.area, how.bitSize, how.bits, c.ow * 0.55);
    });
    shade(c, shape, f.base, how.shadeDepth, how.shadeAmount);
}

void flavorFill(Canvas& c, const Path& shape, const Flavor& f, const FlavorFill& how) {
    fill(c, shape, f.base);
    clipped(c, shape, [&] {
        swirlRibbons(c, f, how.area, how.ribbon, c.ow * 0.6);
        const Box& a = how.area;
        // Bits go over the ribbons. The box is drawn in by 10 on each side, which keeps the
        // scatter away from the edge, so the area must be more than 20 wide and high.
        scatterBits(c, f, {a.x + 10, a.y + 10, a.w - 20, a.h - 20}, how.bitSize, how.bits, c.ow * 0.55);
    });
    // Comes after the clip has ended, as shade sets its own, and covers the ribbons and bits that
    // reach into the crescent.
    shade(c, shape, f.base, how.shadeDepth, how.shadeAmount);
}
}  // namespace art
