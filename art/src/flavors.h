// The nineteen flavors: one palette each, shared by the flavor card, the
// ice-cream supply and ball, and the flavor's mix-ins.
#pragma once

#include "kit.h"

#include <string>
#include <string_view>
#include <vector>

namespace art {

// Small things that stand for a flavor, scattered over its ice cream or
// drawn large as a mix-in.
enum class Bit {
    None,
    Sprinkle,
    Speck,
    StrawberryBit,
    Chip,
    CandyButton,
    BananaSlice,
    Blueberry,
    Cherry,
    Curl,
    Bean,
    Chunk,
    Nut,
    Marshmallow,
    LimeSlice,
    Raspberry,
    Fluff,
    OrangeBit,
    GumBall,
};

struct Flavor {
    std::string_view key;
    Color base;                     // the ice cream and the drink
    Color card;                     // the card behind the glass
    Color ribbon;                   // the name band
    std::vector<Color> swirls;      // ribbons through the ice cream
    std::vector<Bit> bits;          // what is scattered on it
    std::vector<Color> bitColors;   // for sprinkles and candy buttons
};

const std::vector<Flavor>& flavors();
const Flavor& flavor(std::string_view key);

// The six sprinkle colours of the rainbow flavors.
const std::vector<Color>& rainbowColors();

// Draws one bit centred at p, about size pixels across, turned by angle.
// outline is the plum line width; variant picks among shape variations and
// colours.
void drawBit(Canvas& c, Bit kind, Pt p, double size, double angleDeg, double outline, int variant = 0,
             const std::vector<Color>& colors = {});

// Scatters count bits of the flavor over the area (within the current clip).
void scatterBits(Canvas& c, const Flavor& f, Box area, double size, int count, double outline);

// Ribbons of the flavor's swirl colours across the area (clip first).
void swirlRibbons(Canvas& c, const Flavor& f, Box area, double thickness, double outline);

// A whole strawberry with its leafy top, pointing down, about size tall.
enum class BerryStyle { Whole, Dipped, Half };
void drawStrawberry(Canvas& c, Pt p, double size, double angleDeg, double outline,
                    BerryStyle style = BerryStyle::Whole);

}  // namespace art
