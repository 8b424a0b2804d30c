/*
 * Holds the table of shake flavors and draws what floats in them. A caller looks up a row with
 * flavor() and passes it to scatterBits(), which picks places and hands each bit to drawBit(), or
 * to swirlRibbons(), which lays wavy bands of the row's swirl colors. The random choices come from
 * the canvas's own generator, so adding, removing or reordering random draws changes what is
 * painted after them. Sizes scale with the s or size argument, while outline widths are passed
 * separately.
 */
#include "flavors.h"

#include <cmath>

namespace art {

namespace {
const Color kChocolate = hex("#5A3420");
const Color kDarkChocolate = hex("#3E2416");
const Color kLeaf = hex("#5EBB46");
const Color kStem = hex("#5E8C31");
}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid. The order
// matters, since drawBit() picks from this list by index.
const std::vector<Color>& rainbowColors() {
    static const std::vector<Color> colors = {hex("#F2545B"), hex("#FF9F43"), hex("#FFD93D"),
                                              hex("#6BCB77"), hex("#4D96FF"), hex("#9B6BE8")};
    return colors;
}

const std::vector<Flavor>& flavors() {
    using B = Bit;
    // The first row doubles as the fallback of flavor(), so moving it changes what an unknown key
    // gets. Empty lists have a meaning: without bits scatterBits() paints nothing, without swirls
    // swirlRibbons() paints nothing, and without bit colors drawBit() uses its own.
    static const std::vector<Flavor> table = {
        {"rainbow", hex("#FFF4E6"), hex("#DCD3FF"), hex("#9B7BEA"), {}, {B::Sprinkle}, rainbowColors()},
        {"vanilla", hex("#F7E7B4"), hex("#FFD98A"), hex("#D39B2F"), {}, {B::Speck}, {}},
        {"strawberry", hex("#F78FB3"), hex("#FFD3E2"), hex("#E2557F"), {}, {B::StrawberryBit}, {}},
        {"mintchocolatechip", hex("#9EE6C4"), hex("#D3F5E5"), hex("#34A57C"), {}, {B::Chip}, {}},
        {"chocorainbow", hex("#7B4A2E"), hex("#F1D9C7"), hex("#A0613A"), {}, {B::CandyButton},
         rainbowColors()},
        {"banana", hex("#FBE38E"), hex("#FFD45C"), hex("#E09A12"), {}, {B::BananaSlice}, {}},
        {"berry", hex("#7E6BD6"), hex("#D8D0FA"), hex("#5A47B8"), {}, {B::Blueberry}, {}},
        {"bubblegum", hex("#FF9ED8"), hex("#CFEAFF"), hex("#E660B4"), {hex("#9ED8FF")}, {B::GumBall},
         {hex("#9ED8FF"), hex("#FFFFFF"), hex("#FFE066")}},
        {"candybar", hex("#D9954A"), hex("#F5D7B0"), hex("#B26A2A"), {}, {B::Chunk, B::Nut}, {}},
        {"cherry", hex("#E23C52"), hex("#FFC9D0"), hex("#B81F35"), {}, {B::Cherry}, {}},
        {"chocolate", hex("#6B3E26"), hex("#E6CDB8"), hex("#8A5233"), {}, {B::Curl}, {}},
        {"chocolatestrawberry", hex("#6B3E26"), hex("#FFD3E2"), hex("#C2477A"),
         {hex("#F78FB3")}, {B::StrawberryBit}, {}},
        {"coffee", hex("#B07A4F"), hex("#EBD5BF"), hex("#8A5A36"), {hex("#FFF3E0")}, {B::Bean}, {}},
        {"cookiedough", hex("#E8CFA0"), hex("#F2C98F"), hex("#B07A3A"), {}, {B::Chunk}, {}},
        {"cottoncandy", hex("#FFC3E1"), hex("#DCEFFF"), hex("#EE7DB8"), {hex("#BDE3FF")},
         {B::Fluff}, {}},
        {"lime", hex("#A8E05F"), hex("#E3F7C6"), hex("#5FA82C"), {}, {B::LimeSlice}, {}},
        {"rasberry", hex("#D6336C"), hex("#FFC7DA"), hex("#A8194F"), {}, {B::Raspberry}, {}},
        {"sherbert", hex("#FFA65C"), hex("#FFE0C2"), hex("#F07A2A"), {hex("#FF8FB0"), hex("#FFE066")},
         {}, {}},
        {"smores", hex("#C98B4E"), hex("#F3D9B8"), hex("#8E5A2E"), {}, {B::Marshmallow, B::Chunk}, {}},
    };
    return table;
}

// Searches row by row for an exact match, so a key must be spelled just as in the table. An
// unknown key quietly yields the first row, rainbow, rather than an error.
const Flavor& flavor(std::string_view key) {
    for (const auto& f : flavors())
        if (f.key == key) return f;
    return flavors().front();
}

namespace {

// Sets just the fill, outline and gleam and leaves the rest of the Look at its defaults; callers
// that want shading set it on the result.
Look lookOf(Color fillColor, double outline, Gleam g = Gleam::Oval) {
    Look l;
    l.fill = fillColor;
    l.outline = outline;
    l.gleam = g;
    return l;
}

// A wobbly round lump, for chunks, nuts and bits.
Path lump(Rng& rng, Pt p, double r, int corners, double wobble) {
    // Corners sit at equal angles, but their distance varies by the wobble: r = 9 with wobble 0.22
    // gives 7.02 to 10.98. The random start angle already turns the lump, so callers need not
    // rotate it. It takes corners + 1 random numbers, so another corner count shifts the later
    // ones.
    std::vector<Pt> pts;
    double start = rng.uniform(0, 360);
    for (int i = 0; i < corners; ++i)
        pts.push_back(polar(p, r * rng.uniform(1 - wobble, 1 + wobble), start + 360.0 * i / corners));
    return blob(std::move(pts));
}

// A spiral through 13 points that winds 280 degrees while its radius grows from 0.18 s to 0.48 s;
// halfway, at t = 0.5, it is 0.33 s at ang + 140.
void drawCurl(Canvas& c, Pt p, double s, double ang, double outline) {
    std::vector<Pt> pts;
    for (int i = 0; i <= 12; ++i) {
        double t = i / 12.0;
        pts.push_back(polar(p, s * (0.18 + 0.3 * t), ang + 280 * t));
    }
    Path spiral = curve(pts);
    tube(c, spiral, hex("#4A2A18"), s * 0.26, outline);
    stroke(c, spiral, withAlpha(ink::white, 0.25), s * 0.07);
}

}  // namespace

// Moves the origin to p and turns it by ang degrees, so everything below is in the berry's own
// coordinates, with y pointing down to its tip. The save and restore must stay paired, or the turn
// would leak into later drawing.
void drawStrawberry(Canvas& c, Pt p, double s, double ang, double outline, BerryStyle style) {
    const bool dipped = style == BerryStyle::Dipped;
    cairo_save(c.cr);
    cairo_translate(c.cr, p.x, p.y);
    cairo_rotate(c.cr, rad(ang));
    const double w = s * 0.45;
    Path berry = blob({{0, -0.36 * s}, {w * 0.75, -0.38 * s}, {w, -0.2 * s}, {w * 0.8, 0.1 * s}, {w * 0.35, 0.4 * s},
                       {0, 0.5 * s}, {-w * 0.35, 0.4 * s}, {-w * 0.8, 0.1 * s}, {-w, -0.2 * s}, {-w * 0.75, -0.38 * s}});
    Color red = hex("#EE3E55");
    fill(c, berry, red);
    shade(c, berry, red, s * 0.06, 0.18);
    // The inside goes on before the gleam and the outline, so that the outline covers the cut
    // edges of whatever is clipped here.
    clipped(c, berry, [&] {
        if (style == BerryStyle::Half) {
            fill(c, scaledAbout(berry, 0, 0.02 * s, 0.8, 0.84), hex("#FFB0C2"));
            fill(c, scaledAbout(berry, 0, 0.05 * s, 0.4, 0.55), hex("#FFE3EA"));
            // Leaves only the lambda: a halved berry skips the seeds and the dip but still gets
            // its gleam, outline and crown.
            return;
        }
        // Odd rows move right by 0.1 s, half a column, so the seeds stagger. The grid is wider
        // than the berry, and the clip removes what falls outside.
        for (int row = 0; row < 4; ++row)
            for (int col = -2; col <= 2; ++col) {
                double y = -0.18 * s + row * 0.17 * s;
                double x = col * 0.2 * s + (row % 2) * 0.1 * s;
                fill(c, ellipse(x, y, s * 0.022, s * 0.034), hex("#FFE066"));
            }
        if (dipped) {
            // The upper edge is a row of scallops 0.25 s wide, each sagging about 0.06 s. The path
            // runs past the berry on the other sides, so its stroke shows only along the wavy
            // edge. The seed rows at 0.16 s and 0.33 s vanish beneath it, which is why the dip
            // follows the seeds.
            Path dip = [&](cairo_t* cr) {
                cairo_move_to(cr, -s, 0.02 * s);
                for (int i = 0; i <= 8; ++i) {
                    double x = -s + i * s * 0.25;
                    cairo_curve_to(cr, x + 0.06 * s, 0.02 * s + 0.08 * s, x + 0.19 * s, 0.02 * s + 0.08 * s,
                                   x + 0.25 * s, 0.02 * s);
                }
                cairo_line_to(cr, s, s);
                cairo_line_to(cr, -s, s);
                cairo_close_path(cr);
            };
            fill(c, dip, kChocolate);
            stroke(c, dip, ink::plum, outline * 0.8);
        }
    });
    gleam(c, berry, Gleam::Oval, 0.42);
    stroke(c, berry, ink::plum, outline);
    // leafy crown
    std::vector<Path> leaves;
    // Five leaves at -160, -125, -90, -55 and -20 degrees fan out evenly about straight up. Each
    // ellipse is centred halfway to its tip, 0.13 s out, and is 0.14 s long on either side, so the
    // leaves overlap at the root.
    for (int i = 0; i < 5; ++i) {
        double a = -160 + i * 35;
        Pt tip = polar({0, -0.36 * s}, s * 0.26, a);
        leaves.push_back(rotated(ellipse((tip.x) / 2, (-0.36 * s + tip.y) / 2, s * 0.14, s * 0.06), tip.x / 2,
                                 (-0.36 * s + tip.y) / 2, a));
    }
    leaves.push_back(roundRect(-s * 0.03, -0.56 * s, s * 0.06, s * 0.18, s * 0.03));
    drawUnion(c, leaves, lookOf(kLeaf, outline, Gleam::None));
    cairo_restore(c.cr);
}

// Draws one bit about p, with s as its nominal size and ang in degrees. The variant matters only
// to kinds that take their color through colorAt(); chunks, nuts and strawberry bits also draw on
// the canvas's random numbers for their shape.
void drawBit(Canvas& c, Bit kind, Pt p, double s, double ang, double outline, int variant,
             const std::vector<Color>& colors) {
    // The given colors win over the fallback, and the remainder keeps the index in range: variant
    // 11 picks entry 2 of three colors and entry 5 of six. The fallback must not be empty. The
    // color is returned by value, so a temporary fallback list is fine.
    auto colorAt = [&](const std::vector<Color>& fallback) {
        const auto& list = colors.empty() ? fallback : colors;
        return list[size_t(variant) % list.size()];
    };
    switch (kind) {
        case Bit::None:
            return;
        case Bit::Sprinkle:
            draw(c, rotated(roundRect(p.x - s / 2, p.y - s * 0.15, s, s * 0.3, s * 0.15), p.x, p.y, ang),
                 lookOf(colorAt(rainbowColors()), outline, Gleam::None));
            return;
        case Bit::Speck:
            fill(c, rotated(ellipse(p.x, p.y, s * 0.16, s * 0.09), p.x, p.y, ang), withAlpha(kDarkChocolate, 0.85));
            return;
        case Bit::StrawberryBit: {
            Path bit = lump(c.rng, p, s * 0.45, 5, 0.18);
            draw(c, bit, lookOf(hex("#E0344F"), outline, Gleam::None));
            for (int i = 0; i < 3; ++i)
                fill(c, ellipse(p.x + s * 0.18 * std::cos(i * 2.1 + ang), p.y + s * 0.18 * std::sin(i * 2.1 + ang),
                                s * 0.05, s * 0.07),
                     hex("#FFE066"));
            return;
        }
        // A drop with its point up. Only a quarter of the angle is used, so even 360 turns it by
        // 90 degrees and the point does not end up underneath.
        case Bit::Chip: {
            Path chip = rotated(
                [=](cairo_t* cr) {
                    cairo_new_sub_path(cr);
                    cairo_move_to(cr, p.x, p.y - s * 0.5);
                    cairo_curve_to(cr, p.x + s * 0.12, p.y - s * 0.2, p.x + s * 0.5, p.y + s * 0.05, p.x + s * 0.45,
                                   p.y + s * 0.3);
                    cairo_curve_to(cr, p.x + s * 0.4, p.y + s * 0.45, p.x - s * 0.4, p.y + s * 0.45, p.x - s * 0.45,
                                   p.y + s * 0.3);
                    cairo_curve_to(cr, p.x - s * 0.5, p.y + s * 0.05, p.x - s * 0.12, p.y - s * 0.2, p.x,
                                   p.y - s * 0.5);
                    cairo_close_path(cr);
                },
                p.x, p.y, ang * 0.25);
            draw(c, chip, lookOf(hex("#4A2C1E"), outline));
            return;
        }
        // Both take their color from the flavor; the ball is round, so the angle shows only on the
        // button.
        case Bit::CandyButton:
        case Bit::GumBall: {
            Path b = kind == Bit::GumBall ? circle(p.x, p.y, s * 0.45)
                                          : rotated(ellipse(p.x, p.y, s * 0.5, s * 0.4), p.x, p.y, ang);
            draw(c, b, lookOf(colorAt(rainbowColors()), outline));
            return;
        }
        case Bit::BananaSlice: {
            Path slice = circle(p.x, p.y, s * 0.5);
            fill(c, slice, hex("#F6D767"));
            fill(c, circle(p.x, p.y, s * 0.42), hex("#FFF4C9"));
            for (int i = 0; i < 5; ++i) {
                Pt q = polar(p, s * 0.14, ang + i * 72);
                fill(c, rotated(ellipse(q.x, q.y, s * 0.04, s * 0.025), q.x, q.y, ang + i * 72),
                     hex("#9A7440"));
            }
            // The gleam and outline wait until the paler core and the seeds are down, since those
            // plain fills would otherwise cover the gleam.
            gleam(c, slice, Gleam::Oval, 0.4);
            stroke(c, slice, ink::plum, outline);
            return;
        }
        case Bit::Blueberry: {
            Look blue = lookOf(hex("#4457C9"), outline);
            blue.shade = s * 0.08;
            blue.shadeAmount = 0.22;
            draw(c, circle(p.x, p.y, s * 0.5), blue);
            // The crown sits 0.22 s off centre and its points reach 0.15 s further, so it stays
            // within the berry's radius of 0.5 s at any angle.
            Pt crown = polar(p, s * 0.22, ang - 60);
            draw(c, star(crown.x, crown.y, s * 0.15, s * 0.07, 5, ang), lookOf(hex("#2B3790"), outline * 0.6,
                                                                                   Gleam::None));
            return;
        }
        case Bit::Cherry: {
            // The stem starts 0.2 s above p, inside the fruit's radius of 0.4 s, and is drawn
            // first so that the fruit hides its lower end. Its top is 0.62 s up, so a cherry needs
            // more room above p than below.
            Pt top = {p.x + s * 0.18, p.y - s * 0.62};
            Path stem = curve({{p.x, p.y - s * 0.2}, {p.x + s * 0.02, p.y - s * 0.45}, top});
            tube(c, stem, kStem, s * 0.1, outline);
            Look red = lookOf(hex("#D7263D"), outline);
            red.shade = s * 0.07;
            red.shadeAmount = 0.2;
            draw(c, circle(p.x, p.y, s * 0.4), red);
            return;
        }
        case Bit::Curl:
            drawCurl(c, p, s, ang, outline);
            return;
        case Bit::Bean: {
            Path bean = rotated(ellipse(p.x, p.y, s * 0.5, s * 0.36), p.x, p.y, ang);
            draw(c, bean, lookOf(hex("#6A3F22"), outline));
            Path crease = rotated(curve({{p.x - s * 0.38, p.y}, {p.x - s * 0.1, p.y - s * 0.08},
                                         {p.x + s * 0.1, p.y + s * 0.08}, {p.x + s * 0.38, p.y}}),
                                  p.x, p.y, ang);
            // The lower limit tied to s keeps the crease visible under a thin outline: with s = 20
            // and outline 1 it is 1.4 wide, not 0.9.
            stroke(c, crease, hex("#2E1A10"), std::max(outline * 0.9, s * 0.07));
            return;
        }
        case Bit::Chunk:
            draw(c, lump(c.rng, p, s * 0.45, 6, 0.22), lookOf(kChocolate, outline));
            return;
        case Bit::Nut: {
            Path nut = lump(c.rng, p, s * 0.42, 5, 0.15);
            draw(c, nut, lookOf(hex("#E3B876"), outline, Gleam::None));
            stroke(c, rotated(curve({{p.x - s * 0.2, p.y - s * 0.05}, {p.x, p.y + s * 0.04}, {p.x + s * 0.2,
                                                                                            p.y - s * 0.05}}),
                              p.x, p.y, ang),
                   hex("#B0824A"), std::max(outline * 0.7, 1.0));
            return;
        }
        case Bit::Marshmallow: {
            Path body = rotated(roundRect(p.x - s * 0.45, p.y - s * 0.36, s * 0.9, s * 0.72, s * 0.2), p.x, p.y,
                                ang * 0.3);
            draw(c, body, lookOf(colorAt({hex("#FFFDF5")}), outline));
            // The darker cap is an ellipse centred on the top edge, and the clip keeps only the
            // part inside the body. It paints over the inner half of the outline there, so the
            // outline is stroked again afterwards.
            clipped(c, body, [&] {
                fill(c, rotated(ellipse(p.x, p.y - s * 0.36, s * 0.5, s * 0.18), p.x, p.y, ang * 0.3),
                     hex("#F3DDB8"));
            });
            stroke(c, body, ink::plum, outline);
            return;
        }
        case Bit::LimeSlice: {
            Path rind = circle(p.x, p.y, s * 0.5);
            fill(c, rind, hex("#5DAA2E"));
            fill(c, circle(p.x, p.y, s * 0.43), hex("#F2FBD8"));
            fill(c, circle(p.x, p.y, s * 0.38), hex("#BDEB7A"));
            // Eight spokes, 45 degrees apart, stop at 0.37 s, just inside the flesh's edge at 0.38
            // s. They stay at least 1 wide so that small slices still show them.
            for (int i = 0; i < 8; ++i) {
                Pt a = polar(p, s * 0.06, ang + i * 45), b = polar(p, s * 0.37, ang + i * 45);
                stroke(c, curve({a, b}), hex("#F2FBD8"), std::max(s * 0.05, 1.0));
            }
            gleam(c, rind, Gleam::Oval, 0.35);
            stroke(c, rind, ink::plum, outline);
            return;
        }
        case Bit::Raspberry: {
            std::vector<Path> beads;
            const double r = s * 0.15;
            const int rows[] = {3, 4, 3, 2};
            // Rows of 3, 4, 3 and 2 beads, each centred on p.x: three beads sit at -1, 0 and 1
            // steps, four at -1.5 to 1.5. A step is 1.7 r, less than a bead's width of 2 r, so
            // neighbours overlap and leave no holes.
            for (int row = 0; row < 4; ++row)
                for (int k = 0; k < rows[row]; ++k) {
                    double x = p.x + (k - (rows[row] - 1) / 2.0) * r * 1.7;
                    double y = p.y - s * 0.3 + row * r * 1.55;
                    beads.push_back(circle(x, y, r));
                }
            Color pink = hex("#C2185B");
            drawUnion(c, beads, lookOf(pink, outline, Gleam::None));
            // The beads were first drawn as one joined shape; the thin rims added here make them
            // show singly again.
            for (auto& b : beads) {
                stroke(c, b, darker(pink, 0.25), std::max(outline * 0.4, 0.8));
                gleam(c, b, Gleam::Oval, 0.5);
            }
            return;
        }
        case Bit::Fluff:
            draw(c, bumpyCircle(p.x, p.y, s * 0.34, s * 0.08, 7, ang), lookOf(hex("#BDE3FF"), outline));
            return;
        case Bit::OrangeBit: {
            // The upper half of a disc. Its centre lies 0.2 s below p, so the wedge reaches from
            // 0.3 s above p to 0.2 s below and turns roughly about its middle.
            Path wedge = rotated(
                [=](cairo_t* cr) {
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, p.x, p.y + s * 0.2, s * 0.5, kPi, 2 * kPi);
                    cairo_close_path(cr);
                },
                p.x, p.y, ang);
            draw(c, wedge, lookOf(hex("#FF9A2E"), outline));
            return;
        }
    }
}

