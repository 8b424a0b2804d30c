/*
 * Turns item paint functions into pictures cut to their ink, and supplies the looks, palettes,
 * token face and glass outlines that other decorating code draws with. A picture is made in two
 * stages: the paint is first run on a recording surface to find its box, then stored in a closure
 * that runs it again, scaled and centred, when the picture is painted. Both stages seed their
 * random numbers from the picture's path, so scattered details land where they were measured. The
 * glass outlines all derive from one GlassShape, and grow alone turns the window into the walls or
 * the drink.
 */
#include "decorate_items.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace art::deco {

namespace {

// Where a paint function puts ink, in its own units, with its outline
// `ow` wide.
Box inkOf(const std::function<void(Canvas&)>& paint, const std::string& seed, double ow) {
    // Null extents make the recording surface unbounded, so ink at negative coordinates is
    // measured too.
    cairo_surface_t* rec = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cr = cairo_create(rec);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Canvas c{cr, 0, 0, ow, Rng::forName(seed)};
    paint(c);
    cairo_destroy(cr);
    double x, y, w, h;
    cairo_recording_surface_ink_extents(rec, &x, &y, &w, &h);
    cairo_surface_destroy(rec);
    // A paint that leaves no ink still gets a box of 1 x 1, because tightPicture divides by the
    // longer side.
    return {x, y, std::max(w, 1.0), std::max(h, 1.0)};
}

}  // namespace

Picture tightPicture(std::string path, double screen, int pixels, double outlineUnits, Paint paint) {
    // The outline depends on the item's size in its own units, and the size
    // on the outline: measure with a guess, then again with the outline the
    // first measure implies.
    Box ink = inkOf(paint, path, outlineUnits * 100 / screen);
    // With screen 100 and outlineUnits 3.5 the first guess is 3.5; if that measures 120 long, the
    // outline becomes 3.5 * 120 / 100 = 4.2.
    const double ow = outlineUnits * std::max(ink.w, ink.h) / screen;
    ink = inkOf(paint, path, ow);
    const double margin = 2;  // a clear ring and room for the soft edge
    const double k = (pixels - 2 * margin) / std::max(ink.w, ink.h);
    Picture p;
    p.path = std::move(path);
    p.width = std::max(int(std::ceil(ink.w * k + 2 * margin)), 3);
    p.height = std::max(int(std::ceil(ink.h * k + 2 * margin)), 3);
    p.drawScale = screen / pixels;
    p.outlineUnits = outlineUnits;
    const std::string seed = p.path;
    p.paint = [paint = std::move(paint), ink, k, ow, seed](Canvas& c) {
        cairo_save(c.cr);
        // The translation comes before the scale, so it is in pixels and the ink's origin must be
        // multiplied by k. Rounding up the size leaves a little slack, which is split evenly.
        cairo_translate(c.cr, (c.width - ink.w * k) / 2 - ink.x * k, (c.height - ink.h * k) / 2 - ink.y * k);
        cairo_scale(c.cr, k, k);
        Canvas design{c.cr, c.width, c.height, ow, Rng::forName(seed)};
        paint(design);
        cairo_restore(c.cr);
    };
    return p;
}

void addNumbered(Catalog& cat, const std::string& stem, const std::vector<Paint>& items, double screen, int pixels,
                 double outlineUnits) {
    for (size_t i = 0; i < items.size(); ++i)
        cat.add(tightPicture(stem + std::to_string(i + 1) + ".png", screen, pixels, outlineUnits, items[i]));
}

// Strokes are centred on the path, so only half their width shows outside it. All the plum goes
// down before any white; otherwise one part's plum line would cut across its neighbour's border.
void stickerBorder(Canvas& c, const std::vector<Path>& parts, double border) {
    for (const auto& p : parts) {
        stroke(c, p, ink::plum, 2 * (border + c.ow));
        fill(c, p, ink::plum);
    }
    for (const auto& p : parts) {
        stroke(c, p, ink::white, 2 * border);
        fill(c, p, ink::white);
    }
}

Look flat(Color col, Gleam g, double outline) {
    Look l;
    l.fill = col;
    l.gleam = g;
    l.outline = outline;
    return l;
}

