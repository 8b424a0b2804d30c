#pragma once
// What is in the cup, shown through its glass: a liquid that rises in bands
// of the colours of what was poured in (the sugar, the milk, the flavor's
// ice cream), ice cubes and balls of ice cream floating at its surface, and
// the mix-ins settled at the bottom. The mixing machine blends it all into
// the flavor's drink, with a swirl while it runs, and piles the whipped
// topping on.
//
// The contents are a group of their own, in the cup's units: the cup's
// picture (324 x 486) centred on the group's origin. A screen puts the group
// where the cup is, behind the cup's front, and the whipped topping's group
// in front of it. Everything here is owned by the object it moves, so it
// ends with the screen.

#include <string>

#include "engine/display.h"
#include "utility/flavors.h"

namespace eng {
class Engine;
}

namespace cupContents {

inline constexpr const char* kTag = "contents";
inline constexpr const char* kName = "contents";
inline constexpr const char* kToppingName = "topping";

// The liquid's levels: the pictures of level 1 to kLevels fill the inside of
// the cup from its bottom (kBottom, where each picture's lower edge stands)
// by kLevelStep each; each has its surface, an oval kSurfaceRy high, at its
// top.
inline constexpr int kLevels = 12;
inline constexpr double kBottom = 231;
inline constexpr double kLevelStep = 400.0 / kLevels;
inline constexpr double kSurfaceRy = 7;
// The height of level k's picture, and where the surface of a liquid that
// many levels deep lies.
double levelHeight(int k);
double surfaceY(double level);
std::string levelPicture(int k);

// How deep each ingredient fills the cup.
inline constexpr int kSugarLevels = 1, kMilkLevels = 4, kScoopLevels = 2;
// The blended drink fills it this deep.
inline constexpr int kDrinkLevel = 11;
inline constexpr eng::Color kSugar{1.0f, 0.95f, 0.85f, 1.0f};
inline constexpr eng::Color kMilk{1.0f, 1.0f, 1.0f, 1.0f};

// The pictures of what floats and what settles, and their longer sides.
inline constexpr const char* kBean = "assets/images/scoops/coffee/coffee_bean.png";
inline constexpr const char* kVanillaBit = "assets/images/scoops/vanilla/Vanilla1.png";
inline constexpr const char* kSwirl = "assets/images/mix/swirl.png";
inline constexpr const char* kTopping = "assets/images/mix/topping.png";
inline constexpr double kCubeSize = 60, kBallSize = 104, kMixInSize = 66, kPieceSize = 56, kBeanSize = 30,
                        kVanillaSize = 40;
std::string iceCube(int i);  // 1 to 3

// The contents group, empty, put on top of parent (its three layers from
// back to front: "bands", "settled", "floating").
eng::GroupPtr make(const eng::GroupPtr& parent);
// How deep the liquid is now, in levels.
double level(const eng::ObjectPtr& contents);

// The liquid rises by `levels` in that colour over ms (0: at once); what
// floats rises with it.
void rise(eng::Engine& en, const eng::ObjectPtr& contents, int levels, eng::Color colour, double ms);
// Something floats on the surface: it drops in from the rim over ms.
void addFloating(eng::Engine& en, const eng::ObjectPtr& contents, const std::string& picture, double size, double ms);
// Something sinks from the surface to the bottom over ms.
void settle(eng::Engine& en, const eng::ObjectPtr& contents, const std::string& picture, double size, double ms);

// Everything a filled cup of the flavor holds, at once, as the ingredients
// screen leaves it: sugar, milk, three ice cubes, three balls of ice cream
// and the mix-ins.
void fill(eng::Engine& en, const eng::ObjectPtr& contents, const flavors::Flavor& flavor);

// Blending: over ms what is in the cup turns into the flavor's drink (what
// floats and what settled melts away) while a swirl turns in it; the swirl
// stops with stopSwirl().
void blend(eng::Engine& en, const eng::ObjectPtr& contents, const flavors::Flavor& flavor, double ms);
void stopSwirl(eng::Engine& en, const eng::ObjectPtr& contents);
// The whipped topping piles up on the rim over ms, in the topping group.
void pileTopping(eng::Engine& en, const eng::GroupPtr& toppingGroup, double ms);

}  // namespace cupContents
