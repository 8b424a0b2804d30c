// The stickers drawer: stars, hearts, smiles, suns, moons, clouds, rainbows,
// flowers, butterflies, balloons, crowns and friendly animals, each with a
// white sticker border.
#include "decorate_items.h"

#include <cmath>
#include <string>

namespace art {

namespace deco {

namespace {

// The third argument of stickerBorder() for each sticker in this drawer, since sticker() is the
// one place that calls it. A change here affects all the designs at once.
constexpr double kBorder = 7;

// The gap is measured from the centre to each eye, so the pupils stand 2 * gap apart. The white
// glint is shifted up and left on both eyes rather than mirrored, as if lit from one side. With
// gap 0 both passes land on the same spot and give a single eye, which the fish uses for its side
// view.
void eyes(Canvas& c, Pt o, double gap, double r) {
    for (int s : {-1, 1}) {
        fill(c, circle(o.x + s * gap, o.y, r), ink::plum);
        fill(c, circle(o.x + s * gap - r * 0.3, o.y - r * 0.35, r * 0.38), ink::white);
    }
}

void happyFace(Canvas& c, Pt o, double s, bool cheeks = true) {
    eyes(c, {o.x, o.y - s * 0.08}, s * 0.2, s * 0.07);
    stroke(c, curve({{o.x - s * 0.14, o.y + s * 0.08}, {o.x, o.y + s * 0.2}, {o.x + s * 0.14, o.y + s * 0.08}}), ink::plum,
           c.ow * 0.9);
    if (cheeks)
        for (int side : {-1, 1}) fill(c, ellipse(o.x + side * s * 0.32, o.y + s * 0.08, s * 0.08, s * 0.05), withAlpha(hex("#FF7EB6"), 0.7));
}

// A sticker: the white border around the parts, then the art.
Paint sticker(std::function<std::vector<Path>()> outline, std::function<void(Canvas&)> art) {
    // Both callables are captured by copy, so the returned Paint stays valid after the builder's
    // arguments and locals are gone. The outline is rebuilt on each paint. The border has to go
    // down first, because the art is painted over it. Nothing ties the two callables together: a
    // part moved or resized in the art needs the same change in the outline, or the border stops
    // following it.
    return [=](Canvas& c) {
        stickerBorder(c, outline(), kBorder);
        art(c);
    };
}

// The outline and the art repeat the same star arguments, so edit them as a pair. The face is
// centred at y = 10, a little below the star's own y of 4.
Paint starSticker(Color col, bool face) {
    return sticker([] { return std::vector<Path>{star(0, 4, 52, 24, 5)}; },
                   [=](Canvas& c) {
                       draw(c, star(0, 4, 52, 24, 5), flat(col, Gleam::Oval));
                       if (face) happyFace(c, {0, 10}, 44);
                   });
}

// Same pattern as the star: the heart's arguments appear once for the border and once for the art,
// and must agree.
Paint heartSticker(Color col, bool face) {
    return sticker([] { return std::vector<Path>{heart(0, 6, 110)}; },
                   [=](Canvas& c) {
                       draw(c, heart(0, 6, 110), flat(col, Gleam::Oval));
                       if (face) happyFace(c, {0, 0}, 50);
                   });
}

// Mood 1 changes only the eyes and mood 2 changes only the mouth. Any other value gives open eyes
// with a plain smile, so the two tests below are independent rather than one chain.
Paint smileSticker(Color col, int mood) {
    return sticker([] { return std::vector<Path>{circle(0, 0, 48)}; },
                   [=](Canvas& c) {
                       Look l = flat(col, Gleam::Oval);
                       l.shade = 5;
                       draw(c, circle(0, 0, 48), l);
                       if (mood == 1) {  // a wink
                           // The wink is asymmetric, so it can't use eyes(): a plain dot on the
                           // left, and on the right a short arc whose middle point is 4 higher
                           // than its ends.
                           fill(c, circle(-16, -10, 6), ink::plum);
                           stroke(c, curve({{10, -10}, {16, -14}, {22, -10}}), ink::plum, c.ow);
                       } else {
                           eyes(c, {0, -10}, 16, 6.5);
                       }
                       if (mood == 2) {  // a big open laugh
                           // With y pointing down, an arc from 0 to kPi runs through the bottom
                           // half of the circle. The mouth therefore covers y = 8 to 28, and
                           // closing the path draws the straight upper lip. The tongue, at y = 15
                           // to 25, fits inside it and is filled afterwards so that it shows.
                           Path mouth = [](cairo_t* cr) {
                               // Starting a new sub-path stops cairo from joining the arc to
                               // whatever current point is left over. The other hand-built paths
                               // here begin in the same way for the same reason.
                               cairo_new_sub_path(cr);
                               cairo_arc(cr, 0, 8, 20, 0, kPi);
                               cairo_close_path(cr);
                           };
                           draw(c, mouth, flat(hex("#B03050"), Gleam::None, c.ow * 0.8));
                           fill(c, ellipse(0, 20, 9, 5), hex("#FF8FA8"));
                       } else {
                           stroke(c, curve({{-20, 10}, {0, 24}, {20, 10}}), ink::plum, c.ow);
                       }
                       for (int s : {-1, 1}) fill(c, ellipse(s * 30.0, 10, 7, 4.5), withAlpha(hex("#FF7EB6"), 0.7));
                   });
}

Paint sunSticker(Color col, Color rays) {
    return sticker(
        [] {
            std::vector<Path> p = {circle(0, 0, 34)};
            // Ten rays at 36 degree steps close the full 360. Each is built pointing right from x
            // = 38 to 56 and then turned about the origin, so it starts 4 clear of the disc's
            // radius of 34. The art repeats this loop with the same numbers.
            for (int i = 0; i < 10; ++i) p.push_back(rotated(roundRect(38, -7, 18, 14, 7), 0, 0, i * 36.0));
            return p;
        },
        [=](Canvas& c) {
            for (int i = 0; i < 10; ++i) draw(c, rotated(roundRect(38, -7, 18, 14, 7), 0, 0, i * 36.0), flat(rays, Gleam::None));
            draw(c, circle(0, 0, 34), flat(col, Gleam::Oval));
            happyFace(c, {0, 2}, 46);
        });
}

Paint moonSticker(Color col, bool stars) {
    auto crescent = [] {
        // the disc with a bite taken out where a second disc overlaps it
        return Path([](cairo_t* cr) {
            const double R = 46, r = 40, bx = 24, by = -16;
            // The two circles cross at two points, found with the law of cosines. Here d is about
            // 28.8 and base, the direction from the moon's centre to the bite's centre, about
            // -33.7 degrees. The acos calls need the circles to really cross, so d must stay
            // between R - r = 6 and R + r = 86; outside that range the angles become NaN.
            const double d = std::hypot(bx, by), base = std::atan2(by, bx);
            // This is the half-angle at the moon's centre between base and a crossing point, about
            // 59.5 degrees with these sizes.
            const double a = std::acos((d * d + R * R - r * r) / (2 * d * R));  // on the outer disc
            // The matching half-angle seen from the bite's centre, about 82.1 degrees. It is
            // measured from base + kPi, the direction pointing back to the moon's centre.
            const double b = std::acos((d * d + r * r - R * R) / (2 * d * r));  // on the bite
            cairo_new_sub_path(cr);
            // Goes the long way round the outer disc, from about 25.8 to 266.8 degrees, skipping
            // the part inside the bite. Adding 2 * kPi keeps the end angle larger than the start.
            cairo_arc(cr, 0, 0, R, base + a, base - a + 2 * kPi);
            // Starts exactly where the outer arc ended, near (-2.5, -45.9), so no stray line joins
            // the two. It must run in the negative direction to follow the bite's edge nearest the
            // moon's centre and come back to the first point, near (41.4, 20). A positive arc
            // would bulge outwards instead.
            cairo_arc_negative(cr, bx, by, r, base + kPi + b, base + kPi - b);
            cairo_close_path(cr);
        });
    };
    return sticker(
        [=] {
            std::vector<Path> p = {crescent()};
            // The star joins the outline only when the art also draws it, so both tests on stars
            // have to stay in step.
            if (stars) p.push_back(star(36, -34, 14, 6, 5));
            return p;
        },
        [=](Canvas& c) {
            draw(c, crescent(), flat(col, Gleam::Oval));
            // A single eye and a small mouth on the thick left side of the crescent; the bite has
            // removed the area to the right where a second eye would go.
            fill(c, circle(-22, 8, 3.5), ink::plum);
            stroke(c, curve({{-26, 18}, {-18, 22}, {-10, 18}}), ink::plum, c.ow * 0.8);
            if (stars) draw(c, star(36, -34, 14, 6, 5), flat(hex("#FFD93D"), Gleam::None, c.ow * 0.8));
        });
}

// Shared by the border and the art so the cloud's shape is defined once. The value dy shifts all
// four parts together.
std::vector<Path> cloudParts(double dy) {
    return {circle(0, -8 + dy, 26), circle(-26, 6 + dy, 18), circle(28, 6 + dy, 20), roundRect(-44, 2 + dy, 90, 26, 13)};
}

// Kind 1 adds rain and a greyer cloud, kind 2 adds a sun, and other values give the plain white
// cloud.
Paint cloudSticker(int kind) {
    return sticker(
        [=] {
            auto p = cloudParts(0);
            // A plain circle represents each drop in the outline. The centres come out as (-20,
            // 46), (0, 52) and (20, 46), the middle one lower because of i % 2. The art computes x
            // and y with the same formulas.
            if (kind == 1)
                for (int i = 0; i < 3; ++i) p.push_back(circle(-20 + i * 20.0, 46 + (i % 2) * 6.0, 6));
            return p;
        },
        [=](Canvas& c) {
            if (kind == 1)
                for (int i = 0; i < 3; ++i) {
                    double x = -20 + i * 20.0, y = 46 + (i % 2) * 6.0;
                    // The drop starts at its tip, 10 above y, and swells to 6 either side. The
                    // first curve ends at (x + 6, y + 2), exactly where the half circle begins,
                    // and the last curve mirrors it back to the tip.
                    Path drop = [=](cairo_t* cr) {
                        cairo_new_sub_path(cr);
                        cairo_move_to(cr, x, y - 10);
                        cairo_curve_to(cr, x + 4, y - 4, x + 6, y, x + 6, y + 2);
                        cairo_arc(cr, x, y + 2, 6, 0, kPi);
                        cairo_curve_to(cr, x - 6, y, x - 4, y - 4, x, y - 10);
                        cairo_close_path(cr);
                    };
                    draw(c, drop, flat(hex("#4D96FF"), Gleam::None, c.ow * 0.7));
                }
            // Drawn before the cloud so that the cloud covers the lower part and the sun seems to
            // peep out from behind.
            if (kind == 2) draw(c, circle(30, -22, 20), flat(hex("#FFD93D"), Gleam::Oval));
            drawUnion(c, cloudParts(0), flat(kind == 1 ? hex("#DCE5EE") : ink::white, Gleam::None));
            happyFace(c, {0, 6}, 40);
        });
}

// Kind 1 uses paler bands, and kind 2 ends the bow in stars instead of clouds. The outline is the
// same for every kind: the half disc plus a circle of radius 16 at each foot.
Paint rainbowSticker(int kind) {
    return sticker(
        [=] {
            return std::vector<Path>{[](cairo_t* cr) {
                                         cairo_new_sub_path(cr);
                                         cairo_arc(cr, 0, 24, 58, kPi, 2 * kPi);
                                         cairo_close_path(cr);
                                     },
                                     circle(-48, 28, 16), circle(48, 28, 16)};
        },
        [=](Canvas& c) {
            const auto& bow = rainbowColors();
            // One band is an eighth of the outer radius, 7.25 units.
            const double w = 58.0 / 8;
            for (size_t i = 0; i < bow.size(); ++i) {
                // Each band is a filled half disc, not a ring. They are painted from the largest
                // inwards, so each one covers the middle of the one before and leaves 7.25 of it
                // showing. Reversing the loop would leave only the outermost colour visible.
                Path band = [=](cairo_t* cr) {
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, 0, 24, 58 - w * double(i), kPi, 2 * kPi);
                    cairo_close_path(cr);
                };
                fill(c, band, kind == 1 ? lighter(bow[i], 0.45) : bow[i]);
            }
            // Cuts the opening under the bow by painting white over it. Its radius is 58 - 43.5 =
            // 14.5, the same as a band with index 6 would have, so at most six colours remain
            // visible.
            fill(c, [](cairo_t* cr) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, 0, 24, 58 - 58.0 / 8 * 6, kPi, 2 * kPi);
                cairo_close_path(cr);
            }, ink::white);
            // The bands are filled without a line, so the outer edge is stroked once here. This
            // comes before the feet so that the clouds or stars cover its corners.
            stroke(c, [](cairo_t* cr) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, 0, 24, 58, kPi, 2 * kPi);
                cairo_close_path(cr);
            }, ink::plum, c.ow);
            if (kind != 2) {
                drawUnion(c, {circle(-48, 28, 16), circle(-36, 32, 12)}, flat(ink::white, Gleam::None));
                drawUnion(c, {circle(48, 28, 16), circle(36, 32, 12)}, flat(ink::white, Gleam::None));
            } else {
                draw(c, star(-48, 26, 14, 6, 5), flat(hex("#FFD93D"), Gleam::None, c.ow * 0.8));
                draw(c, star(48, 26, 14, 6, 5), flat(hex("#FFD93D"), Gleam::None, c.ow * 0.8));
            }
        });
}

