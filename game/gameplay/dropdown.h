#pragma once
// The item drawer: a full-screen picker that lays the items of one category
// out as a grid of icons on a dimmed backdrop. Everything it shows comes from
// its configuration record. Tapping an icon sends "button_sound" and then
// "spawnItem" (SpawnItem) and closes the drawer 50 ms later; tapping
// the backdrop sends "viewBGHit" and closes it the same way; a drag anywhere
// on the drawer scrolls the grid, one to one, within its bounds.
//
// The drawer is made on the engine's top layer, above every scene, and stays
// there until its owner calls destroy(). Everything it starts (the closing
// wait above all) is owned by its group and ends with it.
//
// The catalogue of the decorating scene's six drawers is data here too.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"

namespace eng {
class Engine;
}

namespace dropdown {

struct Config {
  double menuBGWidth = 0, menuBGHeight = 0;
  double menuBGX = 0, menuBGY = 0;
  bool menuBGVisible = true;
  std::optional<double> menuBGAlpha;    // 1 when absent
  std::optional<eng::Color> menuBGColor;  // the rectangle's own colour when absent
  double iconWidth = 0, iconHeight = 0;
  double xPos = 0, yPos = 0;
  double xSpacing = 0, ySpacing = 0;
  int buttonsPerRow = 1;
  std::string iconBackground;  // "rounded_rect" puts a tile behind every icon
  double iconBGWidth = 0, iconBGHeight = 0;
  bool vertDisabled = false, horizDisabled = true;
  double minScrollY = 0;
  std::optional<double> minScrollX;
  std::vector<std::string> namesTable;
  std::vector<std::string> iconTable;
  std::string iconType;
};

inline constexpr const char* kRoundedRect = "rounded_rect";
inline constexpr double kTileRadius = 12;
inline constexpr double kCloseDelayMs = 50;
// For this long after open() the items take no tap: a quick second tap on
// the button that opened the drawer chooses nothing.
inline constexpr double kSettleMs = 250;
// The tag of the closing wait.
inline constexpr const char* kTag = "dropdown";

// The scroll state the drawer group carries (its fields<ScrollState>()).
struct ScrollState {
  eng::WeakObject movingGroup;
  double minX = 0, minY = 0;
  bool vertDisabled = false, horizDisabled = true;
  double prevX = 0, prevY = 0;
  bool isFocus = false;
  // When open() last showed the drawer (engine clock, ms).
  std::optional<double> openedAt;
};

// The payload of "spawnItem".
struct SpawnItem {
  std::string iconType;  // the drawer's category
  std::string file;      // the item's picture
  std::string iconName;  // the item's name, such as "cream10"
};

// What a cell carries besides its name (its fields<Cell>()).
struct Cell {
  std::string iconType;
  std::string file;
};

class Dropdown {
 public:
  // A fresh drawer, not yet built.
  explicit Dropdown(eng::Engine& engine);
  Dropdown(const Dropdown&) = delete;
  Dropdown& operator=(const Dropdown&) = delete;

  // Builds the drawer, visible, on the top layer; a second call replaces the
  // first build.
  Dropdown& initialize(const Config& cfg);
  // Takes the drawer, with everything in it, off the screen. Its owner
  // calls it: dropping a Dropdown leaves the drawer where it is.
  void destroy();
  // Shows the drawer; for kSettleMs its items take no tap.
  void open();

  // The drawer's top group: the backdrop, then the moving group ("movingGroup")
  // that holds one cell per item in catalogue order.
  eng::GroupPtr group;

 private:
  eng::Engine& engine_;
};

// The catalogue: the six drawers of the decorating scene.
struct Category {
  const char* iconType;  // also the name of the category button
  const char* folder;
  const char* prefix;
  int items;
  double minScrollY;
  // The size a chosen item is placed at: a straw's height, the longer side
  // of any other item.
  double itemSize;
};
inline constexpr std::array<Category, 6> kCatalogue = {{
    {"straws", "assets/images/decorate/straws/", "straw", 16, 0, 800},
    {"whip", "assets/images/decorate/whipped/", "cream", 13, 0, 300},
    {"waffles", "assets/images/decorate/waffles/", "waffle", 18, 0, 200},
    {"toppings", "assets/images/decorate/toppings/", "topping", 76, -2500, 100},
    {"extras", "assets/images/decorate/extras/", "extra", 109, -4200, 100},
    {"stickers", "assets/images/decorate/stickers/", "sticker", 80, -3000, 100},
}};

// Item i (from 1) of a category: "cream10", "assets/images/decorate/whipped/cream10.png".
std::string itemName(const Category& c, int i);
std::string itemFile(const Category& c, int i);
// The configuration record of a category's drawer: the values all six share,
// with the category's items and scroll bound.
Config drawerConfig(const Category& c);
// The size an item of the category is placed at; 100 for a category the
// catalogue does not know.
double itemSize(const std::string& iconType);
// Every item picture of the catalogue, in drawer order.
std::vector<std::string> pictures();

}  // namespace dropdown
