// The main menu's own pictures: the title and its round buttons.
#include "../catalog.h"
#include "../objects.h"
#include "../text.h"

namespace art {

namespace {

// Paints onto a fixed 620 by 300 canvas, the size addMenuPictures() sets, so the coordinates here
// and that size must change together.
void titleArt(Canvas& c) {
    const double line = 9;
    auto word = [&](const std::string& text, double maxSize, double maxWidth, double cx, double baseline, Color col) {
        double size = fitSize(c.cr, text, maxSize, maxWidth);
        Path p = textLine(text, size, cx, baseline);
        // a plum extrusion below, then the letters, then the gleam
        fill(c, shifted(p, 0, 9), ink::plum);
        // The extrusion is stroked as well as filled, so that it keeps the weight of the outlined
        // letters laid over it, set 9 lower.
        stroke(c, shifted(p, 0, 9), ink::plum, 2 * line);
        letters(c, p, col, line);
        // The gleam is placed from the measured box of the letters, so it follows whatever size
        // fitSize() chose, and the clip keeps it off the outline and the background.
        clipped(c, p, [&] {
            Box b = extentsOf(c.cr, p);
            fill(c, ellipse(b.x + b.w * 0.3, b.y + b.h * 0.18, b.w * 0.32, b.h * 0.12), withAlpha(ink::white, 0.4));
        });
    };
    // Width limits and centres work together: the first word may span x 30 to 570, the second 40
    // to 460, which leaves the glass at x 470 free. A wider limit or a centre further right would
    // run the letters into it.
    word("Whirly", 150, 540, 300, 128, hex("#FFFFFF"));
    word("Shake", 150, 420, 250, 268, hex("#FFD23F"));
    // a little shake beside the second word
    milkshakeGlass(c, {470, 128, 130, 160}, flavor("strawberry"));
    // sparkles
    for (Pt p : {Pt{36, 40}, Pt{592, 58}, Pt{40, 222}}) draw(c, star(p.x, p.y, 20, 8, 4), Look{hex("#FFFFFF")});
}

// The triangle reaches 0.3 r left but 0.52 r right of the centre. That puts its centre of mass at
// about -0.03 r, so it looks centred, where a triangle centred by its box would seem to lean left.
void playGlyph(Canvas& c, Pt o, double r) {
    Path tri = polygon({{o.x - r * 0.3, o.y - r * 0.45}, {o.x + r * 0.52, o.y}, {o.x - r * 0.3, o.y + r * 0.45}});
    softShape(c, tri, ink::white, r * 0.16);
}

// Four tiles, two by two, with the gap straddling the centre. With r = 100 the tiles are 50 wide
// and start at -55 and +5, so the grid runs from -55 to +55. The remainder of i picks the column
// and the quotient the row: i = 2 is bottom left.
void gamesGlyph(Canvas& c, Pt o, double r) {
    const Color tiles[] = {hex("#F2545B"), hex("#FFD93D"), hex("#6BCB77"), hex("#4D96FF")};
    const double s = r * 0.5, gap = r * 0.1;
    for (int i = 0; i < 4; ++i) {
        double x = o.x + (i % 2 ? gap / 2 : -gap / 2 - s);
        double y = o.y + (i / 2 ? gap / 2 : -gap / 2 - s);
        draw(c, roundRect(x, y, s, s, s * 0.28), Look{tiles[i]});
    }
}

// Spans only -0.6 r to -0.04 r across, leaving the right side for the waves or the cross. Both
// sound glyphs use it, so the speaker sits in the same place in each.
Path speakerShape(Pt o, double r) {
    double x = o.x - r * 0.18;
    return polygon({{x - r * 0.42, o.y - r * 0.2}, {x - r * 0.16, o.y - r * 0.2}, {x + r * 0.14, o.y - r * 0.46},
                    {x + r * 0.14, o.y + r * 0.46}, {x - r * 0.16, o.y + r * 0.2}, {x - r * 0.42, o.y + r * 0.2}});
}

void soundOnGlyph(Canvas& c, Pt o, double r) {
    softShape(c, speakerShape(o, r), ink::white, r * 0.1);
    for (int i = 0; i < 2; ++i) {
        double rr = r * (0.26 + 0.22 * i);
        // The arcs have radii 0.26 r and 0.48 r and open about 49 degrees above and below the
        // horizontal. The new sub-path stops cairo from joining an earlier point to the start of
        // the arc.
        Path wave = [=](cairo_t* cr) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, o.x, o.y, rr, -0.85, 0.85);
        };
        tube(c, wave, ink::white, r * 0.11);
    }
}