Paint flowerSticker(Color petal, Color middle, int petals, bool face) {
    auto parts = [=] {
        std::vector<Path> p;
        // Petal centres lie on a circle of radius 30, spread evenly for any positive count: 5
        // petals are 72 degrees apart and 8 are 45. With a petal radius of 22 the flower reaches
        // 52 from the centre. The art repeats this formula.
        for (int i = 0; i < petals; ++i) p.push_back(circle(30 * std::cos(rad(i * 360.0 / petals)), 30 * std::sin(rad(i * 360.0 / petals)), 22));
        p.push_back(circle(0, 0, 24));
        return p;
    };
    return sticker(parts, [=](Canvas& c) {
        for (int i = 0; i < petals; ++i)
            draw(c, circle(30 * std::cos(rad(i * 360.0 / petals)), 30 * std::sin(rad(i * 360.0 / petals)), 22),
                 flat(petal, Gleam::None));
        // Comes after the petals so that it hides their inner ends and the places where they
        // overlap.
        draw(c, circle(0, 0, 24), flat(middle, Gleam::Oval));
        if (face) happyFace(c, {0, 2}, 34, false);
    });
}

Paint butterflySticker(Color a, Color b) {
    // The order of this list matters: 0 and 1 are the upper wings, 2 and 3 the lower ones, and 4
    // is the body. Left and right use opposite rotation angles to mirror each other.
    auto wings = [] {
        return std::vector<Path>{rotated(ellipse(-28, -16, 28, 22), -28, -16, -30), rotated(ellipse(28, -16, 28, 22), 28, -16, 30),
                                 rotated(ellipse(-22, 22, 20, 16), -22, 22, 30), rotated(ellipse(22, 22, 20, 16), 22, 22, -30),
                                 roundRect(-7, -30, 14, 62, 7)};
    };
    return sticker(wings, [=](Canvas& c) {
        auto w = wings();
        // Stops at 4 to leave out the body, which is drawn later in its own brown so that it lies
        // over the inner edges of the wings. The first two wings take colour a and the other two
        // colour b.
        for (int i = 0; i < 4; ++i) draw(c, w[size_t(i)], flat(i < 2 ? a : b, Gleam::Oval));
        for (Pt p : {Pt{-30, -16}, Pt{30, -16}}) fill(c, circle(p.x, p.y, 8), withAlpha(ink::white, 0.8));
        for (Pt p : {Pt{-22, 22}, Pt{22, 22}}) fill(c, circle(p.x, p.y, 5), withAlpha(ink::white, 0.8));
        draw(c, roundRect(-7, -30, 14, 62, 7), flat(hex("#5A3420"), Gleam::None));
        stroke(c, curve({{-3, -30}, {-10, -44}, {-16, -48}}), ink::plum, c.ow * 0.8);
        stroke(c, curve({{3, -30}, {10, -44}, {16, -48}}), ink::plum, c.ow * 0.8);
    });
}

