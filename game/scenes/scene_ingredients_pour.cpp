// Pouring and dropping: what an ordinary ingredient does once it has been
// dragged down to the drop line. Everything shed into the cup goes into the
// layer behind the cup, so it vanishes behind the cup's front.
#include <array>

#include "scenes/game.h"
#include "engine/engine.h"
#include "engine/console.h"
#include "engine/physics.h"
#include "scenes/scene_ingredients.h"
#include "utility/cupContents.h"

namespace scene_ingredients {

using game::W;

namespace {
constexpr double kMoveMs = 400, kTurnMs = 400, kTipAngle = 130;
constexpr double kDropMs = 400, kSinkMs = 200;
constexpr const char* kSugarGrains = "assets/images/ingredients/sugar2.png";
constexpr const char* kVanillaPieces = "assets/images/scoops/vanilla/Vanilla1.png";
constexpr const char* kOpenCarton = "assets/images/ingredients/milk/milk2.png";
constexpr const char* kMilkFrames = "assets/images/ingredients/milk/animations/milk_pour";
constexpr const char* kBean = "assets/images/scoops/coffee/coffee_bean.png";
// Picture numbers in the order they are shown. Eight pictures of 100 ms make 800 ms, and the 300
// ms fade brings the pour to 1100 ms, so the 900 ms rise of the milk, started with the first
// picture, is over before the stream has gone.
constexpr std::array<int, 8> kMilkOrder = {1, 2, 3, 4, 3, 4, 3, 2};
constexpr double kMilkFrameMs = 100, kMilkFadeMs = 300;
constexpr int kGrains = 5, kBeans = 10;
// The fifth grain starts after 4 x 200 = 800 ms and lands 500 ms later, at 1300 ms, which is also
// how long the sugar takes to rise in the cup. Change the count, gap or fall time and kSugarRiseMs
// has to follow.
constexpr double kGrainGapMs = 200, kGrainFallMs = 500, kGrainFall = 300;
constexpr double kBeanGapMs = 200;
// How long what went in takes to show in the cup.
constexpr double kSugarRiseMs = 1300, kMilkRiseMs = 900, kSettleMs = 500, kBeanSettleMs = 300;

}  // namespace

// Starts the animation and returns while it is still running. The step is ended later, by the last
// callback of the chosen pour or drop. A piece skips the choice by kind of use and goes to
// dropPiece instead.
void Scene::useIngredient(const eng::ObjectPtr& item) {
  Ingredient& st = state(item);
  game_.engine().bus().dispatchEvent(eng::Event("pour_sound"));
  game_.engine().print("used: " + st.key);
  const bool piece = st.piece;
  if (!piece) {
    switch (st.use) {
      case flavors::Use::PourSugar:
        pourSugar(item);
        break;
      case flavors::Use::PourMilk:
        pourMilk(item);
        break;
      case flavors::Use::PourVanilla:
        pourVanilla(item);
        break;
      case flavors::Use::PourCoffeeBeans:
        pourCoffeeBeans(item);
        break;
      case flavors::Use::Drop:
        dropIntoCup(item);
        break;
    }
  }
  releaseFocus(item);
  // From here the item belongs to its animation: a new touch can no longer drag it away from the
  // tweens.
  item->clearTouchListeners();
  st.used = 1;
  // This comes after the item is marked used, because a landing piece looks at that mark on its
  // whole row, itself included, to decide whether the step is over.
  if (piece) dropPiece(item);
}

// Moves the item to the pouring point, then turns it, and calls `then` after 400 + 400 = 800 ms.
// The item is held weakly between the two tweens; if it has gone by the end of the move, neither
// the turn nor `then` happens.
void Scene::tip(const eng::ObjectPtr& item, eng::Point pourAt, std::function<void()> then) {
  eng::WeakObject weak = item;
  game_.engine().tweens().to(item, {.x = pourAt.x, .y = pourAt.y}, kMoveMs, kTag, [this, weak, then = std::move(then)] {
    if (auto it = weak.lock()) game_.engine().tweens().to(it, {.rotation = kTipAngle}, kTurnMs, kTag, then);
  });
}

// The step ends only once the container has reached half a screen width beyond the left edge, so
// it is out of the way before endStep runs.
void Scene::slideOff(const eng::ObjectPtr& container, int step) {
  game_.engine().tweens().to(container, {.x = -W / 2}, kMoveMs, kTag, [this, step] { endStep(step); });
}

// Shared by sugar and vanilla. The picture is also the switch between them: sugar raises the level
// in the cup once for the whole pour, while vanilla adds one bit to the drink at each landing.
void Scene::pourGrains(const eng::ObjectPtr& item, const std::string& picture, double w, double h, double scale) {
  // Read now and carried by value through the callbacks, so that the last one can end the step
  // without looking up the item's state again.
  const int step = state(item).step;
  eng::WeakObject weak = item;
  tip(item, {280, 200}, [this, weak, picture, w, h, scale, step] {
    auto container = weak.lock();
    if (!container) return;
    eng::Engine& en = game_.engine();
    if (picture == kSugarGrains)
      cupContents::rise(en, contents_, cupContents::kSugarLevels, cupContents::kSugar, kSugarRiseMs);
    const bool vanilla = picture == kVanillaPieces;
    for (int i = 1; i <= kGrains; ++i) {
      auto grain = en.newImageRect(cupContents_, picture, w, h);
      grain->name = "grain";
      // A grain starts almost invisible and grows as it falls. Sugar ends at 0.4 of 554 x 249,
      // about 222 x 100.
      grain->xScale = grain->yScale = 0.01;
      grain->x = container->x + 104;
      // With the container tipped at 280, 200 a grain starts at 384, 299 and falls to a y of 599.
      grain->y = container->y + 99;
      eng::WeakObject weakGrain = grain;
      const bool last = i == kGrains;
      // The grains are made together and told apart by their delay: 0, 200, 400, 600 and 800 ms.
      en.tweens().to(grain, {.to = {.y = grain->y + kGrainFall, .xScale = scale, .yScale = scale},
                             .time = kGrainFallMs,
                             .delay = (i - 1) * kGrainGapMs,
                             .tag = kTag,
                             .onComplete = [this, weakGrain, weak, last, step, vanilla] {
                               if (auto g = weakGrain.lock()) g->removeSelf();
                               if (vanilla)
                                 cupContents::settle(game_.engine(), contents_, cupContents::kVanillaBit,
                                                     cupContents::kVanillaSize, kSettleMs);
                               // The delays keep the grains in order, so when the last one lands
                               // the others are done and the container may leave.
                               if (!last) return;
                               if (auto c = weak.lock()) slideOff(c, step);
                             }});
    }
  });
}

void Scene::pourSugar(const eng::ObjectPtr& item) { pourGrains(item, kSugarGrains, 554, 249, 0.4); }

void Scene::pourVanilla(const eng::ObjectPtr& item) { pourGrains(item, kVanillaPieces, 111, 125, 0.7); }

void Scene::pourMilk(const eng::ObjectPtr& item) {
  const int step = state(item).step;
  eng::WeakObject weak = item;
  tip(item, {250, 200}, [this, weak, step] {
    auto carton = weak.lock();
    if (!carton) return;
    // The closed carton is hidden, not removed. An open one takes over its place and angle in the
    // layer behind the cup, and it is this one that milkFrame later slides away.
    carton->isVisible = false;
    auto open = game_.engine().newImageRect(cupContents_, kOpenCarton, 190.75, 389.2);
    open->name = "milkOpen";
    open->x = carton->x;
    open->y = carton->y;
    open->rotation = carton->rotation;
    milkFrame(open, 0, step);
    cupContents::rise(game_.engine(), contents_, cupContents::kMilkLevels, cupContents::kMilk, kMilkRiseMs);
  });
}

// Shows frame `index` of the stream for its 100 ms, then the next in its
// place; the last fades out, and the open carton leaves.
void Scene::milkFrame(const eng::ObjectPtr& carton, size_t index, int step) {
  eng::Engine& en = game_.engine();
  // `index` counts places in kMilkOrder, not pictures: index 4 shows picture 3 for the second
  // time.
  auto frame = en.newImageRect(cupContents_, kMilkFrames + std::to_string(kMilkOrder[index]) + ".png", 368, 807);
  frame->name = "milkPour";
  frame->xScale = frame->yScale = 0.5;
  frame->x = carton->x + 100;
  frame->y = carton->y + 315;
  eng::WeakObject weakFrame = frame, weakCarton = carton;
  const bool last = index + 1 == kMilkOrder.size();
  en.tweens().wait(frame, kMilkFrameMs, kTag, [this, weakFrame, weakCarton, index, last, step] {
    auto f = weakFrame.lock();
    auto c = weakCarton.lock();
    // If the stream or the carton has gone the chain stops here, without ending the step.
    if (!f || !c) return;
    if (!last) {
      f->removeSelf();
      milkFrame(c, index + 1, step);
      return;
    }
    game_.engine().tweens().to(f, {.alpha = 0.0}, kMilkFadeMs, kTag, [this, weakFrame, weakCarton, step] {
      if (auto ff = weakFrame.lock()) ff->removeSelf();
      if (auto cc = weakCarton.lock()) slideOff(cc, step);
    });
  });
}

void Scene::pourCoffeeBeans(const eng::ObjectPtr& item) {
  const int step = state(item).step;
  eng::WeakObject weak = item;
  tip(item, {220, 200}, [this, weak, step] {
    auto bag = weak.lock();
    if (!bag) return;
    game_.engine().bus().dispatchEvent(eng::Event("beans_sound"));
    eng::Engine& en = game_.engine();
    eng::Physics& world = en.physics();
    // The beans fall by physics, not by tweens, so the world is started for this pour and stopped
    // again after the last bean.
    world.setGravity(0, 20);
    world.start();
    for (int i = 1; i <= kBeans; ++i) {
      // The ten beans are made at once at the same spot. A bean gets its body only when its wait
      // is over, after 200 ms for the first and 2000 ms for the tenth, and until then gravity does
      // not move it.
      auto bean = en.newImageRect(cupContents_, kBean, 164, 128);
      bean->name = "bean";
      bean->xScale = bean->yScale = 0.25;
      bean->x = 288;
      bean->y = 268;
      eng::WeakObject weakBean = bean;
      const bool last = i == kBeans;
      en.tweens().wait(bean, i * kBeanGapMs, kTag, [this, weakBean, weak, last, step] {
        auto b = weakBean.lock();
        if (!b) return;
        eng::Engine& en = game_.engine();
        eng::BodyOptions body;
        body.isSensor = true;
        en.physics().addBody(b, body);
        // A push to the right only; the fall itself comes from gravity.
        en.physics().applyLinearImpulse(b, 1, 0);
        // Looked at every frame until it has fallen into the cup; the
        // listener goes with the bean.
        en.frames().add(
            [this, weakBean, weak, last, step](double) {
              auto bb = weakBean.lock();
              if (!bb || bb->y <= kBeanGoneY) return;
              bb->removeSelf();
              cupContents::settle(game_.engine(), contents_, cupContents::kBean, cupContents::kBeanSize, kBeanSettleMs);
              if (!last) return;
              // The beans set off 200 ms apart with the same push, so the earlier ones have passed
              // the line before the last does. Stopping the world sooner would leave beans hanging
              // in the air.
              game_.engine().physics().stop();
              if (auto bg = weak.lock()) slideOff(bg, step);
            },
            b);
      });
    }
    bag->toFront();
  });
}

void Scene::dropIntoCup(const eng::ObjectPtr& item) {
  // Behind the cup, at the same place on the screen (both layers lie at the
  // screen's origin).
  cupContents_->insert(item);
  const int step = state(item).step;
  // Looked up before the fall so that the drink can show the ingredient's own picture when it
  // lands, 400 + 200 = 600 ms later.
  const std::string picture = pictureOf(state(item).key);
  eng::WeakObject weak = item;
  game_.engine().tweens().to(item, {.x = kDropX, .y = kDropY}, kDropMs, kTag, [this, weak, step, picture] {
    if (auto it = weak.lock())
      game_.engine().tweens().to(it, {.y = kRestY}, kSinkMs, kTag, [this, step, picture] {
        // Into the drink, and down to the bottom.
        cupContents::settle(game_.engine(), contents_, picture, cupContents::kMixInSize, kSettleMs);
        game_.engine().bus().dispatchEvent(eng::Event("land_sound"));
        endStep(step);
      });
  });
}

std::string Scene::pictureOf(const std::string& key) const {
  for (const IngredientSpec& spec : ingredientList_)
    if (spec.key == key) return spec.file;
  // An unknown key gives an empty path.
  return {};
}

// Drops one piece of a row that shares a single step. The piece stays in its row's group, because
// that group is how the landing finds the other pieces.
void Scene::dropPiece(const eng::ObjectPtr& piece) {
  state(piece).paused = true;
  eng::WeakObject weak = piece;
  game_.engine().tweens().to(piece, {.x = kDropX, .y = kDropY}, kDropMs, kTag, [this, weak] {
    auto p = weak.lock();
    if (!p) return;
    game_.engine().tweens().to(p, {.y = kRestY}, kSinkMs, kTag, [this, weak] {
      auto pp = weak.lock();
      if (!pp || !pp->parent()) return;
      // Only an image has a path to show in the drink, and the cast below relies on this check. A
      // piece of another kind still lands and counts.
      if (pp->kind() == eng::Kind::Image)
        cupContents::settle(game_.engine(), contents_, static_cast<const eng::Image&>(*pp).path,
                            cupContents::kPieceSize, kSettleMs);
      game_.engine().bus().dispatchEvent(eng::Event("land_sound"));
      const eng::Group* rowGroup = pp->parent();
      for (const auto& other : rowGroup->children())
        if (!state(other).used) return;
      endStep(state(pp).step);
    });
  });
}

}  // namespace scene_ingredients