// Tries random places and drops those too near an earlier bit. It gives up after 60 tries per
// wanted bit, 300 for a count of 5, so a small area may end up with fewer than count instead of
// looping forever. Only the centres are kept inside the area; bits near its edge can hang over.
void scatterBits(Canvas& c, const Flavor& f, Box area, double size, int count, double outline) {
    // Also guards the random pick below, which needs at least one kind to choose from.
    if (f.bits.empty()) return;
    std::vector<Pt> placed;
    int tries = 0;
    while (int(placed.size()) < count && tries < count * 60) {
        ++tries;
        Pt p = {c.rng.uniform(area.x, area.right()), c.rng.uniform(area.y, area.bottom())};
        bool crowded = false;
        for (const Pt& q : placed)
            if (std::hypot(p.x - q.x, p.y - q.y) < size * 1.05) crowded = true;
        if (crowded) continue;
        placed.push_back(p);
        // Every kind in the list has its own slot, so a flavor with two kinds mixes them by
        // chance, bit by bit.
        Bit kind = f.bits[size_t(c.rng.range(0, int(f.bits.size()) - 1))];
        drawBit(c, kind, p, size * c.rng.uniform(0.85, 1.1), c.rng.uniform(0, 360), outline, c.rng.range(0, 11),
                f.bitColors);
    }
}