// The number of colours decides the number of balloons. An empty list gives no parts and no art,
// and the n - 1 below is then not evaluated, since both loops are skipped.
Paint balloonSticker(std::vector<Color> cols) {
    const size_t n = cols.size();
    auto parts = [=] {
        std::vector<Path> p;
        for (size_t i = 0; i < n; ++i) {
            // Centres the row on 0 with 34 between neighbours: three balloons get x = -34, 0 and
            // 34, two get -17 and 17. The index is cast to double first because an unsigned
            // subtraction could not go negative. Odd-numbered balloons also float 12 higher.
            double x = (double(i) - (n - 1) / 2.0) * 34;
            p.push_back(ellipse(x, -20 - (i % 2) * 12.0, 26, 32));
            // An upright bar stands for the string in the outline, placed at x * 0.3, where the
            // drawn string ends.
            p.push_back(roundRect(x * 0.3 - 3, 0, 6, 56, 3));
        }
        return p;
    };
    return sticker(parts, [=](Canvas& c) {
        for (size_t i = 0; i < n; ++i) {
            double x = (double(i) - (n - 1) / 2.0) * 34, y = -20 - (i % 2) * 12.0;
            // Each string leaves the bottom of its balloon and drifts towards the middle, ending
            // at x * 0.3. For x = 34 it passes 20.4 and stops at 10.2, so the strings seem to
            // gather in one hand. All strings are drawn in a loop of their own, so no string
            // crosses over a balloon.
            stroke(c, curve({{x, y + 32}, {x * 0.6, y + 50}, {x * 0.3, 54}}), ink::plum, c.ow * 0.6);
        }
        for (size_t i = 0; i < n; ++i) {
            double x = (double(i) - (n - 1) / 2.0) * 34, y = -20 - (i % 2) * 12.0;
            draw(c, ellipse(x, y, 26, 32), flat(cols[i], Gleam::Oval));
            // The knot's tip, at y + 30, lies just inside the balloon, whose bottom is at y + 32,
            // so the two join without a gap.
            draw(c, polygon({{x - 5, y + 36}, {x + 5, y + 36}, {x, y + 30}}), flat(cols[i], Gleam::None, c.ow * 0.6));
        }
    });
}

