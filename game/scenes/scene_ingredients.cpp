#include "scenes/scene_ingredients.h"

#include <algorithm>

#include "scenes/game.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "utility/eventManager.h"
#include "utility/factory.h"
#include "utility/hintHand.h"

namespace scene_ingredients {

using game::H;
using game::W;

const std::vector<std::string> baseIngredients = {"sugar", "milk", "ice", "scoop"};

const std::map<std::string, std::vector<std::string>> flavorMixIns = {
    {"vanilla", {"vanilla"}},
    {"strawberry", {"strawberry"}},
    {"mintchocolatechip", {"choco_chips", "mint_truffle"}},
    {"chocorainbow", {"mmbar"}},
    {"banana", {"banana"}},
    {"berry", {"blueberry"}},
    {"bubblegum", {"cluster"}},
    {"candybar", {"caramel", "caramelnutbar", "chocolatebar", "chocolatesolid"}},
    {"cherry", {"pieces_cherry"}},
    {"chocolate", {"chocolatebar"}},
    {"chocolatestrawberry", {"chocolate", "strawberry2"}},
    {"coffee", {"coffee_bag"}},
    {"cookiedough", {"cookiecrumbles"}},
    {"cottoncandy", {"cotton"}},
    {"lime", {"lime"}},
    {"rasberry", {"rasberry"}},
    {"sherbert", {"orangechopped"}},
    {"smores", {"marsh"}},
};

namespace {
IngredientSpec single(std::string file, double w, double h, double yMod = 0) {
  IngredientSpec s;
  s.file = std::move(file);
  s.width = w;
  s.height = h;
  s.yMod = yMod;
  return s;
}
IngredientSpec row(std::string stem, int num, double xStart) {
  IngredientSpec s;
  s.file = std::move(stem);
  s.isGroup = true;
  s.num = num;
  s.ratio = 100;
  s.xStart = xStart;
  return s;
}
const std::string kScoops = "assets/images/scoops/";
}  // namespace

const std::map<std::string, IngredientSpec> ingredientSpecs = {
    {"sugar", single("assets/images/ingredients/sugar.png", 250, 384)},
    {"milk", single("assets/images/ingredients/milk/milk1.png", 190.75, 389.2)},
    {"ice", single("assets/images/ice/icescoop.png", 221, 141, 150)},
    {"scoop", single("assets/images/ingredients/scoop.png", 250, 125, 150)},
    {"vanilla", single(kScoops + "vanilla/Tazzlewick_Vanilla.png", 140, 268.8)},
    {"strawberry", row(kScoops + "strawberry/strawberry", 4, 210)},
    {"choco_chips", single(kScoops + "mintchocolatechip/choco_chips.png", 192, 192)},
    {"mint_truffle", single(kScoops + "mintchocolatechip/mint_truffle.png", 150, 150)},
    {"mmbar", single(kScoops + "chocorainbow/mmbar.png", 204.8, 102.4)},
    {"banana", row(kScoops + "banana/banana", 6, 100)},
    {"blueberry", row(kScoops + "berry/blueberry", 4, 210)},
    {"cluster", single(kScoops + "bubblegum/bubble_cluster.png", 123.6, 78.2)},
    {"caramel", single(kScoops + "candybar/caramel2.png", 162.05, 76.3)},
    {"caramelnutbar", single(kScoops + "candybar/caramelnutbar.png", 188, 57.4)},
    {"chocolatebar", single(kScoops + "candybar/chocolatebar.png", 176.2, 92.6)},
    {"chocolatesolid", single(kScoops + "candybar/chocolatesolid.png", 169.8, 99)},
    {"pieces_cherry", single(kScoops + "cherry/pieces_cherry.png", 150, 100)},
    {"chocolate", single(kScoops + "chocolatestrawberry/chocolate.png", 167.5, 71)},
    {"strawberry2", row(kScoops + "chocolatestrawberry/strawberry", 2, 330)},
    {"coffee_bag", single(kScoops + "coffee/coffee_bag.png", 163, 255)},
    {"cookiecrumbles", single(kScoops + "cookiedough/cookiecrumbles.png", 153.6, 102.6)},
    {"cotton", row(kScoops + "cottoncandy/cotton", 2, 330)},
    {"lime", single(kScoops + "lime/lime.png", 119.4, 120)},
    {"rasberry", row(kScoops + "rasberry/rasberry", 4, 210)},
    {"orangechopped", single(kScoops + "sherbert/orangechopped.png", 170.1, 118.8)},
    {"marsh", row(kScoops + "smores/marsh", 6, 100)},
};

namespace {
constexpr const char* kBackground = "assets/images/background/bg.png";
constexpr const char* kCup = "assets/images/ingredients/mixcup.png";
constexpr double kSlideMs = 500, kGlideMs = 400;

std::string piecePicture(const IngredientSpec& spec, int i) { return spec.file + std::to_string(i) + ".png"; }

Ingredient& state(const eng::ObjectPtr& o) { return o->fields<Ingredient>(); }

// Where an object's position lies on the screen.
eng::Point onScreen(const eng::ObjectPtr& o) {
  const eng::Point p{o->x, o->y};
  const eng::Group* parent = o->parent();
  return parent ? parent->localToContent(p) : p;
}

// Puts the object's position at a point of the screen.
void placeOnScreen(const eng::ObjectPtr& o, eng::Point p) {
  const eng::Group* parent = o->parent();
  if (parent) {
    if (auto local = parent->contentToLocal(p)) p = *local;
  }
  o->x = p.x;
  o->y = p.y;
}

bool isScoop(const std::string& key) { return key == "ice" || key == "scoop"; }
bool ends(eng::Phase p) { return p == eng::Phase::Ended || p == eng::Phase::Cancelled; }
}  // namespace

std::vector<std::string> ingredientList(const std::string& flavor) {
  std::vector<std::string> out = baseIngredients;
  auto it = flavorMixIns.find(flavor);
  if (it != flavorMixIns.end()) out.insert(out.end(), it->second.begin(), it->second.end());
  return out;
}

std::vector<std::string> pictures(const std::string& flavor) {
  std::vector<std::string> out = {kBackground, kCup};
  for (const auto& key : ingredientList(flavor)) {
    auto it = ingredientSpecs.find(key);
    if (it == ingredientSpecs.end()) continue;
    if (it->second.isGroup)
      for (int i = 1; i <= it->second.num; ++i) out.push_back(piecePicture(it->second, i));
    else
      out.push_back(it->second.file);
  }
  out.push_back(hintHand::kPicture);
  return out;
}

Scene::Scene(game::Game& game) : game_(game), hint_(game.engine()) {
  // The ice cubes come from the shared generator, seeded once when the
  // game starts up.
  game_.engine().random().seedFromClock();
  for (int i = 0; i < 3; ++i) (void)game_.engine().random().next();
}

void Scene::create(const eng::GroupPtr& view, const eng::SceneParams&) {
  eng::Engine& en = game_.engine();
  view_ = view;
  if (auto chosen = game_.globals().SELECTED_FLAVOR) {
    flavor_ = *chosen;
  } else {
    flavor_ = "rainbow";
    game_.engine().print("no flavor chosen: making rainbow");
  }
  game_.engine().print("creating ingredients scene: " + flavor_);
  hint_.forget();
  source_.reset();
  load_.reset();

  auto bg = en.newImageRect(view, kBackground, W, H);
  bg->name = "background";
  bg->x = W / 2;
  bg->y = H / 2;

  cupContents_ = eng::newGroup(view);
  cupContents_->name = "cupContents";

  cup_ = en.newImageRect(view, kCup, 324, 486);
  cup_->name = "mixcup";
  cup_->x = kCupX;
  cup_->y = kCupY;

  buildIngredients();
  stepIndex_ = 1;

  auto prompt = factory::forgeShadowText(en, "Add ingredients to the cup!", "Arial", 48);
  prompt->name = "prompt";
  view->insert(prompt);
  prompt->x = W / 2;
  prompt->y = 0.8 * H;
}

void Scene::buildIngredients() {
  eng::Engine& en = game_.engine();
  ingredientList_ = ingredientList(flavor_);
  ingredientObjects_.clear();
  for (const auto& key : ingredientList_) {
    const IngredientSpec& spec = ingredientSpecs.at(key);
    eng::ObjectPtr obj;
    if (spec.isGroup) {
      auto rowGroup = eng::newGroup(cupContents_);
      for (int i = 1; i <= spec.num; ++i) {
        auto piece = en.newImage(rowGroup, piecePicture(spec, i));
        piece->name = key;
        const double longer = std::max(piece->width, piece->height);
        if (longer > 0) piece->xScale = piece->yScale = spec.ratio / longer;
        piece->x = spec.xStart + (i - 1) * 0.15 * W;
        piece->y = 150;
        state(piece).key = key;
        state(piece).piece = true;
      }
      rowGroup->x = 1.5 * W;
      state(rowGroup).targetX = 0;
      obj = rowGroup;
    } else {
      auto img = en.newImageRect(view_, spec.file, spec.width, spec.height);
      img->x = 1.5 * W;
      img->y = 0.2 * H + spec.yMod;
      obj = img;
    }
    obj->name = key;
    Ingredient& st = state(obj);
    st.key = key;
    st.isGroup = spec.isGroup;
    ingredientObjects_.push_back(obj);
  }
  // The single ingredients lie in front of the cup, in the order of the list.
  cup_->toFront();
  for (auto& obj : ingredientObjects_)
    if (!state(obj).isGroup) obj->toFront();
}

void Scene::show(eng::ScenePhase phase, const eng::SceneParams&) {
  if (phase != eng::ScenePhase::Did) return;
  nextIngredient();
}

void Scene::nextIngredient() {
  if (stepIndex_ > static_cast<int>(ingredientObjects_.size())) {
    game_.changeScene("scene_mix");
    return;
  }
  game_.send("slide_sound");
  const eng::ObjectPtr obj = ingredientObjects_[static_cast<size_t>(stepIndex_ - 1)];
  Ingredient& st = state(obj);
  st.step = stepIndex_;
  game_.engine().print("ingredient: " + st.key);
  eng::WeakObject weak = obj;
  game_.engine().tweens().to(obj, {.x = st.targetX.value_or(W / 2)}, kSlideMs, kTag, [this, weak] {
    if (auto o = weak.lock()) arrived(o);
  });
}

void Scene::arrived(const eng::ObjectPtr& obj) {
  Ingredient& st = state(obj);
  if (st.isGroup) {
    auto rowGroup = std::static_pointer_cast<eng::Group>(obj);
    for (const auto& piece : rowGroup->children()) {
      state(piece).step = st.step;
      makeReady(piece);
    }
    game_.engine().print("pieces: " + std::to_string(rowGroup->numChildren()) + " of " + st.key);
    showHint(eng::Point{rowGroup->contentBounds().xMin - 60, 150});
  } else {
    makeReady(obj);
    const eng::Point p = onScreen(obj);
    showHint(eng::Point{p.x - 200, p.y});
  }
  if (isScoop(st.key)) scoopArrived(obj);
}

void Scene::makeReady(const eng::ObjectPtr& item) {
  Ingredient& st = state(item);
  st.originalX = item->x;
  st.originalY = item->y;
  auto marker = eng::newRect(view_, kCupX - 75, kDropLineY, 30, 30);
  marker->name = "targetArea";
  marker->isVisible = false;
  st.targetArea = marker;
  setHandler(item, false);
}

// The handler of an object on stage: ingredientTouch, or scoopTouch for a
// loaded scoop. An object holds one handler at a time.
void Scene::setHandler(const eng::ObjectPtr& item, bool loaded) {
  item->clearTouchListeners();
  eng::WeakObject weak = item;
  if (loaded)
    item->addTouchListener([this, weak](const eng::TouchEvent& e) {
      auto it = weak.lock();
      return it ? scoopTouch(it, e) : false;
    });
  else
    item->addTouchListener([this, weak](const eng::TouchEvent& e) {
      auto it = weak.lock();
      return it ? ingredientTouch(it, e) : false;
    });
}

void Scene::endStep(int step) {
  // Each step ends once, however many of its animations finish.
  if (step != stepIndex_) return;
  ++stepIndex_;
  nextIngredient();
}

void Scene::showHint(std::optional<eng::Point> at) { hint_.show(view_, at); }

void Scene::follow(const eng::ObjectPtr& item, const eng::TouchEvent& e) { placeOnScreen(item, {e.x, e.y}); }

void Scene::releaseFocus(const eng::ObjectPtr& item) {
  eng::TouchManager& touch = game_.engine().touch();
  if (touch.focus() == item) touch.setFocus(nullptr);
  state(item).isFocus = false;
}

void Scene::glideBack(const eng::ObjectPtr& item, double hintDx) {
  Ingredient& st = state(item);
  st.paused = true;
  showHint();
  eng::WeakObject weak = item;
  game_.engine().tweens().to(item, {.x = st.originalX, .y = st.originalY}, kGlideMs, kTag, [this, weak, hintDx] {
    auto it = weak.lock();
    if (!it) return;
    state(it).paused = false;
    const eng::Point p = onScreen(it);
    showHint(eng::Point{p.x + hintDx, p.y});
  });
}

bool Scene::ingredientTouch(const eng::ObjectPtr& item, const eng::TouchEvent& e) {
  Ingredient& st = state(item);
  if (st.paused) return true;
  if (e.phase == eng::Phase::Began) {
    game_.send("pickup_sound");
    game_.engine().touch().setFocus(item);
    st.isFocus = true;
    if (auto area = st.targetArea.lock()) showHint(onScreen(area));
    follow(item, e);
    return true;
  }
  if (!st.isFocus) return true;
  if (e.phase == eng::Phase::Moved) {
    follow(item, e);
    if (isScoop(st.key)) {
      if (source_ && !load_ && e.y <= source_->y + 50) loadScoop(item);
    } else if (auto area = st.targetArea.lock(); area && e.y >= onScreen(area).y) {
      useIngredient(item);
    }
    return true;
  }
  if (ends(e.phase)) {
    releaseFocus(item);
    glideBack(item, -100);
  }
  return true;
}

void Scene::hide(eng::ScenePhase phase) {
  if (phase != eng::ScenePhase::Will) return;
  eng::Engine& en = game_.engine();
  en.tweens().cancelTag(kTag);
  // The hint's blink and the beans' world end with the screen too.
  en.tweens().cancelTag(hintHand::kPulseTag);
  en.physics().stop();
  eventManager::removeAllEvents(game_.engine().bus(), kTag);
}

void Scene::destroy() {
  ingredientObjects_.clear();
  ingredientList_.clear();
  hint_.forget();
  source_.reset();
  load_.reset();
  cup_.reset();
  cupContents_.reset();
  view_.reset();
}

}  // namespace scene_ingredients
