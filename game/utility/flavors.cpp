#include "utility/flavors.h"

#include <utility>

namespace flavors {

std::string IngredientSpec::piecePicture(int i) const { return file + std::to_string(i) + ".png"; }

std::vector<std::string> IngredientSpec::pictures() const {
  if (!isGroup) return {file};
  std::vector<std::string> out;
  for (int i = 1; i <= num; ++i) out.push_back(piecePicture(i));
  return out;
}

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

std::string Flavor::card() const { return "assets/images/buttons/" + name + ".png"; }
std::string Flavor::iceCream() const { return "assets/images/scoops/" + name + "/scoop_" + name + ".png"; }
std::string Flavor::drink() const { return "assets/images/fill/" + name + ".png"; }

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

// The candy bar serves two flavors.
IngredientSpec chocolateBar() {
  return single("chocolatebar", std::string(kScoops) + "candybar/chocolatebar.png", 176.2, 92.6);
}

std::vector<Flavor> table() {
  const std::string s = kScoops;
  const Glass tall = tallGlass(), sundae = sundaeGlass();
  return {
      {"rainbow", {}, sundae},
      {"vanilla", {single("vanilla", s + "vanilla/Tazzlewick_Vanilla.png", 140, 268.8, Use::PourVanilla)}, tall},
      {"strawberry", {row("strawberry", s + "strawberry/strawberry", 4, 210)}, tall},
      {"mintchocolatechip",
       {single("choco_chips", s + "mintchocolatechip/choco_chips.png", 192, 192),
        single("mint_truffle", s + "mintchocolatechip/mint_truffle.png", 150, 150)},
       tall},
      {"chocorainbow", {single("mmbar", s + "chocorainbow/mmbar.png", 204.8, 102.4)}, tall},
      {"banana", {row("banana", s + "banana/banana", 6, 100)}, tall},
      {"berry", {row("blueberry", s + "berry/blueberry", 4, 210)}, tall},
      {"bubblegum", {single("cluster", s + "bubblegum/bubble_cluster.png", 123.6, 78.2)}, tall},
      {"candybar",
       {single("caramel", s + "candybar/caramel2.png", 162.05, 76.3),
        single("caramelnutbar", s + "candybar/caramelnutbar.png", 188, 57.4), chocolateBar(),
        single("chocolatesolid", s + "candybar/chocolatesolid.png", 169.8, 99)},
       tall},
      {"cherry", {single("pieces_cherry", s + "cherry/pieces_cherry.png", 150, 100)}, tall},
      {"chocolate", {chocolateBar()}, tall},
      {"chocolatestrawberry",
       {single("chocolate", s + "chocolatestrawberry/chocolate.png", 167.5, 71),
        row("strawberry2", s + "chocolatestrawberry/strawberry", 2, 330)},
       tall},
      {"coffee", {single("coffee_bag", s + "coffee/coffee_bag.png", 163, 255, Use::PourCoffeeBeans)}, tall},
      {"cookiedough", {single("cookiecrumbles", s + "cookiedough/cookiecrumbles.png", 153.6, 102.6)}, tall},
      {"cottoncandy", {row("cotton", s + "cottoncandy/cotton", 2, 330)}, tall},
      {"lime", {single("lime", s + "lime/lime.png", 119.4, 120)}, tall},
      {"rasberry", {row("rasberry", s + "rasberry/rasberry", 4, 210)}, tall},
      {"sherbert", {single("orangechopped", s + "sherbert/orangechopped.png", 170.1, 118.8)}, tall},
      {"smores", {row("marsh", s + "smores/marsh", 6, 100)}, tall},
  };
}

}  // namespace

const std::vector<Flavor>& all() {
  static const std::vector<Flavor> flavors = table();
  return flavors;
}

std::vector<std::string> names() {
  std::vector<std::string> out;
  for (const auto& f : all()) out.push_back(f.name);
  return out;
}

const Flavor* find(const std::string& name) {
  for (const auto& f : all())
    if (f.name == name) return &f;
  return nullptr;
}

Flavor recordOf(const std::string& name) {
  if (const Flavor* f = find(name)) return *f;
  return {name, {}, tallGlass()};
}

}  // namespace flavors
