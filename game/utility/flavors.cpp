#include "utility/flavors.h"

#include <utility>

#include "utility/catalogue.h"

namespace flavors {

// Only for rows, whose file is a stem: piece 2 of ".../strawberry" is ".../strawberry2.png".
// Pieces count from 1.
std::string IngredientSpec::piecePicture(int i) const { return file + std::to_string(i) + ".png"; }

// A single's file is already a whole path and is returned as it stands; a row gives one path per
// piece, from 1 to num.
std::vector<std::string> IngredientSpec::pictures() const {
  if (!isGroup) return {file};
  std::vector<std::string> out;
  for (int i = 1; i <= num; ++i) out.push_back(piecePicture(i));
  return out;
}

// The file must be a full path with its extension, since nothing is added to it later. isGroup is
// left at its default, which is what marks the ingredient as a single picture.
IngredientSpec single(std::string key, std::string file, double width, double height, Use use, double yMod) {
  IngredientSpec s;
  s.key = std::move(key);
  s.file = std::move(file);
  s.width = width;
  s.height = height;
  s.yMod = yMod;
  s.use = use;
  return s;
}

// The stem has neither number nor extension. A row sets a ratio in place of a width and height. In
// the table below longer rows start further left: 6 pieces at 100, 4 at 210 and 2 at 330.
IngredientSpec row(std::string key, std::string stem, int num, double xStart) {
  IngredientSpec s;
  s.key = std::move(key);
  s.file = std::move(stem);
  s.isGroup = true;
  s.num = num;
  s.ratio = 100;
  s.xStart = xStart;
  return s;
}

// All three paths come from the name, never from the label: "lime" gives
// assets/images/scoops/lime/scoop_lime.png.
std::string Flavor::card() const { return "assets/images/buttons/" + name + ".png"; }
std::string Flavor::iceCream() const { return "assets/images/scoops/" + name + "/scoop_" + name + ".png"; }
std::string Flavor::drink() const { return "assets/images/fill/" + name + ".png"; }

// The order is fixed: card, ice cream, drink, the mix-ins in their own order, then the glass mask.
// Files shared between flavors, such as the mask, appear again in each flavor's list.
std::vector<std::string> Flavor::pictures() const {
  std::vector<std::string> out = {card(), iceCream(), drink()};
  for (const auto& m : mixIns)
    for (auto& p : m.pictures()) out.push_back(std::move(p));
  out.push_back(glass.frontMask);
  return out;
}

namespace {

// The glass of most flavors: a tall glass whose drink is drawn 267 x 553.
Glass tallGlass() { return {"assets/images/background/bgMask.png", 1008, 178, 395, 1.5, 1.4, 440}; }
// The rainbow's wide sundae glass: a 576 x 768 drink, its decorations put 20
// units higher.
Glass sundaeGlass() { return {"assets/images/background/bgMask_rainbow.png", 1006, 768, 1024, 0.75, 0.75, 420}; }

constexpr const char* kScoops = "assets/images/scoops/";

// "#RRGGBB".
constexpr eng::Color hex(const char* t) {
  // Takes digits and capital letters only: 'F' gives 70 - 65 + 10 = 15, but a small 'f' would give
  // 47. The text must have its '#' and six digits, as the length is not checked.
  auto digit = [](char ch) { return ch <= '9' ? ch - '0' : ch - 'A' + 10; };
  // Two digits make one channel: "F7" is 15 * 16 + 7 = 247, and 247 / 255 is about 0.97. The calls
  // start at 1 to step over the '#'.
  auto byte = [&](int i) { return static_cast<float>(digit(t[i]) * 16 + digit(t[i + 1])) / 255.0f; };
  return {byte(1), byte(3), byte(5), 1.0f};
}
// Towards white by t, as the pictures lighten a colour.
constexpr eng::Color lighter(eng::Color c, float t) {
  // Each channel covers the share t of its distance to 1: 0.2 at t 0.45 becomes 0.2 + 0.8 * 0.45 =
  // 0.56. A t of 0 changes nothing, 1 gives white, and the opacity is kept.
  return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

// A flavor whose ice cream and drink are of one colour.
Flavor flavor(std::string name, std::string label, std::vector<IngredientSpec> mixIns, Glass glass,
              const char* colour) {
  // The one colour is used twice, alone for the ice cream and as a list of one stripe for the
  // drink. The rainbow needs different values for the two and is therefore written out in full in
  // the table.
  return {std::move(name), std::move(label), std::move(mixIns), std::move(glass), hex(colour), {hex(colour)}};
}

// The rainbow's drink: pale stripes, violet at the bottom, red at the top.
std::vector<eng::Color> rainbowStripes() {
  std::vector<eng::Color> out;
  for (const char* c : {"#9B6BE8", "#4D96FF", "#6BCB77", "#FFD93D", "#FF9F43", "#F2545B"})
    out.push_back(lighter(hex(c), 0.45f));
  return out;
}

// The candy bar serves two flavors.
IngredientSpec chocolateBar() {
  // One definition for both, so a change of size or file here shows in each of them.
  return single("chocolatebar", std::string(kScoops) + "candybar/chocolatebar.png", 176.2, 92.6);
}

// The order here is the order in which all() and names() give the flavors. Names must be unique,
// since find() stops at the first match, and must keep the spelling of the picture folders, as
// "rasberry" does; the label is the text to change for a different wording.
std::vector<Flavor> table() {
  const std::string s = kScoops;
  const Glass tall = tallGlass(), sundae = sundaeGlass();
  return {
      {"rainbow", NC_("flavor", "Rainbow"), {}, sundae, hex("#FFF4E6"), rainbowStripes()},
      flavor("vanilla", NC_("flavor", "Vanilla"), {single("vanilla", s + "vanilla/Tazzlewick_Vanilla.png", 140, 268.8, Use::PourVanilla)}, tall,
             "#F7E7B4"),
      flavor("strawberry", NC_("flavor", "Strawberry"), {row("strawberry", s + "strawberry/strawberry", 4, 210)}, tall, "#F78FB3"),
      flavor("mintchocolatechip", NC_("flavor", "Mint Choc Chip"),
             {single("choco_chips", s + "mintchocolatechip/choco_chips.png", 192, 192),
              single("mint_truffle", s + "mintchocolatechip/mint_truffle.png", 150, 150)},
             tall, "#9EE6C4"),
      flavor("chocorainbow", NC_("flavor", "Choco Rainbow"), {single("mmbar", s + "chocorainbow/mmbar.png", 204.8, 102.4)}, tall, "#7B4A2E"),
      flavor("banana", NC_("flavor", "Banana"), {row("banana", s + "banana/banana", 6, 100)}, tall, "#FBE38E"),
      flavor("berry", NC_("flavor", "Berry"), {row("blueberry", s + "berry/blueberry", 4, 210)}, tall, "#7E6BD6"),
      flavor("bubblegum", NC_("flavor", "Bubble Gum"), {single("cluster", s + "bubblegum/bubble_cluster.png", 123.6, 78.2)}, tall, "#FF9ED8"),
      flavor("candybar", NC_("flavor", "Candy Bar"),
             {single("caramel", s + "candybar/caramel2.png", 162.05, 76.3),
              single("caramelnutbar", s + "candybar/caramelnutbar.png", 188, 57.4), chocolateBar(),
              single("chocolatesolid", s + "candybar/chocolatesolid.png", 169.8, 99)},
             tall, "#D9954A"),
      flavor("cherry", NC_("flavor", "Cherry"), {single("pieces_cherry", s + "cherry/pieces_cherry.png", 150, 100)}, tall, "#E23C52"),
      flavor("chocolate", NC_("flavor", "Chocolate"), {chocolateBar()}, tall, "#6B3E26"),
      flavor("chocolatestrawberry", NC_("flavor", "Choco Strawberry"),
             {single("chocolate", s + "chocolatestrawberry/chocolate.png", 167.5, 71),
              row("strawberry2", s + "chocolatestrawberry/strawberry", 2, 330)},
             tall, "#6B3E26"),
      flavor("coffee", NC_("flavor", "Coffee"), {single("coffee_bag", s + "coffee/coffee_bag.png", 163, 255, Use::PourCoffeeBeans)}, tall,
             "#B07A4F"),
      flavor("cookiedough", NC_("flavor", "Cookie Dough"), {single("cookiecrumbles", s + "cookiedough/cookiecrumbles.png", 153.6, 102.6)}, tall,
             "#E8CFA0"),
      flavor("cottoncandy", NC_("flavor", "Cotton Candy"), {row("cotton", s + "cottoncandy/cotton", 2, 330)}, tall, "#FFC3E1"),
      flavor("lime", NC_("flavor", "Lime"), {single("lime", s + "lime/lime.png", 119.4, 120)}, tall, "#A8E05F"),
      flavor("rasberry", NC_("flavor", "Raspberry"), {row("rasberry", s + "rasberry/rasberry", 4, 210)}, tall, "#D6336C"),
      flavor("sherbert", NC_("flavor", "Sherbet"), {single("orangechopped", s + "sherbert/orangechopped.png", 170.1, 118.8)}, tall, "#FFA65C"),
      flavor("smores", NC_("flavor", "S'mores"), {row("marsh", s + "smores/marsh", 6, 100)}, tall, "#C98B4E"),
  };
}

}  // namespace

const std::vector<Flavor>& all() {
  // Built on the first call and never changed, so references and the pointers from find() stay
  // valid for the rest of the run.
  static const std::vector<Flavor> flavors = table();
  return flavors;
}

std::vector<std::string> names() {
  std::vector<std::string> out;
  for (const auto& f : all()) out.push_back(f.name);
  return out;
}

// An exact comparison, capitals included. The result points into the shared table: it is not the
// caller's to free, and nullptr has to be handled.
const Flavor* find(const std::string& name) {
  for (const auto& f : all())
    if (f.name == name) return &f;
  return nullptr;
}

// Returns a copy, so the caller can alter it without touching the table, and needs no check for
// null.
Flavor recordOf(const std::string& name) {
  if (const Flavor* f = find(name)) return *f;
  // An unknown name serves as its own label and gets the tall glass, vanilla's colour and no
  // mix-ins. Its picture paths are still formed from the name, whether or not such files exist.
  return flavor(name, name, {}, tallGlass(), "#F7E7B4");
}

}  // namespace flavors