Paint crownSticker(Color gold, Color gem) {
    // Keeps the seven corners in one place, as both the border and the art call it. The peaks are
    // at y = -26, -40 and -26, where the tip gems are centred.
    auto shape = [] { return Path(polygon({{-50, 30}, {-54, -26}, {-26, 0}, {0, -40}, {26, 0}, {54, -26}, {50, 30}})); };
    return sticker([=] { return std::vector<Path>{shape()}; },
                   [=](Canvas& c) {
                       Look l = flat(gold, Gleam::Oval);
                       l.shade = 5;
                       draw(c, shape(), l);
                       for (Pt p : {Pt{-54, -26}, Pt{0, -40}, Pt{54, -26}}) draw(c, circle(p.x, p.y, 7), flat(gem, Gleam::None, c.ow * 0.7));
                       // The band covers y = 14 to 26, so its gems at y = 20 sit on its middle
                       // line. They have to be drawn after it.
                       draw(c, roundRect(-50, 14, 100, 12, 4), flat(darker(gold, 0.12), Gleam::None, c.ow * 0.7));
                       for (double x : {-26.0, 0.0, 26.0}) draw(c, circle(x, 20, 5), flat(gem, Gleam::None, c.ow * 0.5));
                   });
}

// ---------------------------------------------------------------- animals

struct Animal {
    // Not every kind uses each colour. The inner colour fills the ears of cats, bunnies and bears
    // and the muzzle of dogs and bears. The nose colour is read for cats, dogs, bunnies, bears and
    // unicorns. Pandas, frogs and ducks use neither.
    Color fur, inner, nose;
    int kind;  // 0 cat, 1 dog, 2 bunny, 3 bear, 4 panda, 5 unicorn, 6 frog, 7 duck
};

// Returns the left ear first and then the right. The unicorn adds its horn as a third entry, and
// animalSticker() relies on these positions. For the frog the "ears" are the bumps that hold its
// eyes. A duck, like any unlisted kind, gets an empty list.
std::vector<Path> animalEars(const Animal& a) {
    switch (a.kind) {
        case 0: return {polygon({{-44, -12}, {-40, -58}, {-8, -36}}), polygon({{44, -12}, {40, -58}, {8, -36}})};
        case 1: return {rotated(ellipse(-44, 0, 14, 30), -44, 0, 18), rotated(ellipse(44, 0, 14, 30), 44, 0, -18)};
        case 2: return {rotated(ellipse(-18, -62, 12, 34), -18, -62, -10), rotated(ellipse(18, -62, 12, 34), 18, -62, 10)};
        case 3:
        case 4: return {circle(-32, -34, 15), circle(32, -34, 15)};
        case 5: return {polygon({{-36, -20}, {-32, -56}, {-10, -38}}), polygon({{36, -20}, {32, -56}, {10, -38}}),
                        polygon({{-8, -38}, {0, -82}, {8, -38}})};
        case 6: return {circle(-24, -34, 17), circle(24, -34, 17)};
        default: return {};
    }
}

// Used for both the border and the art. The frog's head is wide and flat and the duck's a little
// larger than the rest.
Path animalHead(const Animal& a) {
    if (a.kind == 6) return ellipse(0, 0, 50, 36);
    if (a.kind == 7) return circle(0, -2, 44);
    return circle(0, 0, 42);
}

