// Each flavor's ice-cream supply and its mix-ins.
#include "../catalog.h"
#include "../flavors.h"
#include "../objects.h"

#include <cmath>
#include <string>

namespace art {

namespace {

// Registers an ice-cream mound for each entry of flavors() and the mix-in pictures of particular
// flavors, and holds the painters that draw the mix-ins. addFlavorIngredientPictures pairs a path,
// a pixel size and a scale with a painter, which receives a Canvas when the picture is painted.
// Painters use fixed coordinates in the pixel size given at registration, so the two have to
// change together. They work from back to front, later shapes hiding the joins of earlier ones.
// Painters that move the cairo origin save and restore it, so that what follows starts from the
// same coordinates.
const Color kChoc = hex("#6B3E26");
const Color kDarkChoc = hex("#4A2C1E");
const Color kCaramel = hex("#D98E3A");

// Row pieces are scaled so their longer side is 100 units on screen.
constexpr int kPiece = 150;
// The 100.0 forces a floating-point division; with two integers the scale would be 0. A 150-pixel
// piece times 0.667 gives the 100 units.
constexpr double kPieceScale = 100.0 / kPiece;

// The view is copied into a string first, because C++20 has no + that joins a string and a
// string_view.
std::string scoops(std::string_view rest) { return "assets/images/scoops/" + std::string(rest); }

Look flat(Color col, Gleam g = Gleam::Oval) { return Look{col, g}; }

// Cap, neck and body are drawn in that order with overlapping ends: the neck starts at y = 44
// inside the cap, which ends at 48, and the body starts at 70 over the neck, which ends at 76.
// Moving one part without its neighbour can open a gap.
void vanillaBottle(Canvas& c) {
    const Color glass = hex("#8A5A2B");
    draw(c, roundRect(48, 8, 44, 40, 10), flat(hex("#4A2C1E"), Gleam::Bar));
    draw(c, roundRect(55, 44, 30, 32, 6), flat(glass, Gleam::None));
    Look body = flat(glass, Gleam::Bar);
    body.shade = 10;
    draw(c, roundRect(14, 70, 112, 190, 30), body);
    draw(c, roundRect(24, 118, 92, 104, 18), flat(hex("#FFF3D6"), Gleam::None));
    // a vanilla flower and a bean pod on the label
    tube(c, curve({{40, 206}, {70, 190}, {100, 140}}), hex("#4A2C1E"), 8, c.ow * 0.7);
    std::vector<Path> petals;
    // Five petals, 72 degrees apart, start straight up at -90. The same angle places a petal's
    // centre 15 units out and turns its ellipse, so the long axis points away from the flower's
    // middle at (66, 158).
    for (int i = 0; i < 5; ++i) {
        Pt q = polar({66, 158}, 15, -90 + i * 72);
        petals.push_back(rotated(ellipse(q.x, q.y, 13, 9), q.x, q.y, -90 + i * 72));
    }
    drawUnion(c, petals, Look{.fill = hex("#FFF7C2"), .gleam = Gleam::None, .outline = c.ow * 0.7});
    draw(c, circle(66, 158, 7), Look{.fill = hex("#F2C14E"), .gleam = Gleam::None, .outline = c.ow * 0.7});
}

// Builds the outline clockwise from the tip: down the right side to (cx + r, centreY), round the
// lower half circle, and back up the left. With y growing downwards, the arc from 0 to pi passes
// through the bottom, so the drop ends at centreY + r; the large one, with centre 84 and radius
// 30, reaches 114 of the picture's 125. The lambda copies its numbers because it outlives this
// call.
Path teardrop(double cx, double tipY, double r, double centreY) {
    return [=](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx, tipY);
        cairo_curve_to(cr, cx + r * 0.3, centreY - r * 1.2, cx + r, centreY - r * 0.7, cx + r, centreY);
        cairo_arc(cr, cx, centreY, r, 0, kPi);
        cairo_curve_to(cr, cx - r, centreY - r * 0.7, cx - r * 0.3, centreY - r * 1.2, cx, tipY);
        cairo_close_path(cr);
    };
}

void vanillaDrops(Canvas& c) {
    const Color v = hex("#9A6432");
    draw(c, teardrop(58, 14, 30, 84), flat(v));
    draw(c, teardrop(20, 62, 11, 90), flat(v));
    draw(c, teardrop(94, 70, 10, 98), flat(v));
}

void chipPile(Canvas& c) {
    const double pos[][2] = {{96, 52}, {62, 82}, {130, 82}, {40, 124}, {96, 112}, {152, 124},
                             {62, 154}, {128, 156}, {96, 150}};
    int i = 0;
    // The remainder scatters the turns between -30 and 29 degrees without random numbers: the
    // first four chips get -30, 7, -16 and 21. Array order is also stacking order, so the last
    // chip, at (96, 150), lies in front.
    for (auto& p : pos) drawBit(c, Bit::Chip, {p[0], p[1]}, 54, (i++ * 37) % 60 - 30.0, c.ow);
}

void mintTruffle(Canvas& c) {
    const Color mint = hex("#9EE6C4");
    Path cup = polygon({{22, 86}, {128, 86}, {114, 142}, {36, 142}});
    draw(c, cup, flat(mint, Gleam::None));
    clipped(c, cup, [&] {
        for (int i = 0; i < 9; ++i)
            stroke(c, curve({{24.0 + i * 13, 86}, {36.0 + i * 10, 142}}), withAlpha(ink::plum, 0.35), 3);
    });
    Path ball = circle(75, 70, 52);
    Look choc = flat(kDarkChoc);
    choc.shade = 8;
    draw(c, ball, choc);
    // The zigzag runs from x = 28 to 126, past the ball's right edge near its ends, and the clip
    // trims it to the chocolate.
    clipped(c, ball, [&] {
        std::vector<Pt> zig;
        for (int i = 0; i <= 7; ++i) zig.push_back({28.0 + i * 14, i % 2 ? 38.0 : 60.0});
        tube(c, curve(zig), mint, 9, c.ow * 0.6);
    });
    // The clip follows the middle of the ball's outline, so the mint has covered the outline's
    // inner half. Stroking again restores its full width.
    stroke(c, ball, ink::plum, c.ow);
}

// A chocolate bar of cols x rows squares.
void chocBar(Canvas& c, Box b, int cols, int rows, Color col) {
    Look bar = flat(col, Gleam::None);
    bar.shade = 6;
    draw(c, roundRect(b.x, b.y, b.w, b.h, 12), bar);
    // There is one more gap than there are squares in a direction, since both edges need one. For
    // a 152 by 55 box with 3 columns and 1 row, cw = (152 - 32) / 3 = 40 and ch = 55 - 16 = 39.
    // Both counts must be at least 1, and the box must be larger than its gaps, or the squares get
    // no usable size.
    const double gap = 8, cw = (b.w - gap * (cols + 1)) / cols, ch = (b.h - gap * (rows + 1)) / rows;
    for (int i = 0; i < cols; ++i)
        for (int j = 0; j < rows; ++j) {
            Path sq = roundRect(b.x + gap + i * (cw + gap), b.y + gap + j * (ch + gap), cw, ch, 6);
            fill(c, sq, lighter(col, 0.12));
            gleam(c, sq, Gleam::Bar, 0.35);
            stroke(c, sq, withAlpha(ink::plum, 0.6), c.ow * 0.5);
        }
}

void rainbowBar(Canvas& c) {
    chocBar(c, {8, 34, 189, 62}, 4, 1, kChoc);
    // The buttons are centred at y = 30, just above the bar's top edge at 34, so they straddle it.
    // Their centres run from x = 26 to 178.5.
    for (int i = 0; i < 6; ++i)
        drawBit(c, Bit::CandyButton, {26.0 + i * 30.5, 30}, 32, i * 17.0, c.ow * 0.8, i, rainbowColors());
}

void gumCluster(Canvas& c) {
    const double balls[][3] = {{30, 46, 24}, {62, 30, 24}, {94, 46, 24}, {48, 56, 18}, {78, 58, 17}};
    // One colour per ball, matched by position. The index is unchecked, so a ball added to the
    // array above needs a colour here.
    const std::vector<Color> cols = {hex("#FF9ED8"), hex("#9ED8FF"), hex("#FFE066"), hex("#FFFFFF"),
                                     hex("#B5F0A0")};
    int i = 0;
    for (auto& b : balls) {
        draw(c, circle(b[0], b[1], b[2]), flat(cols[size_t(i++)]));
    }
}

void caramels(Canvas& c) {
    for (int i = 0; i < 2; ++i) {
        double x = 10 + i * 76;
        Path front = roundRect(x, 24, 66, 46, 10);
        // The top face reaches y = 26, two units below the front's top edge, and the front is
        // drawn after it to cover the seam. The top also leans right to x + 74, which is why the
        // two pieces are spaced 76 apart.
        Path top = polygon({{x + 4, 26}, {x + 16, 8}, {x + 74, 8}, {x + 62, 26}});
        draw(c, top, flat(lighter(kCaramel, 0.25), Gleam::None));
        draw(c, front, flat(kCaramel, Gleam::Bar));
    }
}

void caramelNutBar(Canvas& c) {
    Path bar = roundRect(6, 16, 176, 36, 14);
    draw(c, bar, flat(hex("#C97A32"), Gleam::None));
    // The chocolate rectangle is larger than the bar and starts at y = 36, so the clip leaves it
    // as the lower 16 of the bar's 36 units, with the bar's own rounded corners.
    clipped(c, bar, [&] { fill(c, roundRect(0, 36, 188, 30, 0), kChoc); });
    stroke(c, bar, ink::plum, c.ow);
    for (int i = 0; i < 6; ++i) drawBit(c, Bit::Nut, {22.0 + i * 29, 16}, 24, i * 40.0, c.ow * 0.8);
}

void wrappedBar(Canvas& c) {
    // The whole bar is drawn first and the wrapper laid over its right end. The third column of
    // squares starts near x = 90.7, so the foil strip from 92 and the wrapper from 96 hide nearly
    // all of it.
    chocBar(c, {8, 8, 120, 77}, 3, 2, kChoc);
    Path wrap = roundRect(96, 4, 74, 85, 10);
    draw(c, wrap, flat(hex("#F2545B"), Gleam::Bar));
    draw(c, roundRect(92, 4, 14, 85, 4), flat(hex("#DCE5EE"), Gleam::None));
    draw(c, star(138, 46, 18, 8, 5), flat(hex("#FFD93D"), Gleam::None));
}

void chocChunk(Canvas& c) {
    Path chunk = polygon({{10, 14}, {128, 10}, {140, 26}, {160, 30}, {146, 52}, {162, 70}, {138, 88}, {12, 88}});
    Look l = flat(hex("#5A3420"), Gleam::None);
    l.shade = 8;
    draw(c, chunk, l);
    // The third square spans x = 108 to 144 and pokes past the broken edge at its upper right
    // corner. The clip cuts it there, so it looks snapped off with the chunk.
    clipped(c, chunk, [&] {
        for (int i = 0; i < 3; ++i) {
            Path sq = roundRect(20 + i * 44, 22, 36, 56, 6);
            fill(c, sq, hex("#6B3E26"));
            gleam(c, sq, Gleam::Bar, 0.3);
            stroke(c, sq, withAlpha(ink::plum, 0.6), c.ow * 0.5);
        }
    });
    stroke(c, chunk, ink::plum, c.ow);
}

void cherryPair(Canvas& c) {
    Path leaf = rotated(ellipse(104, 20, 24, 10), 104, 20, -20);
    Path stemA = curve({{48, 60}, {58, 30}, {84, 12}});
    Path stemB = curve({{104, 64}, {96, 36}, {84, 12}});
    // The stems share the end point (84, 12) and are joined into one path before the tube is
    // drawn. Leaf and cherries follow, the leaf covering part of the join and the cherries the
    // lower stem ends.
    tube(c, join({stemA, stemB}), hex("#5E8C31"), 7);
    draw(c, leaf, flat(hex("#6BCB77"), Gleam::None));
    for (Pt p : {Pt{46, 70}, Pt{104, 72}}) {
        Look red = flat(hex("#D7263D"));
        red.shade = 6;
        draw(c, circle(p.x, p.y, 24), red);
    }
}

void coffeeBag(Canvas& c) {
    Look l = flat(hex("#C8955E"), Gleam::Bar);
    l.shade = 10;
    paperBag(c, 20, 143, 10, 56, 248, 8, l);
    draw(c, circle(81, 156, 54), flat(hex("#FFF3E0"), Gleam::None));
    drawBit(c, Bit::Bean, {81, 156}, 70, -30, c.ow);
}

void doughCrumbles(Canvas& c) {
    const double lumps[][3] = {{46, 58, 34}, {104, 52, 38}, {76, 74, 26}, {128, 78, 20}};
    for (auto& l : lumps) {
        // Sizes derive from the lump's radius l[2], so a lump can be resized in the table alone.
        // For the first, with radius 34, the chunks measure 17 and 14.3. The x position doubles as
        // the last argument, giving the four lumps different values.
        Path lump = bumpyCircle(l[0], l[1], l[2] * 0.9, l[2] * 0.08, 7, l[0]);
        Look dough = flat(hex("#E8CFA0"));
        dough.shade = l[2] * 0.15;
        draw(c, lump, dough);
        clipped(c, lump, [&] {
            drawBit(c, Bit::Chunk, {l[0] - l[2] * 0.3, l[1] - l[2] * 0.1}, l[2] * 0.5, 0, c.ow * 0.7);
            drawBit(c, Bit::Chunk, {l[0] + l[2] * 0.35, l[1] + l[2] * 0.3}, l[2] * 0.42, 0, c.ow * 0.7);
        });
        stroke(c, lump, ink::plum, c.ow);
    }
}

void cottonCloud(Canvas& c, Color main, Color wisp) {
    std::vector<Path> puffs = {circle(75, 80, 40), circle(44, 82, 28), circle(108, 84, 28), circle(60, 54, 28),
                               circle(94, 56, 30)};
    drawUnion(c, puffs, flat(main));
    // The wisps are clipped to the joined puffs, so one near the rim cannot spill outside the
    // cloud.
    clipped(c, join(puffs), [&] {
        for (Pt p : {Pt{58, 96}, Pt{98, 70}, Pt{84, 108}}) fill(c, bumpyCircle(p.x, p.y, 15, 2.5, 9), wisp);
    });
}

void orangeBits(Canvas& c) {
    // Draws a half disc around its own origin: the flat edge passes through o and the round side
    // hangs below until ang turns it. The flesh stops at 0.84 of the radius to leave a rind, and
    // the segment lines at 45, 90 and 135 degrees stop at 0.8, inside the flesh.
    auto wedge = [&](Pt o, double r, double ang) {
        cairo_save(c.cr);
        cairo_translate(c.cr, o.x, o.y);
        cairo_rotate(c.cr, rad(ang));
        Path rind = [r](cairo_t* cr) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, r, 0, kPi);
            cairo_close_path(cr);
        };
        fill(c, rind, hex("#FF8A1F"));
        Path flesh = [r](cairo_t* cr) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, r * 0.84, 0, kPi);
            cairo_close_path(cr);
        };
        fill(c, flesh, hex("#FFB45C"));
        for (int i = 1; i < 4; ++i) stroke(c, curve({{0, 0}, polar({0, 0}, r * 0.8, i * 45.0)}), hex("#FFE0B0"), 4);
        gleam(c, rind, Gleam::Oval, 0.35);
        stroke(c, rind, ink::plum, c.ow);
        cairo_restore(c.cr);
    };
    wedge({52, 40}, 42, 10);
    wedge({118, 46}, 44, -14);
    wedge({86, 72}, 40, 4);
}

