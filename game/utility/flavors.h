#pragma once
// The flavors, one record each, in the picker's order from left to right.
// Whatever the game shows differently for a flavor is read from its record:
// its card, its ice cream, its mix-ins, its drink and the glass the drink
// stands in. A new flavor is one more record in flavors.cpp, plus its
// pictures, which the art generators draw under the flavor's name.

#include <string>
#include <vector>

#include "engine/geometry.h"

namespace flavors {

// How a single ingredient goes into the cup once it reaches the drop line.
// Rows of pieces and the two scoops have ways of their own and ignore it.
enum class Use { Drop, PourSugar, PourMilk, PourVanilla, PourCoffeeBeans };

// One ingredient of the cup: a single picture, or a row of loose pieces.
struct IngredientSpec {
  std::string key;   // its name on screen and in the console
  std::string file;  // the picture, or the stem of a row's piece pictures
  double width = 0, height = 0;
  double yMod = 0;       // added to the height it waits at
  bool isGroup = false;  // a row of loose pieces
  int num = 0;           // pieces of a row
  double ratio = 100;    // the longer side of a piece on screen
  double xStart = 0;     // the x of a row's first piece
  Use use = Use::Drop;

  // Piece i (from 1) of a row: the stem, i and ".png".
  std::string piecePicture(int i) const;
  // Its picture, or every piece picture of a row.
  std::vector<std::string> pictures() const;
};

IngredientSpec single(std::string key, std::string file, double width, double height, Use use = Use::Drop,
                      double yMod = 0);
IngredientSpec row(std::string key, std::string stem, int num, double xStart);

// The glass the drink stands in on the decorating screen.
struct Glass {
  std::string frontMask;  // the screen-sized picture whose window is the glass
  // The window is open above this height; from it down to the drink's
  // resting bottom (y 1020) the glass's foot covers the drink.
  double windowBottom = 0;
  double drinkWidth = 0, drinkHeight = 0;  // the drink picture is drawn at this size
  double drinkXScale = 1, drinkYScale = 1;
  double itemBaseY = 0;  // where new decorations are put
};

struct Flavor {
  std::string name;  // also the value the picker stores
  // Its name on its card, in English, looked up in the context "flavor"
  // (the card's picture leaves its band for it).
  std::string label;
  std::vector<IngredientSpec> mixIns;  // in the order they come after the base steps
  Glass glass;
  // The colours of its ice cream and of its blended drink, as its pictures
  // show them: the drink in bands from the bottom up (one for most, the
  // rainbow's six stripes).
  eng::Color iceCreamColor;
  std::vector<eng::Color> drinkColors;

  std::string card() const;      // "assets/images/buttons/" + name + ".png"
  std::string iceCream() const;  // "assets/images/scoops/" + name + "/scoop_" + name + ".png"
  std::string drink() const;     // "assets/images/fill/" + name + ".png"
  // Every picture of the flavor's own: card, ice cream, drink, mix-ins and
  // the glass's front mask.
  std::vector<std::string> pictures() const;
};

// The flavor a screen makes when none was chosen.
inline constexpr const char* kFallback = "rainbow";

// Every flavor, in the picker's order.
const std::vector<Flavor>& all();
std::vector<std::string> names();
// The record of that name, or null.
const Flavor* find(const std::string& name);
// The record of that name; a name the table does not know gets a plain one:
// no mix-ins, the glass of most flavors, pictures by its name.
Flavor recordOf(const std::string& name);

}  // namespace flavors