void soundOffGlyph(Canvas& c, Pt o, double r) {
    softShape(c, speakerShape(o, r), ink::white, r * 0.1);
    // The cross covers 0.18 r to 0.58 r, clear of the speaker's edge at -0.04 r.
    Pt m = {o.x + r * 0.38, o.y};
    const double k = r * 0.2;
    Path cross = join({curve({{m.x - k, m.y - k}, {m.x + k, m.y + k}}), curve({{m.x - k, m.y + k}, {m.x + k, m.y - k}})});
    tube(c, cross, hex("#F2545B"), r * 0.13);
}

// Two eighth notes joined by a beam, the sign of a tune, in the middle of
// the token (shifted left by dx to leave room for a cross).
void notesGlyph(Canvas& c, Pt o, double r, double dx) {
    const double headRx = r * 0.15, headRy = r * 0.11;
    // The right head sits 0.1 r higher than the left. Both stems are equally long, so the beam
    // rises by the same 0.1 r.
    const Pt left = {o.x + dx - r * 0.22, o.y + r * 0.3}, right = {o.x + dx + r * 0.26, o.y + r * 0.2};
    const double stem = r * 0.66, lean = -24;
    for (Pt h : {left, right}) softShape(c, rotated(ellipse(h.x, h.y, headRx, headRy), h.x, h.y, lean), ink::white, r * 0.05);
    // The stems rise from the heads' right sides; the beam joins their tops.
    const Pt topLeft = {left.x + headRx * 0.85, left.y - stem}, topRight = {right.x + headRx * 0.85, right.y - stem};
    // The stems start inside the heads, which leaves no gap where they meet.
    tube(c, curve({{left.x + headRx * 0.85, left.y - headRy * 0.3}, topLeft}), ink::white, r * 0.09);
    tube(c, curve({{right.x + headRx * 0.85, right.y - headRy * 0.3}, topRight}), ink::white, r * 0.09);
    // The beam is 0.045 r wider at both ends, half the stem's 0.09 r, so it ends flush with the
    // stems' outer sides. It comes last to cover their tops.
    softShape(c,
              polygon({{topLeft.x - r * 0.045, topLeft.y - r * 0.02}, {topRight.x + r * 0.045, topRight.y - r * 0.02},
                       {topRight.x + r * 0.045, topRight.y + r * 0.14}, {topLeft.x - r * 0.045, topLeft.y + r * 0.14}}),
              ink::white, r * 0.05);
}

void musicOnGlyph(Canvas& c, Pt o, double r) { notesGlyph(c, o, r, 0); }

// The shift of 0.24 r brings the right end of the beam to about 0.19 r, and the cross lines start
// at 0.3 r. A smaller shift or a larger k would make them touch.
void musicOffGlyph(Canvas& c, Pt o, double r) {
    notesGlyph(c, o, r, -r * 0.24);
    Pt m = {o.x + r * 0.46, o.y + r * 0.14};
    const double k = r * 0.16;
    Path cross = join({curve({{m.x - k, m.y - k}, {m.x + k, m.y + k}}), curve({{m.x - k, m.y + k}, {m.x + k, m.y - k}})});
    tube(c, cross, hex("#F2545B"), r * 0.13);
}

}  // namespace

void addMenuPictures(Catalog& cat) {
    // The title has no round token behind it, so its picture is filled in by hand instead of
    // through tokenPicture().
    Picture title;
    title.path = "assets/images/menu/title.png";
    title.width = 620;
    title.height = 300;
    title.paint = titleArt;
    cat.add(title);
    cat.add(tokenPicture("assets/images/menu/play_button.png", 300, 300, 1, hex("#5CC85C"), playGlyph));
    cat.add(tokenPicture("assets/images/menu/more_games.png", 200, 200, 1, hex("#A77BE8"), gamesGlyph));
    cat.add(tokenPicture("assets/images/menu/sound_on.png", 180, 180, 1, hex("#3FB8D6"), soundOnGlyph));
    cat.add(tokenPicture("assets/images/menu/sound_off.png", 180, 180, 1, hex("#9C97AE"), soundOffGlyph));
    cat.add(tokenPicture("assets/images/menu/music_on.png", 180, 180, 1, hex("#F59E42"), musicOnGlyph));
    cat.add(tokenPicture("assets/images/menu/music_off.png", 180, 180, 1, hex("#9C97AE"), musicOffGlyph));
}

}  // namespace art
