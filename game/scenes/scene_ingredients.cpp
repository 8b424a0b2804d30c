/*
 * Runs the filling screen as a queue of steps that moves on only when the current one ends.
 * Creating the scene builds an object for each step, waiting beyond the right edge; showing it
 * slides in the first. An arrived object gets a touch handler, and dragging it past the drop line,
 * or up to the source for a scoop, hands it on to be used. Ending the step raises the shared step
 * index and brings in the next object, or opens the blending screen after the last. What a drag
 * needs to know lives in a record on each object.
 */
#include "scenes/scene_ingredients.h"

#include <algorithm>

#include "scenes/game.h"
#include "scenes/scene_mix.h"
#include "engine/engine.h"
#include "engine/console.h"
#include "engine/physics.h"
#include "utility/cupContents.h"
#include "utility/eventManager.h"
#include "utility/factory.h"
#include "utility/hintHand.h"

namespace scene_ingredients {

using game::H;
using game::W;

const std::vector<IngredientSpec> baseIngredients = {
    flavors::single("sugar", "assets/images/ingredients/sugar.png", 250, 384, flavors::Use::PourSugar),
    flavors::single("milk", "assets/images/ingredients/milk/milk1.png", 190.75, 389.2, flavors::Use::PourMilk),
    flavors::single("ice", "assets/images/ice/icescoop.png", 221, 141, flavors::Use::Drop, 150),
    flavors::single("scoop", "assets/images/ingredients/scoop.png", 250, 125, flavors::Use::Drop, 150),
};

namespace {
constexpr const char* kBackground = "assets/images/background/bg.png";
constexpr const char* kCup = "assets/images/ingredients/mixcup.png";
constexpr double kSlideMs = 500, kGlideMs = 400;


// Where an object's position lies on the screen.
eng::Point onScreen(const eng::ObjectPtr& o) {
  // A piece of a row keeps its position relative to the row, so it has to be converted before it
  // can be compared with a touch.
  const eng::Point p{o->x, o->y};
  const eng::Group* parent = o->parent();
  return parent ? parent->localToContent(p) : p;
}

// Puts the object's position at a point of the screen.
void placeOnScreen(const eng::ObjectPtr& o, eng::Point p) {
  const eng::Group* parent = o->parent();
  if (parent) {
    // When the conversion yields nothing, the screen point itself is used as the local position.
    if (auto local = parent->contentToLocal(p)) p = *local;
  }
  o->x = p.x;
  o->y = p.y;
}

// These two are loaded at a source before they go to the cup, so crossing the drop line empty does
// not use them.
bool isScoop(const std::string& key) { return key == "ice" || key == "scoop"; }
bool ends(eng::Phase p) { return p == eng::Phase::Ended || p == eng::Phase::Cancelled; }
}  // namespace

std::vector<IngredientSpec> steps(const flavors::Flavor& flavor) {
  // Works on a copy, so adding the flavor's mix-ins leaves the shared base list unchanged. Mix-ins
  // therefore start at step 5.
  std::vector<IngredientSpec> out = baseIngredients;
  out.insert(out.end(), flavor.mixIns.begin(), flavor.mixIns.end());
  return out;
}

std::vector<std::string> ingredientList(const std::string& flavor) {
  std::vector<std::string> out;
  for (const auto& spec : steps(flavors::recordOf(flavor))) out.push_back(spec.key);
  return out;
}

// The base list is searched first, so a mix-in sharing a base key would not be found. Among
// flavors, the first match wins.
const IngredientSpec* ingredientSpec(const std::string& key) {
  for (const auto& spec : baseIngredients)
    if (spec.key == key) return &spec;
  for (const auto& f : flavors::all())
    for (const auto& spec : f.mixIns)
      if (spec.key == key) return &spec;
  return nullptr;
}

std::vector<std::string> pictures(const std::string& flavor) {
  std::vector<std::string> out = {kBackground, kCup};
  for (const auto& spec : steps(flavors::recordOf(flavor)))
    for (auto& p : spec.pictures()) out.push_back(std::move(p));
  out.push_back(hintHand::kPicture);
  return out;
}

Scene::Scene(game::Game& game) : game_(game), hint_(game.engine()) {
  // The ice cubes come from the shared generator, seeded once when the
  // game starts up.
  game_.engine().random().seedFromClock();
  // Three values are drawn and discarded, so the first one used is the fourth after seeding.
  for (int i = 0; i < 3; ++i) (void)game_.engine().random().next();
}

void Scene::create(const eng::GroupPtr& view, const eng::SceneParams&) {
  eng::Engine& en = game_.engine();
  view_ = view;
  if (auto chosen = game_.globals().SELECTED_FLAVOR) {
    flavor_ = flavors::recordOf(*chosen);
  } else {
    flavor_ = flavors::recordOf(flavors::kFallback);
    game_.engine().print("no flavor chosen: making rainbow");
  }
  game_.engine().print("creating ingredients scene: " + flavor_.name);
  // A load left over from an earlier visit would stop the scoop from loading, since that happens
  // only while nothing rides on it.
  hint_.forget();
  source_.reset();
  load_.reset();

  auto bg = en.newImageRect(view, kBackground, W, H);
  bg->name = "background";
  bg->x = W / 2;
  bg->y = H / 2;

  // Added before the cup, so whatever goes into this group is drawn behind the cup's picture.
  cupContents_ = eng::newGroup(view);
  cupContents_->name = "cupContents";

  cup_ = en.newImageRect(view, kCup, 324, 486);
  cup_->name = "mixcup";
  cup_->x = kCupX;
  cup_->y = kCupY;

  buildIngredients();
  stepIndex_ = 1;

  // What is in the cup shows through its glass, in front of everything else
  // that goes into the cup: what drops in disappears into the drink.
  contents_ = cupContents::make(cupContents_);
  contents_->x = kCupX;
  contents_->y = kCupY;
  // The frame callback holds the layer weakly, so it does not keep it alive. It reorders only when
  // another child has come after the layer.
  eng::WeakObject weakContents = contents_;
  en.frames().add(
      [weakContents](double) {
        auto c = weakContents.lock();
        const eng::Group* holder = c ? c->parent() : nullptr;
        if (holder && holder->children().back() != c) c->toFront();
      },
      contents_);

  // TRANSLATORS: the filling screen's prompt, read aloud to a small child.
  const std::string sentence = game_.tr("Add ingredients to the cup!");
  auto prompt = factory::forgeShadowTextWithin(en, sentence, 48, eng::kLogicalWidth - 40);
  prompt->name = "prompt";
  view->insert(prompt);
  prompt->x = W / 2;
  prompt->y = 0.8 * H;
}

void Scene::buildIngredients() {
  eng::Engine& en = game_.engine();
  ingredientList_ = steps(flavor_);
  ingredientObjects_.clear();
  for (const IngredientSpec& spec : ingredientList_) {
    const std::string& key = spec.key;
    eng::ObjectPtr obj;
    if (spec.isGroup) {
      // A row is built inside the cup's group, unlike a single ingredient, so its pieces pass
      // behind the cup.
      auto rowGroup = eng::newGroup(cupContents_);
      for (int i = 1; i <= spec.num; ++i) {
        auto piece = en.newImage(rowGroup, spec.piecePicture(i));
        piece->name = key;
        // Scales the longer side to the spec's ratio and keeps the proportions: with a ratio of
        // 100, a 200 x 160 picture gets scale 0.5. A picture without size keeps its scale.
        const double longer = std::max(piece->width, piece->height);
        if (longer > 0) piece->xScale = piece->yScale = spec.ratio / longer;
        piece->x = spec.xStart + (i - 1) * 0.15 * W;
        piece->y = 150;
        state(piece).key = key;
        state(piece).piece = true;
      }
      // The row ends its slide at x 0, where the local positions of its pieces, 115.2 units apart,
      // are also their screen positions.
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
    st.use = spec.use;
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
  game_.engine().bus().dispatchEvent(eng::Event("ingredients_music"));
  // The blending screen's pictures are decoded in the spare time of this
  // screen's frames, so that it opens at once.
  game_.preloadScreen("scene_mix", scene_mix::pictures(game_.kit()));
  nextIngredient();
}

void Scene::nextIngredient() {
  // Steps count from 1, so with six objects the index 7 means that all are done.
  if (stepIndex_ > static_cast<int>(ingredientObjects_.size())) {
    game_.changeScene("scene_mix");
    return;
  }
  game_.engine().bus().dispatchEvent(eng::Event("slide_sound"));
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
      // Each piece is dragged on its own and carries its own record, so it needs the row's step
      // number to end the right step.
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
  // Remembers the resting place in the parent's coordinates, the ones the glide back animates.
  st.originalX = item->x;
  st.originalY = item->y;
  // The invisible marker at (309, 488.4) serves twice: its height is the drop line, and the hint
  // points at it during a drag. The view owns it; the record refers to it weakly.
  auto marker = eng::newRect(view_, kCupX - 75, kDropLineY, 30, 30);
  marker->name = "targetArea";
  marker->isVisible = false;
  st.targetArea = marker;
  setHandler(item, false);
}

// The handler of an object on stage: ingredientTouch, or scoopTouch for a
// loaded scoop. An object holds one handler at a time.
void Scene::setHandler(const eng::ObjectPtr& item, bool loaded) {
  // Without this the old handler would stay attached and both would answer the same touch.
  item->clearTouchListeners();
  if (loaded)
    item->addTouchListener([this](const eng::TouchEvent& e) { return e.target && scoopTouch(e.target, e); });
  else
    item->addTouchListener([this](const eng::TouchEvent& e) { return e.target && ingredientTouch(e.target, e); });
}

// If three pieces of step 5 each report its end, the first call moves the index to 6 and the other
// two no longer match.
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
  // Gives up the focus only if this item holds it, so a touch that another object has taken is not
  // interrupted.
  if (touch.focus() == item) touch.setFocus(nullptr);
  state(item).isFocus = false;
}

void Scene::glideBack(const eng::ObjectPtr& item, double hintDx) {
  Ingredient& st = state(item);
  // Touches are ignored until the glide ends; otherwise the finger and the tween would both set
  // the position.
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
    game_.engine().bus().dispatchEvent(eng::Event("pickup_sound"));
    game_.engine().touch().setFocus(item);
    st.isFocus = true;
    if (auto area = st.targetArea.lock()) showHint(onScreen(area));
    follow(item, e);
    return true;
  }
  // Ignores moves and releases of a touch that did not begin on this item, or whose focus has
  // already been released.
  if (!st.isFocus) return true;
  if (e.phase == eng::Phase::Moved) {
    follow(item, e);
    if (isScoop(st.key)) {
      // Smaller y is higher: with a source at y 140, the scoop loads once the finger is at 190 or
      // above.
      if (source_ && !load_ && e.y <= source_->y + 50) loadScoop(item);
    } else if (auto area = st.targetArea.lock(); area && e.y >= onScreen(area).y) {
      // Use starts during the drag, without waiting for the release: with the line at 488.4, a
      // finger at 480 still drags and one at 489 triggers it.
      useIngredient(item);
    }
    return true;
  }
  if (ends(e.phase)) {
    // Reached when the finger lifts, or the touch is cancelled, while the item is still held; it
    // returns to its place and can be tried again.
    releaseFocus(item);
    glideBack(item, -100);
  }
  return true;
}

void Scene::hide(eng::ScenePhase phase) {
  if (phase != eng::ScenePhase::Will) return;
  eng::Engine& en = game_.engine();
  // Cancels slides and glides still under way, whose completion callbacks would otherwise go on
  // driving a scene that is leaving.
  en.tweens().cancelTag(kTag);
  // The hint's blink and the beans' world end with the screen too.
  en.tweens().cancelTag(hintHand::kPulseTag);
  en.tweens().cancelTag(cupContents::kTag);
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
  contents_.reset();
  cupContents_.reset();
  view_.reset();
}

}  // namespace scene_ingredients