const std::vector<Color>& candyColors() {
    static const std::vector<Color> v = {hex("#F2545B"), hex("#FF9F43"), hex("#FFD93D"), hex("#6BCB77"),
                                         hex("#4D96FF"), hex("#9B6BE8"), hex("#FF7EB6"), hex("#3FC1C9")};
    return v;
}

const std::vector<Color>& pastelColors() {
    static const std::vector<Color> v = {hex("#FFB3C7"), hex("#FFD59E"), hex("#FFF1A8"), hex("#B8F0C2"),
                                         hex("#AEDBFF"), hex("#D7C2FF"), hex("#FFC8A8"), hex("#A8EDE6")};
    return v;
}

Path squareToken(Canvas& c, Box b, Color face) {
    const double depth = b.h * 0.07;
    const double r = std::min(b.w, b.h) * 0.3;
    Path side = roundRect(b.x, b.y + depth, b.w, b.h - depth, r);
    Path top = roundRect(b.x, b.y, b.w, b.h - depth, r);
    drawUnion(c, {side, top}, flat(darker(face, 0.3), Gleam::None));
    fill(c, top, face);
    const double in = std::min(b.w, b.h) * 0.07;
    stroke(c, roundRect(b.x + in, b.y + in, b.w - 2 * in, b.h - depth - 2 * in, r * 0.8), lighter(face, 0.35),
           std::min(b.w, b.h) * 0.025);
    gleam(c, top, Gleam::Oval, 0.4);
    // Stroked after the face, inner line and gleam so they cannot cover it. For a 100 x 100 box
    // the face is 93 high and the side shows 7 below.
    stroke(c, top, ink::plum, c.ow);
    return top;
}

const GlassShape& tumbler() {
    static const GlassShape g{384, 128.5, 14, 1008, 104, 26, 0};
    return g;
}

// Callers compare this object's address to recognise the big glass, so it must stay one static
// object returned by reference.
const GlassShape& sundaeGlass() {
    static const GlassShape g{384, 233, 22, 1006, 122, 34, 46};
    return g;
}

Path glassSurface(const GlassShape& g, double grow) {
    return ellipse(g.cx, kSurfaceTop + g.ry, g.topHalf + grow, g.ry + grow);
}

Path glassInterior(const GlassShape& g, double grow) {
    const double hw = g.topHalf + grow, ry = g.ry + grow, cy = kSurfaceTop + g.ry;
    const double by = g.bottomY + grow, bw = g.bottomHalf + grow, r = g.corner + grow;
    // Capturing by value copies the shape and the sizes, so the path does not depend on the
    // caller's object.
    return [=](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_save(cr);
        cairo_translate(cr, g.cx, cy);
        cairo_scale(cr, hw, ry);
        cairo_arc(cr, 0, 0, 1, kPi, 2 * kPi);
        // Restored before the sides are added: points already in the path keep their place, and
        // the rest is in plain units.
        cairo_restore(cr);
        for (int side : {1, -1}) {
            Pt a = {g.cx + side * hw, cy}, b = {g.cx + side * bw, by - r};
            Pt c1 = lerp(a, b, 1 / 3.0) + Pt{side * g.belly, 0};
            Pt c2 = lerp(a, b, 2 / 3.0) + Pt{side * g.belly * 0.6, 0};
            if (side == 1) {
                cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, b.x, b.y);
                cairo_arc(cr, g.cx + bw - r, by - r, r, 0, kPi / 2);
                cairo_arc(cr, g.cx - bw + r, by - r, r, kPi / 2, kPi);
            } else {
                // The left side is walked from bottom to top, so its control points are swapped to
                // mirror the right side.
                cairo_curve_to(cr, c2.x, c2.y, c1.x, c1.y, a.x, a.y);
            }
        }
        cairo_close_path(cr);
    };
}

}  // namespace art::deco

namespace art {
void addDecorateItemPictures(Catalog& cat) {
    // Toppings, extras and stickers are shown 100 units long, on the drink
    // and in the drawers; their files are a little larger than that.
    constexpr int kSmallItemPixels = 128;
    deco::addStrawsCreamWaffles(cat);
    deco::addToppings(cat, kSmallItemPixels);
    deco::addExtras(cat, kSmallItemPixels);
    deco::addStickers(cat, kSmallItemPixels);
}
}  // namespace art
