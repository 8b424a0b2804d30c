/*
 * Draws what is in the blender cup: coloured bands of liquid, things floating on them, things
 * settled on the bottom, and the blended drink with its turning swirl. make must come first, since
 * the other steps find its three layers by name and keep depth and counts in the State on the
 * group. rise deepens the liquid and carries the floating things up with it; addFloating and
 * settle place new things by the current depth. blend fades a drink in over all this and starts
 * the swirl, which turns until stopSwirl fades it out and removes it. fill uses the same steps
 * with no time to show a full cup at once.
 */
#include "utility/cupContents.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/engine.h"

namespace cupContents {

namespace {

// The inside's bottom, above the level pictures' clear border.
constexpr double kInsideBottom = kBottom - 4;
constexpr double kRimY = -211;
constexpr double kSwirlMs = 700, kSwirlFadeMs = 300;

// What the contents group keeps: how deep the liquid is, and how many
// things float and have settled (each takes the next place).
struct State {
  double level = 0;
  int floating = 0;
  int settled = 0;
};

// What floats keeps how far above or below the surface it rides.
struct Floating {
  double dy = 0;
};

State& state(const eng::ObjectPtr& contents) { return contents->fields<State>(); }

// The cast is unchecked, so the name must be that of a group, as the layers from make are.
eng::GroupPtr layer(const eng::ObjectPtr& contents, const char* name) {
  return contents ? std::static_pointer_cast<eng::Group>(contents->findByName(name)) : nullptr;
}

// The places of what floats, by turn, and of what settles on the bottom.
struct Place {
  double x, dy, rotation;
};
// Used in turn and then again from the start: the seventh thing floats where the first does.
constexpr std::array<Place, 6> kFloatPlaces = {
    {{-62, -4, -12}, {48, -2, 14}, {-8, -8, 4}, {86, 0, -8}, {-98, 2, 18}, {18, -6, -16}}};
constexpr std::array<double, 5> kSettleX = {-84, 40, -22, 92, 8};
// Seven angles against five places, so the same pair of place and angle returns only after 35
// pieces.
constexpr std::array<double, 7> kSettleRotation = {-18, 12, 30, -6, 20, -28, 8};

// Sized so that its longer side measures `size`.
eng::ImagePtr sized(eng::Engine& en, const eng::GroupPtr& parent, const std::string& picture, double size) {
  // One scale for both directions keeps the proportions: a 200 by 100 picture at size 50 is scaled
  // by 0.25. A picture without a size keeps its scale.
  auto img = en.newImage(parent, picture);
  const double longer = std::max(img->width, img->height);
  if (longer > 0) img->xScale = img->yScale = size / longer;
  return img;
}

// One full turn, which starts the next when it ends. Going from 360 back to 0 does not show, and
// the weak reference lets the chain end once the object is gone.
void turn(eng::Engine& en, const eng::WeakObject& weak) {
  auto s = weak.lock();
  if (!s) return;
  s->rotation = 0;
  en.tweens().to(s, {.rotation = 360}, kSwirlMs, kTag, [&en, weak] { turn(en, weak); });
}

}  // namespace

double levelHeight(int k) { return std::ceil(k * kLevelStep + kSurfaceRy + 8); }
// y grows downwards, so a deeper drink has a smaller y; level 0 is the inside's bottom.
double surfaceY(double level) { return kInsideBottom - level * kLevelStep; }
std::string levelPicture(int k) { return "assets/images/ingredients/contents/level" + std::to_string(k) + ".png"; }
std::string iceCube(int i) { return "assets/images/ice/ice" + std::to_string(i) + ".png"; }

eng::GroupPtr make(const eng::GroupPtr& parent) {
  auto contents = eng::newGroup(parent);
  contents->name = kName;
  // The order of creation is the order of drawing: bands lowest, floating things on top.
  for (const char* name : {"bands", "settled", "floating"}) eng::newGroup(contents)->name = name;
  contents->fields<State>();
  return contents;
}

double level(const eng::ObjectPtr& contents) { return contents ? state(contents).level : 0; }

void rise(eng::Engine& en, const eng::ObjectPtr& contents, int levels, eng::Color colour, double ms) {
  auto bands = layer(contents, "bands");
  if (!bands) return;
  State& s = state(contents);
  const int from = static_cast<int>(std::lround(s.level));
  const int to = std::min(kLevels, from + levels);
  // A full cup, or a rise of no levels, adds no band and moves nothing.
  if (to <= from) return;
  // Deeper levels lie behind the shallower ones, so each shows as a band.
  auto band = en.newImage(nullptr, levelPicture(to));
  // Put at the back because the picture reaches down to the bottom. Going from level 2 to 5, the
  // older band in front still covers the lowest two levels, and the new colour shows only above
  // them.
  bands->insert(0, band);
  band->name = "band";
  // Anchored at its bottom edge, so that scaling makes it grow upwards.
  band->anchorY = 1;
  band->y = kBottom;
  band->tint = colour;
  // Set at once and not when the tween ends, so a step called meanwhile starts from the final
  // depth.
  s.level = to;
  if (ms > 0) {
    // Starts the new band at the height of the old one, so the surface rises from where it was.
    band->yScale = from > 0 ? levelHeight(from) / levelHeight(to) : 0.02;
    en.tweens().to(band, {.yScale = 1}, ms, kTag);
  }
  if (auto floating = layer(contents, "floating"))
    for (const auto& f : floating->children()) {
      // Worked out from the surface and the thing's own dy, not from its present y, so a rise
      // during an unfinished move still ends at the right height.
      const double y = surfaceY(to) + f->fields<Floating>().dy;
      if (ms > 0)
        en.tweens().to(f, {.y = y}, ms, kTag);
      else
        f->y = y;
    }
}

void addFloating(eng::Engine& en, const eng::ObjectPtr& contents, const std::string& picture, double size, double ms) {
  auto floating = layer(contents, "floating");
  if (!floating) return;
  State& s = state(contents);
  const Place& at = kFloatPlaces[static_cast<size_t>(s.floating++) % kFloatPlaces.size()];
  auto img = sized(en, floating, picture, size);
  img->x = at.x;
  img->rotation = at.rotation;
  img->fields<Floating>().dy = at.dy;
  const double y = surfaceY(s.level) + at.dy;
  if (ms > 0) {
    img->y = kRimY;
    en.tweens().to(img, {.y = y}, ms, kTag);
  } else {
    img->y = y;
  }
}

void settle(eng::Engine& en, const eng::ObjectPtr& contents, const std::string& picture, double size, double ms) {
  auto settled = layer(contents, "settled");
  if (!settled) return;
  State& s = state(contents);
  const int turnOf = s.settled++;
  const int row = turnOf / static_cast<int>(kSettleX.size());
  auto img = sized(en, settled, picture, size);
  // Every second row is shifted by 24 to lie over the gaps of the one below. Piece 7 is in row 1
  // at place 2: x = -22 + 24 = 2, and y is 22 higher than in row 0.
  img->x = kSettleX[static_cast<size_t>(turnOf) % kSettleX.size()] + (row % 2 ? 24 : 0);
  img->rotation = kSettleRotation[static_cast<size_t>(turnOf) % kSettleRotation.size()];
  // A new row rests on the one before it.
  const double y = kInsideBottom - 0.4 * size - row * 22;
  if (ms > 0) {
    // Sinks from the surface, where addFloating lets its things fall from the rim.
    img->y = surfaceY(s.level);
    en.tweens().to(img, {.y = y}, ms, kTag);
  } else {
    img->y = y;
  }
}

// Adds to what is there, so it expects contents fresh from make. The order of the rises decides
// the order of the colours, from the bottom up.
void fill(eng::Engine& en, const eng::ObjectPtr& contents, const flavors::Flavor& flavor) {
  rise(en, contents, kSugarLevels, kSugar, 0);
  rise(en, contents, kMilkLevels, kMilk, 0);
  for (int i = 1; i <= 3; ++i) addFloating(en, contents, iceCube(i), kCubeSize, 0);
  for (int i = 0; i < 3; ++i) {
    rise(en, contents, kScoopLevels, flavor.iceCreamColor, 0);
    addFloating(en, contents, flavor.iceCream(), kBallSize, 0);
  }
  for (const auto& spec : flavor.mixIns) {
    if (spec.isGroup) {
      for (int i = 1; i <= spec.num; ++i) settle(en, contents, spec.piecePicture(i), kPieceSize, 0);
      continue;
    }
    switch (spec.use) {
      case flavors::Use::PourCoffeeBeans:
        for (int i = 0; i < 10; ++i) settle(en, contents, kBean, kBeanSize, 0);
        break;
      case flavors::Use::PourVanilla:
        for (int i = 0; i < 5; ++i) settle(en, contents, kVanillaBit, kVanillaSize, 0);
        break;
      default:
        settle(en, contents, spec.file, kMixInSize, 0);
        break;
    }
  }
}

void blend(eng::Engine& en, const eng::ObjectPtr& contents, const flavors::Flavor& flavor, double ms) {
  auto bands = layer(contents, "bands");
  if (!bands) return;
  // The drink, in front of every band: one level picture per colour, the
  // deepest at the back.
  auto drink = eng::newGroup(bands);
  drink->name = "drink";
  drink->alpha = 0;
  const auto& colours = flavor.drinkColors;
  const int n = static_cast<int>(colours.size());
  for (int i = n - 1; i >= 0; --i) {
    // With three colours the bands reach a third, two thirds and all of the drink's depth. The
    // loop runs from the last colour to the first, so the shallower ones are drawn in front. At
    // least level 1 is used, however many colours there are.
    const int k = std::max(1, static_cast<int>(std::lround(double(kDrinkLevel) * (i + 1) / n)));
    auto band = en.newImage(drink, levelPicture(k));
    band->name = "drinkBand";
    band->anchorY = 1;
    band->y = kBottom;
    band->tint = colours[static_cast<size_t>(i)];
  }
  en.tweens().to(drink, {.alpha = 1.0}, ms, kTag);
  for (const char* name : {"settled", "floating"})
    if (auto l = layer(contents, name)) en.tweens().to(l, {.alpha = 0.0}, ms * 0.8, kTag);
  state(contents).level = kDrinkLevel;

  // The swirl lies flat in the liquid, seen a little from above, and turns.
  auto swirl = eng::newGroup(std::static_pointer_cast<eng::Group>(contents));
  swirl->name = "swirl";
  swirl->y = (surfaceY(kDrinkLevel) + kInsideBottom) / 2 - 40;
  // The group is flattened and the arms turn inside it. Scaling and turning the same object would
  // make the oval itself tumble.
  swirl->yScale = 0.5;
  swirl->alpha = 0;
  auto arms = en.newImage(swirl, kSwirl);
  arms->xScale = arms->yScale = 0.95;
  // White froth on a dark drink; on a pale one, a deeper shade of it.
  const eng::Color& d = colours.front();
  // The weighted sum is the colour's brightness. For 0.9, 0.8, 0.7 it is about 0.82, so the arms
  // are tinted 0.63, 0.56, 0.49.
  if (0.3 * d.r + 0.59 * d.g + 0.11 * d.b > 0.7) arms->tint = {d.r * 0.7f, d.g * 0.7f, d.b * 0.7f, 1};
  en.tweens().to(swirl, {.alpha = 0.9}, kSwirlFadeMs, kTag);
  turn(en, arms);
}

void stopSwirl(eng::Engine& en, const eng::ObjectPtr& contents) {
  auto swirl = contents ? contents->findByName("swirl") : nullptr;
  if (!swirl) return;
  // Renamed so that a second call does not find it again, and a new blend's swirl is not mistaken
  // for it.
  swirl->name = "swirlGoing";
  eng::WeakObject weak = swirl;
  en.tweens().to(swirl, {.alpha = 0.0}, kSwirlFadeMs, kTag, [weak] {
    if (auto s = weak.lock()) s->removeSelf();
  });
}

void pileTopping(eng::Engine& en, const eng::GroupPtr& toppingGroup, double ms) {
  if (!toppingGroup) return;
  auto cream = en.newImage(toppingGroup, kTopping);
  cream->name = "whippedTopping";
  // Anchored at the bottom, so the cream grows up out of the rim.
  cream->anchorY = 1;
  cream->y = kRimY + 14;  // sitting in the rim
  cream->xScale = 0.7;
  cream->yScale = 0.05;
  // Three puffs, each a little wider and taller.
  eng::WeakObject weak = cream;
  const double third = ms / 3;
  // Each puff starts when the one before ends, and together they take ms. The cream is looked up
  // anew each time, so the chain stops if it has been removed.
  en.tweens().to(cream, {.xScale = 0.85, .yScale = 0.45}, third, kTag, [&en, weak, third] {
    auto c = weak.lock();
    if (!c) return;
    en.tweens().to(c, {.xScale = 0.93, .yScale = 0.75}, third, kTag, [&en, weak, third] {
      if (auto cc = weak.lock()) en.tweens().to(cc, {.xScale = 1, .yScale = 1}, third, kTag);
    });
  });
}

}  // namespace cupContents
