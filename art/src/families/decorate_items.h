// Shared pieces of the decorating screen's families: item pictures cut tight
// to their shape, sticker borders, the token the decorating controls stand
// on, and the glass of the decorating screen.
#pragma once

#include "../catalog.h"
#include "../flavors.h"
#include "../objects.h"

#include <functional>
#include <string>
#include <vector>

namespace art::deco {

// An item drawn in its own design units (about 100 across, any aspect,
// anywhere around the origin). The picture is cut tight to what the item
// paints, its longer side `pixels` long, for an item the game shows with
// its longer side `screen` units long; the outline measures outlineUnits on
// screen.
using Paint = std::function<void(Canvas&)>;
Picture tightPicture(std::string path, double screen, int pixels, double outlineUnits, Paint paint);
// A family of such items, numbered from 1: stem + N + ".png".
void addNumbered(Catalog& cat, const std::string& stem, const std::vector<Paint>& items, double screen, int pixels,
                 double outlineUnits);

// Chocolate, as the flavor bits paint it.
inline const Color kChoc = hex("#5A3420");

// The white sticker border around the union of the parts: a plum line
// outside, then white `border` wide, for the sticker's own art on top.
void stickerBorder(Canvas& c, const std::vector<Path>& parts, double border);

Look flat(Color col, Gleam g = Gleam::Oval, double outline = -1);

// Palettes the drawers pick from.
const std::vector<Color>& candyColors();   // bright, for sprinkles, buttons, gummies
const std::vector<Color>& pastelColors();  // soft, for macarons, icing, paper

// A rounded-square token filling the box, with a darker side below; returns
// its face for pictograms to clip to.
Path squareToken(Canvas& c, Box box, Color face);

// The glass of the decorating screen, in screen units. The drink's surface is
// an ellipse whose top touches y = kSurfaceTop; its sides run down to a
// rounded bottom. `grow` widens the shape by that many units all round.
constexpr double kSurfaceTop = 472;
struct GlassShape {
    double cx, topHalf, ry, bottomY, bottomHalf, corner;
    double belly;  // how far the sides bow outwards half way down (0: straight)
};
const GlassShape& tumbler();     // every flavor but rainbow
const GlassShape& sundaeGlass();  // rainbow
Path glassInterior(const GlassShape& g, double grow);
// The ellipse of the surface (and of the rim around it).
Path glassSurface(const GlassShape& g, double grow);

// The drawers' item families; the small items' files have their longer side
// `pixels` long.
void addStrawsCreamWaffles(Catalog& c);
void addToppings(Catalog& c, int pixels);
void addExtras(Catalog& c, int pixels);
void addStickers(Catalog& c, int pixels);

}  // namespace art::deco