// Paints from back to front: ears (and mane), then the head over their bases, then the face chosen
// by kind. The Animal is taken by value and copied into both lambdas.
Paint animalSticker(Animal a) {
    return sticker(
        [=] {
            auto p = animalEars(a);
            p.push_back(animalHead(a));
            if (a.kind == 7) p.push_back(ellipse(0, 16, 24, 11));
            return p;
        },
        [=](Canvas& c) {
            Look fur = flat(a.fur, Gleam::None);
            auto ears = animalEars(a);
            if (a.kind == 5) {
                // the mane behind the head, then ears and horn
                const auto& bow = rainbowColors();
                // Reads the first five rainbow colours without a bounds check, so rainbowColors()
                // has to hold at least that many.
                for (int i = 0; i < 5; ++i) draw(c, circle(-30 + i * 6.0, -30 + i * 12.0, 14), flat(lighter(bow[size_t(i)], 0.3), Gleam::None));
                for (int i = 0; i < 2; ++i) draw(c, ears[size_t(i)], fur);
                Path horn = ears[2];
                fill(c, horn, hex("#FFD93D"));
                // The slanted stripes are wider than the horn, so they are clipped to it. The
                // horn's line is stroked afterwards to cover their cut ends.
                clipped(c, horn, [&] {
                    for (int i = 0; i < 4; ++i) stroke(c, curve({{-10, -44 - i * 10.0}, {10, -50 - i * 10.0}}), hex("#FFB000"), 3);
                });
                stroke(c, horn, ink::plum, c.ow);
            } else {
                for (auto& e : ears) draw(c, e, a.kind == 4 ? flat(hex("#3B2A3A"), Gleam::None) : fur);
                // The inner ear is the ear's own path shrunk to 0.55 by 0.6 about a point chosen
                // per kind: (±34, -40) for a cat, (±18, -60) for a bunny, (±32, -34) for a bear.
                // Index 0 is the left ear and takes the negative x. Dogs and pandas keep plain
                // ears.
                if (a.kind == 0 || a.kind == 2 || a.kind == 3)
                    for (size_t i = 0; i < ears.size(); ++i)
                        fill(c, scaledAbout(ears[i], i ? (a.kind == 2 ? 18 : a.kind == 3 ? 32 : 34) : (a.kind == 2 ? -18 : a.kind == 3 ? -32 : -34),
                                            a.kind == 2 ? -60 : a.kind == 3 ? -34 : -40, 0.55, 0.6),
                             a.inner);
            }
            Look head = flat(a.fur, Gleam::Oval);
            head.shade = 4;
            draw(c, animalHead(a), head);
            switch (a.kind) {
                case 4:  // panda patches
                    for (int s : {-1, 1}) fill(c, rotated(ellipse(s * 16.0, -4, 11, 14), s * 16.0, -4, s * 30.0), hex("#3B2A3A"));
                    // White dots replace eyes() here, as its dark pupils would hardly show on the
                    // dark patches.
                    for (int s : {-1, 1}) fill(c, circle(s * 15.0, -6, 4.5), ink::white);
                    fill(c, ellipse(0, 12, 8, 6), ink::plum);
                    break;
                case 6:  // frog: eyes on top, wide smile
                    for (int s : {-1, 1}) {
                        // Centred on the bumps from animalEars(), with radius 12 inside their 17.
                        // Drawing them after the head matters, because the head would otherwise
                        // cover their lower part.
                        draw(c, circle(s * 24.0, -34, 12), flat(ink::white, Gleam::None, c.ow * 0.7));
                        fill(c, circle(s * 24.0, -33, 6), ink::plum);
                    }
                    stroke(c, curve({{-28, 8}, {0, 22}, {28, 8}}), ink::plum, c.ow);
                    for (int s : {-1, 1}) fill(c, ellipse(s * 34.0, 10, 7, 4.5), withAlpha(hex("#FF7EB6"), 0.7));
                    break;
                case 7:  // duck: a beak and a curl on top
                    draw(c, ellipse(0, 16, 24, 11), flat(hex("#FF9F43"), Gleam::None));
                    stroke(c, curve({{-20, 16}, {20, 16}}), withAlpha(ink::plum, 0.6), c.ow * 0.6);
                    eyes(c, {0, -12}, 16, 6);
                    // The curl begins at y = -46, the very top of the duck's head (centre -2,
                    // radius 44).
                    stroke(c, curve({{0, -46}, {6, -56}, {-2, -62}}), ink::plum, c.ow);
                    break;
                default: {
                    eyes(c, {0, -6}, 16, 6);
                    Pt snout = {0, 14};
                    // The muzzle goes first so that the nose and mouth lie on top of it.
                    if (a.kind == 1 || a.kind == 3) fill(c, ellipse(0, 16, 17, 13), a.inner);
                    fill(c, ellipse(snout.x, snout.y - 2, 6, 4.5), a.nose);
                    stroke(c, curve({{-9, 18}, {-4, 22}, {0, 18}, {4, 22}, {9, 18}}), ink::plum, c.ow * 0.7);
                    if (a.kind == 0)
                        for (int s : {-1, 1})
                            for (int k = 0; k < 2; ++k)
                                stroke(c, curve({{s * 14.0, 12.0 + k * 6}, {s * 34.0, 8.0 + k * 10}}), withAlpha(ink::plum, 0.7), c.ow * 0.5);
                    if (a.kind == 2)
                        for (int s : {-1, 1}) fill(c, ellipse(s * 26.0, 12, 7, 4.5), withAlpha(hex("#FF7EB6"), 0.7));
                    if (a.kind == 1) fill(c, rotated(ellipse(0, 30, 6, 8), 0, 30, 0), hex("#FF7E9E"));
                    break;
                }
            }
        });
}

