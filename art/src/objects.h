// Things drawn in more than one picture: button tokens, the milkshake
// glass, the ice-cream mound, the mixing cup, the machine and the hand.
#pragma once

#include "flavors.h"
#include "kit.h"

namespace art {

// A round button token: a coloured coin with a darker side, a ring and a
// gleam. The coin's face is centred at centre; its side hangs below it by
// depth. Returns the face's path, for pictograms to clip to.
Path roundToken(Canvas& c, Pt centre, double r, Color face, double depth);
// The largest round token that fits a square picture of the given size,
// leaving the cut-out margin; gives the face centre and radius.
struct TokenFit {
    Pt centre;
    double r;
    double depth;
};
TokenFit fitToken(const Canvas& c);

// A bright ring of light around a token of radius r, fading outwards.
void glowRing(Canvas& c, Pt centre, double r, Color col);

// A thick outlined arrow from tail to tip.
void arrow(Canvas& c, Pt tail, Pt tip, double width, Color col);

// A swirl of whipped cream standing on base (bottom centre).
void whippedCream(Canvas& c, Pt base, double width, double height, Color col);

// A soda-fountain glass full of the flavor's shake, with cream and a straw.
void milkshakeGlass(Canvas& c, Box area, const Flavor& f);

// A big round ball of the flavor's ice cream with a scooped, frilly rim.
void iceCreamMound(Canvas& c, Box area, const Flavor& f);

// The clear mixing cup; with contents it is full of shake of that colour.
void mixingCup(Canvas& c, Box area, const Color* contents);

// The milkshake machine: base with button panel, platform, arch with the
// spindle and blade.
void machine(Canvas& c, Box area, const Color* cupContents = nullptr);
// Where the cup stands in the machine picture (560 x 760): its box.
inline Box cupPlaceInMachine() { return {118, 64, 324, 486}; }

// A hand pointing straight up, with its cuff at the bottom.
void pointingHand(Canvas& c, Box area);

// A house pictogram (walls, roof, door, chimney) in the box.
void house(Canvas& c, Box area);

}  // namespace art

#include "catalog.h"

#include <string>

namespace art {

// A picture of one round token with a pictogram drawn by glyph on its face
// (given the face centre and radius).
using Glyph = std::function<void(Canvas&, Pt centre, double r)>;
Picture tokenPicture(std::string path, int width, int height, double drawScale, Color face, Glyph glyph);

// A shape painted as a soft, thick-cornered pictogram: the outline, then the
// fill grown by roundness so corners come out round.
void softShape(Canvas& c, const Path& p, Color col, double roundness);

// Lettering: the text outlined in plum (width line) and filled.
void letters(Canvas& c, const Path& text, Color col, double line);
}  // namespace art

namespace art {
// A paper bag with a crimped top edge (sugar, coffee): the crimp runs from
// left to right at top, the bag's shoulder fold is at shoulder.
void paperBag(Canvas& c, double left, double right, double top, double shoulder, double bottom, int teeth,
              const Look& look);

// Fills a shape with a flavor's ice cream or drink: its colour, its swirl
// ribbons and its bits over area, and a darker crescent of shadeDepth.
struct FlavorFill {
    Box area;
    double ribbon;   // swirl thickness
    double bitSize;
    int bits;
    double shadeDepth;
    double shadeAmount;
};
void flavorFill(Canvas& c, const Path& shape, const Flavor& f, const FlavorFill& how);
// The same for a drink: the rainbow's is striped (its ice cream is not).
void drinkFill(Canvas& c, const Path& shape, const Flavor& f, const FlavorFill& how);
// The rainbow drink's wavy pastel stripes across the area, red at the top
// (clip first).
void rainbowStripes(Canvas& c, Box area, double thickness, double wave, double outline);
}  // namespace art
