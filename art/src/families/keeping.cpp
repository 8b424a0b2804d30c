// The pictures of keeping things: the grown-ups' corner's quiet button and
// the shelf of photos on the menu, and the decorating screen's camera.
#include <cmath>

#include "../catalog.h"
#include "../flavors.h"
#include "../objects.h"

namespace art {

namespace {

// A gear: a toothed wheel with a hole, for the grown-ups' settings.
void gearGlyph(Canvas& c, Pt o, double r) {
    const int teeth = 8;
    std::vector<Pt> pts;
    const double outer = r * 0.56, inner = r * 0.42;
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = (i / 4.0) * 2 * M_PI / teeth - M_PI / 2;
        const int k = i % 4;
        const double rr = (k == 1 || k == 2) ? outer : inner;
        pts.push_back({o.x + rr * std::cos(a), o.y + rr * std::sin(a)});
    }
    softShape(c, polygon(pts), ink::white, r * 0.06);
    fill(c, circle(o.x, o.y, r * 0.17), hex("#A99BB8"));
}

// A framed photo with a little milkshake in it.
void shelfGlyph(Canvas& c, Pt o, double r) {
    const double w = r * 1.05, h = r * 1.2;
    Path frameShape = roundRect(o.x - w / 2, o.y - h / 2, w, h, r * 0.1);
    draw(c, frameShape, Look{ink::white, Gleam::None});
    const double inset = r * 0.1;
    Path inside = roundRect(o.x - w / 2 + inset, o.y - h / 2 + inset, w - 2 * inset, h - 2 * inset, r * 0.05);
    fill(c, inside, hex("#BDE3FF"));
    milkshakeGlass(c, {o.x - w * 0.3, o.y - h * 0.36, w * 0.6, h * 0.74}, flavor("strawberry"));
}

// A toy camera: a rounded body, the flash on its top, a big lens.
void cameraGlyph(Canvas& c, Pt o, double r) {
    const double w = r * 1.2, h = r * 0.8;
    draw(c, roundRect(o.x - w * 0.3, o.y - h / 2 - r * 0.16, w * 0.34, r * 0.24, r * 0.06), Look{ink::white, Gleam::None});
    draw(c, roundRect(o.x - w / 2, o.y - h / 2, w, h, r * 0.16), Look{ink::white});
    draw(c, circle(o.x, o.y + r * 0.03, r * 0.3), Look{hex("#3B2A3A")});
    draw(c, circle(o.x, o.y + r * 0.03, r * 0.18), Look{hex("#6FA8FF")});
    fill(c, circle(o.x - r * 0.07, o.y - r * 0.04, r * 0.06), withAlpha(ink::white, 0.8));
    fill(c, circle(o.x + w * 0.36, o.y - h * 0.28, r * 0.06), hex("#FFD23F"));
}

}  // namespace

void addKeepingPictures(Catalog& cat) {
    // Small and quiet, for grown-ups: it does not call a child to tap it.
    cat.add(tokenPicture("assets/images/menu/corner_button.png", 88, 88, 1, hex("#C9B8D9"), gearGlyph));
    cat.add(tokenPicture("assets/images/menu/shelf_button.png", 140, 140, 1, hex("#46C2B2"), shelfGlyph));
    cat.add(tokenPicture("assets/images/buttons/camera.png", 400, 400, 0.3, hex("#4D96FF"), cameraGlyph));
}

}  // namespace art