// A row of pieces drawn by one function with a variant number.
void addRow(Catalog& cat, const std::string& stem, int count, std::function<void(Canvas&, int)> paint) {
    // Numbering starts at 1 in both file name and painter, so a count of 4 on "strawberry" gives
    // strawberry1.png to strawberry4.png. The painter and i are captured by copy, because the
    // picture keeps the lambda after this loop has ended.
    for (int i = 1; i <= count; ++i)
        cat.add(makePicture(stem + std::to_string(i) + ".png", kPiece, kPiece, kPieceScale,
                            [paint, i](Canvas& c) { paint(c, i); }, 4));
}

}  // namespace

void addFlavorIngredientPictures(Catalog& cat) {
    // The painter holds a reference to f, so the entries of flavors() must stay in place for as
    // long as the pictures may be painted.
    for (const Flavor& f : flavors()) {
        std::string key(f.key);
        cat.add(makePicture(scoops(key + "/scoop_" + key + ".png"), 500, 285, 0.5,
                            [&f](Canvas& c) { iceCreamMound(c, c.bounds(), f); }));
    }
    const Pt mid = {kPiece / 2.0, kPiece / 2.0};
    cat.add(makePicture(scoops("vanilla/Tazzlewick_Vanilla.png"), 140, 269, 1, vanillaBottle));
    cat.add(makePicture(scoops("vanilla/Vanilla1.png"), 111, 125, 0.7, vanillaDrops, 4));
    addRow(cat, scoops("strawberry/strawberry"), 4, [mid](Canvas& c, int i) {
        drawStrawberry(c, {mid.x, mid.y + 8}, 118, i * 14.0 - 35, c.ow, i % 2 ? BerryStyle::Whole : BerryStyle::Half);
    });
    cat.add(makePicture(scoops("mintchocolatechip/choco_chips.png"), 192, 192, 1, chipPile, 4));
    cat.add(makePicture(scoops("mintchocolatechip/mint_truffle.png"), 150, 150, 1, mintTruffle, 4));
    cat.add(makePicture(scoops("chocorainbow/mmbar.png"), 205, 103, 1, rainbowBar, 4));
    addRow(cat, scoops("banana/banana"), 6, [mid](Canvas& c, int i) {
        cairo_save(c.cr);
        cairo_translate(c.cr, mid.x, mid.y);
        // Pieces 3 and 6 are flattened to 0.72 of their height. The origin is moved to the middle
        // first, so the squash keeps the slice centred.
        cairo_scale(c.cr, 1, i % 3 == 0 ? 0.72 : 1);
        drawBit(c, Bit::BananaSlice, {0, 0}, 128, i * 47.0, c.ow);
        cairo_restore(c.cr);
    });
    addRow(cat, scoops("berry/blueberry"), 4, [mid](Canvas& c, int i) {
        drawBit(c, Bit::Blueberry, {mid.x, mid.y + 4}, 120 - i * 4, i * 70.0, c.ow);
        if (i % 2 == 0)
            draw(c, rotated(ellipse(mid.x + 36, 24, 26, 11), mid.x + 36, 24, -25),
                 Look{hex("#6BCB77"), Gleam::None});
    });
    cat.add(makePicture(scoops("bubblegum/bubble_cluster.png"), 124, 79, 1, gumCluster, 3));
    cat.add(makePicture(scoops("candybar/caramel2.png"), 163, 77, 1, caramels, 4));
    cat.add(makePicture(scoops("candybar/caramelnutbar.png"), 188, 58, 1, caramelNutBar, 4));
    cat.add(makePicture(scoops("candybar/chocolatebar.png"), 177, 93, 1, wrappedBar, 4));
    cat.add(makePicture(scoops("candybar/chocolatesolid.png"), 170, 99, 1, chocChunk, 4));
    cat.add(makePicture(scoops("cherry/pieces_cherry.png"), 150, 100, 1, cherryPair, 4));
    cat.add(makePicture(scoops("chocolatestrawberry/chocolate.png"), 168, 71, 1,
                        [](Canvas& c) { chocBar(c, {8, 8, 152, 55}, 3, 1, kChoc); }, 4));
    addRow(cat, scoops("chocolatestrawberry/strawberry"), 2, [mid](Canvas& c, int i) {
        drawStrawberry(c, {mid.x, mid.y + 8}, 118, i == 1 ? -18 : 20, c.ow, BerryStyle::Dipped);
    });
    cat.add(makePicture(scoops("coffee/coffee_bag.png"), 163, 255, 1, coffeeBag));
    cat.add(makePicture(scoops("coffee/coffee_bean.png"), 164, 128, 0.25,
                        [](Canvas& c) { drawBit(c, Bit::Bean, {82, 64}, 146, -18, c.ow); }, 3));
    cat.add(makePicture(scoops("cookiedough/cookiecrumbles.png"), 154, 103, 1, doughCrumbles, 4));
    addRow(cat, scoops("cottoncandy/cotton"), 2, [](Canvas& c, int i) {
        // The two pictures swap roles: cotton1 has the base colour with wisps of the first swirl,
        // cotton2 the reverse. This flavor therefore needs at least one swirl.
        const Flavor& f = flavor("cottoncandy");
        cottonCloud(c, i == 1 ? f.base : f.swirls[0], i == 1 ? f.swirls[0] : f.base);
    });
    cat.add(makePicture(scoops("lime/lime.png"), 120, 120, 1,
                        [](Canvas& c) { drawBit(c, Bit::LimeSlice, {60, 60}, 108, 10, c.ow); }, 4));
    addRow(cat, scoops("rasberry/rasberry"), 4, [mid](Canvas& c, int i) {
        cairo_save(c.cr);
        cairo_translate(c.cr, mid.x, mid.y);
        // Berry and leaves turn together around the picture's middle, by -35, -10, 15 and 40
        // degrees for the four pieces; the leaf star adds a turn of its own.
        cairo_rotate(c.cr, rad(i * 25.0 - 60));
        drawBit(c, Bit::Raspberry, {0, 8}, 104, 0, c.ow);
        draw(c, star(0, -38, 20, 8, 5, i * 20.0), Look{hex("#6BCB77"), Gleam::None});
        cairo_restore(c.cr);
    });
    cat.add(makePicture(scoops("sherbert/orangechopped.png"), 171, 119, 1, orangeBits, 4));
    addRow(cat, scoops("smores/marsh"), 6, [mid](Canvas& c, int i) {
        drawBit(c, Bit::Marshmallow, mid, 118, i * 30.0 - 90, c.ow, i,
                {hex("#FFFDF5"), hex("#FFD6E6"), hex("#FFFDF5")});
    });
}

}  // namespace art