// Goes through the swirl colors twice, so they alternate down the area. With no swirls the inner
// loop does not run and nothing is divided by or painted.
void swirlRibbons(Canvas& c, const Flavor& f, Box area, double thickness, double outline) {
    int band = 0;
    const int bands = int(f.swirls.size()) * 2;
    for (int rep = 0; rep < 2; ++rep)
        for (const Color& col : f.swirls) {
            // Spreads the bands evenly with equal margins: two colors make four bands, with
            // middles at about 0.16, 0.39, 0.61 and 0.84 of the height.
            double y0 = area.y + area.h * (band + 0.7) / (bands + 0.4);
            std::vector<Pt> pts;
            const int steps = 6;
            double phase = c.rng.uniform(0, 2 * kPi);
            for (int i = 0; i <= steps; ++i) {
                // The ribbon starts and ends one thickness outside the area, so its ends lie
                // beyond the sides. Nothing here clips it.
                double x = area.x - thickness + (area.w + 2 * thickness) * i / steps;
                // Each point strays at most 0.08 of the height from the band's middle. Four bands
                // lie about 0.23 apart, so the middle lines of neighbours keep their distance,
                // while the random phase gives each its own wave.
                pts.push_back({x, y0 + std::sin(phase + i * 1.5) * area.h * 0.08});
            }
            Path ribbon = curve(pts);
            tube(c, ribbon, col, thickness, outline);
            ++band;
        }
}

}  // namespace art