// For one-off designs whose outline and art are written in place inside stickers().
Paint iconSticker(std::function<std::vector<Path>()> parts, std::function<void(Canvas&)> art) { return sticker(parts, art); }

// Builds the 80 designs in the order given by the number ranges in the group comments. Inserting
// or removing one in the middle shifts the number of each later sticker, so a new design is least
// disruptive at the end.
std::vector<Paint> stickers() {
    std::vector<Paint> v;
    // stars (1-5), hearts (6-10), smiles (11-14)
    for (const char* col : {"#FFD93D", "#FF7EB6", "#4D96FF", "#6BCB77", "#9B6BE8"}) v.push_back(starSticker(hex(col), false));
    for (const char* col : {"#F2545B", "#FF7EB6", "#9B6BE8", "#FF9F43", "#3FC1C9"}) v.push_back(heartSticker(hex(col), false));
    v.push_back(smileSticker(hex("#FFD93D"), 0));
    v.push_back(smileSticker(hex("#FF9EC4"), 1));
    v.push_back(smileSticker(hex("#9ED8FF"), 2));
    v.push_back(smileSticker(hex("#B8F0C2"), 0));
    // suns (15-17), moons (18-20), clouds (21-23), rainbows (24-26)
    v.push_back(sunSticker(hex("#FFD93D"), hex("#FF9F43")));
    v.push_back(sunSticker(hex("#FFE680"), hex("#FFD93D")));
    v.push_back(sunSticker(hex("#FFB347"), hex("#F2545B")));
    v.push_back(moonSticker(hex("#FFE680"), false));
    v.push_back(moonSticker(hex("#FFE680"), true));
    v.push_back(moonSticker(hex("#D7C2FF"), true));
    for (int k = 0; k < 3; ++k) v.push_back(cloudSticker(k));
    for (int k = 0; k < 3; ++k) v.push_back(rainbowSticker(k));
    // flowers (27-31)
    v.push_back(flowerSticker(hex("#FF9EC4"), hex("#FFD93D"), 5, true));
    v.push_back(flowerSticker(hex("#FFFFFF"), hex("#FFD93D"), 8, false));
    v.push_back(flowerSticker(hex("#9B6BE8"), hex("#FFF1A8"), 6, true));
    v.push_back(flowerSticker(hex("#FF9F43"), hex("#F2545B"), 5, false));
    v.push_back(flowerSticker(hex("#AEDBFF"), hex("#FF7EB6"), 6, true));
    // butterflies (32-35), balloons (36-39), crowns (40-42)
    v.push_back(butterflySticker(hex("#FF7EB6"), hex("#FFB3C7")));
    v.push_back(butterflySticker(hex("#4D96FF"), hex("#AEDBFF")));
    v.push_back(butterflySticker(hex("#FF9F43"), hex("#FFD93D")));
    v.push_back(butterflySticker(hex("#9B6BE8"), hex("#6BCB77")));
    v.push_back(balloonSticker({hex("#F2545B")}));
    v.push_back(balloonSticker({hex("#4D96FF"), hex("#FFD93D")}));
    v.push_back(balloonSticker({hex("#6BCB77"), hex("#FF7EB6"), hex("#9B6BE8")}));
    v.push_back(balloonSticker({hex("#FF9F43")}));
    v.push_back(crownSticker(hex("#FFD23F"), hex("#F2545B")));
    v.push_back(crownSticker(hex("#FFD23F"), hex("#4D96FF")));
    v.push_back(crownSticker(hex("#FFB3C7"), hex("#9B6BE8")));
    // animals (43-63)
    const Animal animals[] = {
        {hex("#FF9F43"), hex("#FFC8A8"), hex("#FF7E9E"), 0}, {hex("#9C97AE"), hex("#FFD3E2"), hex("#FF7E9E"), 0},
        {hex("#FFFDF5"), hex("#FFC3E1"), hex("#FF7E9E"), 0}, {hex("#C98B4E"), hex("#F3D9B8"), ink::plum, 1},
        {hex("#F3D9B8"), hex("#FFFDF5"), ink::plum, 1},      {hex("#9C97AE"), hex("#DCE5EE"), ink::plum, 1},
        {hex("#FFFDF5"), hex("#FFC3E1"), hex("#FF7E9E"), 2}, {hex("#C9A27E"), hex("#FFD3E2"), hex("#FF7E9E"), 2},
        {hex("#D7C2FF"), hex("#FFC3E1"), hex("#FF7E9E"), 2}, {hex("#A0613A"), hex("#E3B876"), ink::plum, 3},
        {hex("#F3D9B8"), hex("#FFFDF5"), ink::plum, 3},      {hex("#FFFDF5"), hex("#FFFFFF"), ink::plum, 3},
        {hex("#FFFFFF"), hex("#FFFFFF"), ink::plum, 4},      {hex("#FFF6F0"), hex("#FFFFFF"), ink::plum, 4},
        {hex("#FFFFFF"), hex("#FFC3E1"), hex("#FF7E9E"), 5}, {hex("#FFE6F0"), hex("#FFC3E1"), hex("#FF7E9E"), 5},
        {hex("#E6F4FF"), hex("#FFC3E1"), hex("#FF7E9E"), 5}, {hex("#8ED84A"), hex("#FFFFFF"), ink::plum, 6},
        {hex("#6BCB77"), hex("#FFFFFF"), ink::plum, 6},      {hex("#FFD93D"), hex("#FFFFFF"), ink::plum, 7},
        {hex("#FFE680"), hex("#FFFFFF"), ink::plum, 7},
    };
    // The table's order gives cats 43-45, dogs 46-48, bunnies 49-51, bears 52-54, pandas 55-56,
    // unicorns 57-59, frogs 60-61 and ducks 62-63. Each entry is copied into its sticker, so the
    // local array may go away when the function returns.
    for (const Animal& a : animals) v.push_back(animalSticker(a));
    // planets (64-65), a rocket (66), ice-cream cones (67-68), a lollipop (69),
    // a cupcake (70), music notes (71-72), a lightning bolt (73), faces on a
    // heart and a star (74-77), a donut (78), fish (79-80)
    for (const char* col : {"#FF9F43", "#9B6BE8"}) {
        // Captured by value in the art, because the Paint outlives this loop variable. The loops
        // below do the same with their colours.
        Color body = hex(col);
        v.push_back(iconSticker([] { return std::vector<Path>{circle(0, 0, 36), ellipse(0, 0, 60, 14)}; },
                                [body](Canvas& c) {
                                    draw(c, circle(0, 0, 36), flat(body, Gleam::Oval));
                                    // Only the front half of the ring is drawn, so it appears to
                                    // pass behind the planet. The arc runs 0.1 radians past each
                                    // side to round the ends off. The scale turns a unit circle
                                    // into a 60 by 14 ellipse, and restoring it before any
                                    // stroking keeps the line width even.
                                    Path ring = [](cairo_t* cr) {
                                        cairo_new_sub_path(cr);
                                        cairo_save(cr);
                                        cairo_scale(cr, 60, 14);
                                        cairo_arc(cr, 0, 0, 1, -0.1, kPi + 0.1);
                                        cairo_restore(cr);
                                    };
                                    tube(c, ring, hex("#FFF1A8"), 7);
                                    happyFace(c, {0, -6}, 36, false);
                                }));
    }
    v.push_back(iconSticker(
        [] { return std::vector<Path>{roundRect(-20, -56, 40, 96, 20), polygon({{-20, 10}, {-40, 46}, {40, 46}, {20, 10}})}; },
        [](Canvas& c) {
            // The fins come before the hull, which then hides their inner edges. In the outline a
            // single trapezoid spans both fins.
            draw(c, polygon({{-20, 10}, {-40, 46}, {-16, 38}}), flat(hex("#F2545B"), Gleam::None));
            draw(c, polygon({{20, 10}, {40, 46}, {16, 38}}), flat(hex("#F2545B"), Gleam::None));
            draw(c, roundRect(-20, -56, 40, 96, 20), flat(hex("#F4F4F8"), Gleam::Oval));
            draw(c, circle(0, -16, 10), flat(hex("#4D96FF"), Gleam::Oval));
        }));
    for (const char* col : {"#FFB3C7", "#C8F2DC"}) {
        Color scoop = hex(col);
        v.push_back(iconSticker([] { return std::vector<Path>{circle(0, -20, 30), polygon({{-28, -6}, {28, -6}, {0, 60}})}; },
                                [scoop](Canvas& c) {
                                    Path cone = polygon({{-28, -6}, {28, -6}, {0, 60}});
                                    fill(c, cone, hex("#E8B25E"));
                                    // The waffle lines run well past the cone, from x = -72 to 72
                                    // over the seven steps, and the clip trims them. The cone's
                                    // line and then the scoop are painted afterwards to tidy the
                                    // edges.
                                    clipped(c, cone, [&] {
                                        for (int i = -3; i < 4; ++i) stroke(c, curve({{i * 14.0 - 30, -6}, {i * 14.0 + 30, 60}}), hex("#C98A3C"), c.ow * 0.6);
                                    });
                                    stroke(c, cone, ink::plum, c.ow);
                                    draw(c, bumpyCircle(0, -20, 28, 3, 9, 0), flat(scoop, Gleam::Oval));
                                    happyFace(c, {0, -18}, 34, true);
                                }));
    }
    v.push_back(iconSticker([] { return std::vector<Path>{circle(0, -14, 36), roundRect(-4, 10, 8, 50, 4)}; },
                            [](Canvas& c) {
                                // The stick starts at y = 14, inside the disc whose lower edge is
                                // at 22, so the disc hides its top.
                                tube(c, curve({{0, 14}, {0, 58}}), hex("#FFF6E8"), 7);
                                Path disc = circle(0, -14, 36);
                                fill(c, disc, hex("#FF7EB6"));
                                clipped(c, disc, [&] {
                                    std::vector<Pt> pts;
                                    // A spiral of 31 points whose radius grows from 2 to 36, the
                                    // disc's own radius, while turning 30 * 34 = 1020 degrees.
                                    // That is 12 units outwards per full turn, so the white line
                                    // of width 9 leaves about 3 of pink between its windings. The
                                    // clip trims it at the rim.
                                    for (int i = 0; i <= 30; ++i) pts.push_back(polar({0, -14}, 2 + 34 * i / 30.0, i * 34.0));
                                    stroke(c, curve(pts), ink::white, 9);
                                });
                                stroke(c, disc, ink::plum, c.ow);
                            }));
    v.push_back(iconSticker([] { return std::vector<Path>{circle(0, -14, 36), roundRect(-32, 0, 64, 46, 10)}; },
                            [](Canvas& c) {
                                draw(c, polygon({{-32, 0}, {32, 0}, {24, 46}, {-24, 46}}), flat(hex("#9ED8FF"), Gleam::None));
                                // Covers the top edge of the wrapper. The cherry follows last, at
                                // y = -40, to rest on top of the icing.
                                draw(c, bumpyCircle(0, -10, 30, 3, 9, 0), flat(hex("#FF9EC4"), Gleam::Oval));
                                drawBit(c, Bit::Cherry, {4, -40}, 28, 0, c.ow);
                            }));
    for (const char* col : {"#4D96FF", "#9B6BE8"}) {
        Color note = hex(col);
        v.push_back(iconSticker([] { return std::vector<Path>{ellipse(-16, 34, 20, 15), roundRect(0, -46, 10, 80, 5), roundRect(0, -50, 38, 20, 8)}; },
                                [note](Canvas& c) {
                                    // The head is tilted by -20 degrees and the flag by 12 about
                                    // its left end, whereas the outline uses upright shapes of
                                    // nearly the same size.
                                    drawUnion(c, {rotated(ellipse(-14, 34, 20, 15), -14, 34, -20), roundRect(0, -46, 10, 80, 5),
                                                  rotated(roundRect(0, -52, 38, 18, 8), 0, -52, 12)},
                                              flat(note, Gleam::Oval));
                                }));
    }
    v.push_back(iconSticker([] { return std::vector<Path>{polygon({{10, -56}, {-30, 6}, {-2, 6}, {-14, 56}, {30, -10}, {2, -10}})}; },
                            [](Canvas& c) {
                                // The same six corners as in the outline, in the same order;
                                // change both together.
                                draw(c, polygon({{10, -56}, {-30, 6}, {-2, 6}, {-14, 56}, {30, -10}, {2, -10}}), flat(hex("#FFD93D"), Gleam::Oval));
                            }));
    v.push_back(heartSticker(hex("#FF7EB6"), true));
    v.push_back(heartSticker(hex("#F2545B"), true));
    v.push_back(starSticker(hex("#FFD93D"), true));
    v.push_back(starSticker(hex("#9ED8FF"), true));
    v.push_back(iconSticker([] { return std::vector<Path>{circle(0, 0, 46)}; },
                            [](Canvas& c) {
                                Path ring = join({circle(0, 0, 46), circle(0, 0, 14)});
                                // Two circles joined in one path make a ring only under the
                                // even-odd rule, where the inner one counts as a hole. Cairo's
                                // clipping follows the fill rule too, so it stays set until the
                                // sprinkles are done.
                                cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_EVEN_ODD);
                                fill(c, ring, hex("#E3A85E"));
                                // The icing's hole has radius 18 against 14 for the dough, which
                                // leaves a rim of dough visible around the middle.
                                Path icing = join({bumpyCircle(0, -2, 36, 4, 10, 0), circle(0, -1, 18)});
                                fill(c, icing, hex("#FF9EC4"));
                                clipped(c, icing, [&] {
                                    // Fourteen sprinkles, 26 degrees apart, go almost once round:
                                    // the last is at 338. Their radius of 27 is halfway between
                                    // the icing's hole at 18 and its edge near 36.
                                    for (int i = 0; i < 14; ++i)
                                        drawBit(c, Bit::Sprinkle, polar({0, -2}, 27, i * 26.0), 9, i * 40.0, c.ow * 0.4, i);
                                });
                                stroke(c, icing, ink::plum, c.ow * 0.7);
                                stroke(c, circle(0, 0, 46), ink::plum, c.ow);
                                stroke(c, circle(0, 0, 14), ink::plum, c.ow);
                                // Filling after the stroke hides the inner half of that line and
                                // turns the hole white.
                                fill(c, circle(0, 0, 14), ink::white);
                                // Puts back cairo's default rule, so that whatever is painted next
                                // on this context is not filled with even-odd.
                                cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_WINDING);
                            }));
    for (const char* col : {"#FF9F43", "#3FC1C9"}) {
        Color body = hex(col);
        v.push_back(iconSticker([] { return std::vector<Path>{ellipse(-6, 0, 40, 28), polygon({{28, 0}, {56, -26}, {56, 26}})}; },
                                [body](Canvas& c) {
                                    // The tail goes first, as the body reaches x = 34 and so
                                    // covers the tail's tip at 28.
                                    draw(c, polygon({{28, 0}, {56, -26}, {56, 26}}), flat(darker(body, 0.1), Gleam::None));
                                    draw(c, ellipse(-6, 0, 40, 28), flat(body, Gleam::Oval));
                                    // The gap of 0 gives the one eye of a fish seen from the side,
                                    // facing left.
                                    eyes(c, {-24, -6}, 0, 5);
                                    stroke(c, curve({{-38, 8}, {-32, 12}, {-26, 8}}), ink::plum, c.ow * 0.7);
                                    for (int i = 0; i < 2; ++i)
                                        stroke(c, curve({{-2.0 + i * 14, -18}, {4.0 + i * 14, 0}, {-2.0 + i * 14, 18}}),
                                               withAlpha(ink::white, 0.7), c.ow * 0.7);
                                }));
    }
    return v;
}

}  // namespace

// The drawer's only entry point, as everything above has internal linkage. The list is built anew
// on each call, and the order of stickers() is what the numbering rests on.
void addStickers(Catalog& cat, int pixels) {
    addNumbered(cat, "assets/images/decorate/stickers/sticker", stickers(), 100, pixels, 3.5);
}

}  // namespace deco

}  // namespace art
