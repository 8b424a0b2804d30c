// The application's icon in the desktop's usual sizes: the menu's pink
// sunburst with its cream drip on a rounded tile, and the strawberry shake
// of the title standing on it. Small sizes keep only the tile and the glass.
#include "../catalog.h"
#include "../objects.h"

#include <algorithm>
#include <string>

namespace art {

namespace {

constexpr double kUnits = 100;  // the design space, square

// The shake as a few pixels can show it: cream, bowl, stem and foot, and a
// cherry; no bits, no straw, no inner lines.
void smallGlass(Canvas& c, Box area) {
    inFrame(c, area, 60, 100, [&] {
        const Flavor& f = flavor("strawberry");
        Path bowl = [](cairo_t* cr) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, 4, 34);
            cairo_curve_to(cr, 5, 60, 16, 74, 30, 74);
            cairo_curve_to(cr, 44, 74, 55, 60, 56, 34);
            cairo_close_path(cr);
        };
        Look glass{hex("#DDF3FF"), Gleam::None};
        drawUnion(c, {roundRect(25, 70, 10, 20, 3), ellipse(30, 91, 19, 6)}, glass);
        draw(c, bowl, Look{f.base, Gleam::None});
        Look cream{ink::white, Gleam::None};
        draw(c, bumpyCircle(30, 28, 24, 5, 7), cream);
        draw(c, circle(31, 10, 8), Look{hex("#E23C52"), Gleam::None});
    });
}

void iconArt(Canvas& c, int size) {
    const bool detailed = size >= 48;
    // The tile's outline ends a clear pixel short of the border.
    const double s = size / kUnits;
    cairo_save(c.cr);
    cairo_scale(c.cr, s, s);
    const double ow = c.ow / s;  // outline width in design units
    const double m = (1 + c.ow / 2) / s;
    Path tile = roundRect(m, m, kUnits - 2 * m, kUnits - 2 * m, 22);
    fill(c, tile, hex("#FFC4DA"));
    clipped(c, tile, [&] {
        const Pt o = {50, 58};
        for (int i = 0; i < 24; i += 2)
            fill(c, polygon({o, polar(o, 120, i * 15.0), polar(o, 120, (i + 1) * 15.0)}), hex("#FFB0CC"));
        fill(c, circle(o.x, o.y, 34), withAlpha(ink::white, 0.22));
        if (detailed) {
            Path drip = [](cairo_t* cr) {
                cairo_new_sub_path(cr);
                cairo_move_to(cr, -2, -2);
                cairo_line_to(cr, 102, -2);
                cairo_line_to(cr, 102, 12);
                const double xs[] = {100, 84, 70, 52, 38, 20, 0};
                const double lens[] = {0, 9, 0, 14, 0, 11, 0};
                for (int i = 1; i < 7; ++i) {
                    const double x0 = xs[i - 1], x1 = xs[i], mid = (x0 + x1) / 2;
                    if (lens[i] > 0) {
                        cairo_curve_to(cr, x0 - 2, 12, mid + 4, 12, mid + 3.5, 12 + lens[i] - 3.5);
                        cairo_arc(cr, mid, 12 + lens[i] - 3.5, 3.5, 0, kPi);
                        cairo_curve_to(cr, mid - 4, 12, x1 + 2, 12, x1, 12);
                    } else {
                        cairo_curve_to(cr, x0 - 2, 14.5, x1 + 2, 14.5, x1, 12);
                    }
                }
                cairo_close_path(cr);
            };
            fill(c, drip, ink::white);
            stroke(c, drip, ink::plum, ow * 0.8);
        }
    });
    stroke(c, tile, ink::plum, ow);
    cairo_restore(c.cr);
    // The glass keeps the canvas's outline width whatever its scale.
    const double top = detailed ? 0.17 : 0.15;
    const double glassH = size * (detailed ? 0.76 : 0.7);
    const double glassW = glassH * 240 / 400;
    const Box area{(size - glassW) / 2, size * top, glassW, glassH};
    if (detailed)
        milkshakeGlass(c, area, flavor("strawberry"));
    else
        smallGlass(c, area);
}

}  // namespace

void addIconPictures(Catalog& cat) {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        // The outline grows with the icon, but is never under a pixel.
        const double outline = std::max(1.0, size / 56.0);
        cat.add(makePicture("assets/images/icons/whirlyshake_" + std::to_string(size) + ".png", size, size, 1.0,
                            [size](Canvas& c) { iconArt(c, size); }, outline));
    }
}

}  // namespace art
