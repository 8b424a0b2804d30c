// Buttons of the flavor picker and the menu: the home and demo tokens, the
// hint hand and the nineteen flavor cards.
#include "../catalog.h"
#include "../objects.h"

#include <string>

namespace art {

namespace {

void controllerGlyph(Canvas& c, Pt o, double r) {
    Path pad = [=](cairo_t* cr) {
        double w = r * 0.62, h = r * 0.3;
        cairo_new_sub_path(cr);
        cairo_arc(cr, o.x - w + h, o.y, h, kPi / 2, 3 * kPi / 2);
        cairo_arc(cr, o.x + w - h, o.y, h, -kPi / 2, kPi / 2);
        cairo_close_path(cr);
    };
    Path gripL = circle(o.x - r * 0.4, o.y + r * 0.2, r * 0.26);
    Path gripR = circle(o.x + r * 0.4, o.y + r * 0.2, r * 0.26);
    drawUnion(c, {pad, gripL, gripR}, Look{ink::white, Gleam::None});
    // cross pad and buttons
    Pt d = {o.x - r * 0.36, o.y + r * 0.02};
    const double a = r * 0.16, t = r * 0.06;
    fill(c, roundRect(d.x - a, d.y - t, 2 * a, 2 * t, t * 0.5), ink::plum);
    fill(c, roundRect(d.x - t, d.y - a, 2 * t, 2 * a, t * 0.5), ink::plum);
    draw(c, circle(o.x + r * 0.3, o.y + r * 0.1, r * 0.08), Look{hex("#F2545B"), Gleam::None});
    draw(c, circle(o.x + r * 0.46, o.y - r * 0.06, r * 0.08), Look{hex("#4D96FF"), Gleam::None});
}

void cardArt(Canvas& c, const Flavor& f) {
    Box b = safeBox(c);
    Path card = roundRect(b.x, b.y, b.w, b.h, 40);
    fill(c, card, f.card);
    clipped(c, card, [&] {
        // soft dots on the card
        for (int row = 0; row < 9; ++row)
            for (int col = 0; col < 5; ++col)
                fill(c, circle(16 + col * 64 + (row % 2) * 32, 20 + row * 52, 9), lighter(f.card, 0.45));
        fill(c, ellipse(140, 400, 110, 18), withAlpha(darker(f.card, 0.3), 0.35));
    });
    stroke(c, card, ink::plum, c.ow);
    milkshakeGlass(c, {24, 26, 231, 385}, f);
    // the band the game writes the flavor's name on, in the player's language
    Path band = roundRect(b.x + 10, 418, b.w - 20, 128, 34);
    draw(c, band, Look{f.ribbon, Gleam::Bar});
}

}  // namespace

void addButtonPictures(Catalog& cat) {
    cat.add(tokenPicture("assets/images/buttons/button_home.png", 374, 407, 0.35, hex("#FF9F43"),
                         [](Canvas& c, Pt o, double r) { house(c, {o.x - r * 0.62, o.y - r * 0.66, r * 1.24, r * 1.24}); }));
    cat.add(tokenPicture("assets/images/buttons/demo_button.png", 360, 360, 0.5, hex("#FFC83D"), controllerGlyph));

    Picture hand;
    hand.path = "assets/images/buttons/hand.png";
    hand.width = 392;
    hand.height = 539;
    hand.drawScale = 0.2;
    hand.outlineUnits = 6.5;  // a strong line: it is small on screen
    hand.paint = [](Canvas& c) { pointingHand(c, c.bounds()); };
    cat.add(hand);

    for (const Flavor& f : flavors()) {
        Picture card;
        card.path = "assets/images/buttons/" + std::string(f.key) + ".png";
        card.width = 279;
        card.height = 569;
        card.drawScale = 0.6;
        card.paint = [&f](Canvas& c) { cardArt(c, f); };
        cat.add(card);
    }
}

}  // namespace art
