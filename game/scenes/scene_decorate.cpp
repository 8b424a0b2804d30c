#include "scenes/scene_decorate.h"

#include <algorithm>
#include <cmath>

#include "scenes/game.h"
#include "scenes/scene_menu.h"
#include "engine/user_files.h"
#include "utility/events.h"
#include "engine/engine.h"
#include "engine/console.h"
#include "utility/eventManager.h"
#include "utility/hintHand.h"
#include "utility/touchResponses.h"

namespace scene_decorate {

namespace {

using game::H;
using game::W;

constexpr eng::Color kEmptyGlass{0.894f, 0.961f, 1.0f, 1.0f};
// The sparkles of the empty glass burst out from its middle.
constexpr double kSparkleY = 720;

bool ends(eng::Phase p) { return p == eng::Phase::Ended || p == eng::Phase::Cancelled; }

struct Control {
  const char* name;
  const char* file;
  double w, h, scale;
  double x, y;
};

// Decorate controls: five categories along the top, stickers at the bottom
// left, the forward arrow at the bottom right with undo just above it.
constexpr double kTopRowY = 0.085 * H;
// Five buttons 159 wide on a pitch of 152 fill the top edge without spilling.
constexpr double topRowX(int i) { return W / 2 + (i - 2) * 152; }
const std::array<Control, 8> kDecorateControls = {{
    {"straws", "assets/images/buttons/button_straws.png", 530, 430, 0.3, topRowX(0), kTopRowY},
    {"whip", "assets/images/buttons/button_whipcream.png", 530, 430, 0.3, topRowX(1), kTopRowY},
    {"waffles", "assets/images/buttons/button_waffles.png", 530, 430, 0.3, topRowX(2), kTopRowY},
    {"toppings", "assets/images/buttons/button_toppings.png", 530, 430, 0.3, topRowX(3), kTopRowY},
    {"extras", "assets/images/buttons/button_extras.png", 530, 430, 0.3, topRowX(4), kTopRowY},
    {"stickers", "assets/images/buttons/sticker.png", 610, 570, 0.3, 0.14 * W, 0.9 * H},
    {"forward", "assets/images/buttons/arrow_right.png", 412, 451, 0.3, 0.87 * W, 0.9 * H},
    {"undo", "assets/images/buttons/undo.png", 553, 522, 0.2, 0.87 * W, 0.77 * H},
}};

// Drink controls: refill at the top left, drink at the top centre, home at
// the top right, the back arrow at the bottom left, the camera at the
// bottom right (where the forward arrow stood), clear of the glass.
const std::array<Control, 5> kDrinkControls = {{
    {"refill", "assets/images/buttons/button_refill.png", 530, 430, 0.3, 0.14 * W, kTopRowY},
    {"drink", "assets/images/buttons/button_drink.png", 530, 430, 0.3, 0.5 * W, kTopRowY},
    {"home", "assets/images/buttons/button_home.png", 374, 407, 0.3, 0.88 * W, kTopRowY},
    {"back", "assets/images/buttons/arrow_left.png", 412, 451, 0.3, 0.13 * W, 0.9 * H},
    {"camera", "assets/images/buttons/camera.png", 400, 400, 0.3, 0.87 * W, 0.9 * H},
}};

// The photo: the glass and what stands on it and in it, below the top row
// of controls (which are left out of it).
const eng::Bounds kPhotoArea{84, 170, 684, 1070, true};
// The little frame the photo flies into, above the camera.
constexpr double kFrameW = 96, kFrameH = 144, kFrameX = 0.87 * W, kFrameY = 0.74 * H;
constexpr double kFlashMs = 500, kFlyMs = 600, kFrameStayMs = 1500, kFrameFadeMs = 300;

}  // namespace

std::vector<std::string> firstPictures(const std::string& flavor) {
  const flavors::Flavor f = flavors::recordOf(flavor);
  std::vector<std::string> out = {f.drink(), kBackMask, f.glass.frontMask};
  for (const Control& c : kDecorateControls) out.push_back(c.file);
  for (const Control& c : kDrinkControls) out.push_back(c.file);
  return out;
}

std::vector<std::string> pictures(const std::string& flavor) {
  std::vector<std::string> out = firstPictures(flavor);
  for (auto& p : dropdown::pictures()) out.push_back(p);
  return out;
}

Scene::Scene(game::Game& game)
    : game_(game), placing_([this](const eng::Event& e) { onSpawnItem(e); }) {}

eng::ImagePtr Scene::addButton(const eng::GroupPtr& set, const std::string& name, const std::string& file, double w,
                               double h, double scale, double x, double y) {
  auto b = game_.engine().newImageRect(set, file, w, h);
  b->name = name;
  b->xScale = b->yScale = scale;
  b->x = x;
  b->y = y;
  touchResponses::squashOnPress(b);
  return b;
}

void Scene::create(const eng::GroupPtr& view, const eng::SceneParams&) {
  game_.engine().print("creating decorate scene");
  eng::Engine& en = game_.engine();
  view_ = view;

  // 1. The flavor, read once; a fresh visit.
  const auto& chosen = game_.globals().SELECTED_FLAVOR;
  if (chosen && !chosen->empty()) {
    flavor_ = flavors::recordOf(*chosen);
  } else {
    game_.engine().print("decorate: no flavor was chosen; showing the rainbow drink");
    flavor_ = flavors::recordOf(flavors::kFallback);
  }
  placedItems_.clear();
  currentStraw_.reset();
  currentSet_ = 1;
  isRefilling_ = false;
  drinkStep_ = 0;
  placed_ = 0;
  visitedDrinking_ = false;
  empty_ = false;
  glows_.clear();
  const flavors::Glass& glass = flavor_.glass;

  // 2. The back mask, the straw's layer, the front mask with the glass window.
  auto back = en.newImageRect(view, kBackMask, 768, 840);
  back->name = "bgMaskBack";
  back->x = W / 2;
  back->y = 420;
  strawLayer_ = eng::newGroup(view);
  strawLayer_->name = "strawLayer";
  auto front = en.newImageRect(view, glass.frontMask, 768, 1536);
  front->name = "bgMask";
  front->x = W / 2;
  front->y = H / 2;
  itemBaseY_ = glass.itemBaseY;

  // 3. Both control sets, hidden; then the decorate controls shown.
  buildControls();
  showSet(1, false);
  showSet(2, false);
  showSet(currentSet_, true);

  // 4. The drink, below everything, rising from the bottom of the glass.
  drinkFill_ = en.newImageRect(nullptr, flavor_.drink(), glass.drinkWidth, glass.drinkHeight);
  drinkFill_->name = "drinkFill";
  drinkFill_->anchorX = 0.5;
  drinkFill_->anchorY = 1;  // its bottom centre
  drinkFill_->x = kDrinkX;
  drinkFill_->y = kDrinkFull;
  drinkFill_->xScale = glass.drinkXScale;
  view->insert(0, drinkFill_);
  // Behind the drink, the inside of an empty glass: what the glass window
  // shows above a drink being drunk.
  auto empty = eng::newRect(nullptr, W / 2, H / 2, W, H);
  empty->name = "emptyGlass";
  empty->tint = kEmptyGlass;
  view->insert(0, empty);
  startFillUp(glass);

  // 5. The six drawers, each hidden as soon as it is built.
  drawers_.clear();
  for (const dropdown::Category& c : dropdown::kCatalogue) {
    auto drawer = std::make_unique<dropdown::Dropdown>(game_.engine());
    drawer->initialize(dropdown::drawerConfig(c));
    if (drawer->group) drawer->group->isVisible = false;
    drawers_.emplace_back(c.iconType, std::move(drawer));
  }

  // 6. The category buttons open their drawers.
  for (const dropdown::Category& c : dropdown::kCatalogue) {
    auto button = controlSets_[1]->findByName(c.iconType);
    if (!button) continue;
    const std::string name = c.iconType;
    button->addTapListener([this, name](const eng::TapEvent&) {
      game_.engine().bus().dispatchEvent(eng::Event("button_sound"));
      game_.engine().bus().dispatchEvent(eng::Event("drawer_open_sound"));
      for (auto& [category, drawer] : drawers_)
        if (category == name) drawer->open();
      return true;
    });
  }
  updateHints();
}

void Scene::buildControls() {
  for (int set = 1; set <= 2; ++set) {
    controlSets_[static_cast<size_t>(set)] = eng::newGroup(view_);
    controlSets_[static_cast<size_t>(set)]->name = set == 1 ? "decorateControls" : "drinkControls";
  }
  const eng::GroupPtr& deco = controlSets_[1];
  const eng::GroupPtr& drink = controlSets_[2];
  for (const Control& c : kDecorateControls) addButton(deco, c.name, c.file, c.w, c.h, c.scale, c.x, c.y);
  for (const Control& c : kDrinkControls) addButton(drink, c.name, c.file, c.w, c.h, c.scale, c.x, c.y);

  auto onSwitch = [this](const std::string& control) {
    return [this, control](const eng::TapEvent&) { return switchSet(control); };
  };
  deco->findByName("forward")->addTapListener(onSwitch("forward"));
  drink->findByName("back")->addTapListener(onSwitch("back"));
  deco->findByName("undo")->addTapListener([this](const eng::TapEvent&) {
    undo();
    return true;
  });
  drink->findByName("home")->addTapListener([this](const eng::TapEvent&) {
    game_.engine().bus().dispatchEvent(eng::Event("button_sound"));
    game_.changeScene("scene_menu");
    return true;
  });
  drink->findByName("refill")->addTapListener([this](const eng::TapEvent&) {
    refill();
    return true;
  });
  // The back arrow and home take every touch that lands on them.
  for (const char* name : {"back", "home"})
    drink->findByName(name)->addTouchListener([](const eng::TouchEvent&) { return true; });
  drink->findByName("camera")->addTapListener([this](const eng::TapEvent&) {
    takePhoto();
    return true;
  });
  drinkButton_ = drink->findByName("drink");
  drinkButton_->addTouchListener([this](const eng::TouchEvent& e) { return drinkTouch(e); });
}

// The camera: a picture of what is drawn in the glass's place, without the
// controls, kept as the newest photo. Kept, it answers with a flash, the
// shutter and the photo flying into a little frame; not kept (no place to
// keep it, a full disk, a folder that cannot be written), it does nothing
// that a child would take for a photo.
void Scene::takePhoto() {
  eng::Engine& en = game_.engine();
  photoStore::Store* store = game_.photos();
  if (!store) {
    en.print("camera: photos are not kept in this run");
    return;
  }
  const eng::GroupPtr& controls = controlSets_[2];
  controls->isVisible = false;
  const std::optional<std::string> png = en.snapshot(kPhotoArea);
  controls->isVisible = true;
  const std::optional<photoStore::Photo> kept = png ? store->add(*png) : std::nullopt;
  if (!kept) {
    en.print("camera: no photo taken");
    return;
  }
  eng::userFilesChanged();
  en.print("camera: photo", kept->name);
  en.bus().dispatchEvent(eng::Event("camera_sound"));

  // The flash, over the whole scene, owned by itself.
  auto flash = eng::newRect(view_, W / 2, H / 2, W, H);
  flash->name = "cameraFlash";
  flash->tint = {1, 1, 1, 1};
  flash->alpha = 1;
  const eng::WeakObject weakFlash = flash;
  en.tweens().to(flash, {.alpha = 0}, kFlashMs, kTag, [weakFlash] {
    if (auto f = weakFlash.lock()) f->removeSelf();
  });

  // The photo shrinks from the glass into the little frame, which stays a
  // moment and fades.
  if (auto old = view_->findByName("photoFrame")) old->removeSelf();
  auto frame = eng::newGroup(view_);
  frame->name = "photoFrame";
  frame->x = kFrameX;
  frame->y = kFrameY;
  auto border = eng::newRoundedRect(frame, 0, 0, kFrameW + 14, kFrameH + 14, 10);
  border->tint = {1, 1, 1, 1};
  border->strokeColor = {0x3B / 255.f, 0x2A / 255.f, 0x3A / 255.f, 1};
  border->strokeWidth = 5;
  border->alpha = 0;
  const double areaW = kPhotoArea.xMax - kPhotoArea.xMin, areaH = kPhotoArea.yMax - kPhotoArea.yMin;
  auto photo = en.newUserImage(frame, kept->path, kFrameW, kFrameH);
  photo->name = "photoInFrame";
  photo->x = (kPhotoArea.xMin + kPhotoArea.xMax) / 2 - kFrameX;
  photo->y = (kPhotoArea.yMin + kPhotoArea.yMax) / 2 - kFrameY;
  photo->xScale = areaW / kFrameW;
  photo->yScale = areaH / kFrameH;
  en.tweens().to(border, {.alpha = 1}, kFlyMs, kTag);
  const eng::WeakObject weakFrame = frame;
  en.tweens().to(photo, {.x = 0, .y = 0, .xScale = 1, .yScale = 1}, kFlyMs, kTag, [this, weakFrame] {
    auto f = weakFrame.lock();
    if (!f) return;
    game_.engine().tweens().wait(f, kFrameStayMs, kTag, [this, weakFrame] {
      auto ff = weakFrame.lock();
      if (!ff) return;
      game_.engine().tweens().to(ff, {.alpha = 0}, kFrameFadeMs, kTag, [weakFrame] {
        if (auto f3 = weakFrame.lock()) f3->removeSelf();
      });
    });
  });
}

void Scene::showSet(int index, bool shown) {
  if (index < 1 || index > 2) return;
  if (auto& set = controlSets_[static_cast<size_t>(index)]) set->isVisible = shown;
}

bool Scene::switchSet(const std::string& control) {
  game_.engine().bus().dispatchEvent(eng::Event("button_sound"));
  showSet(currentSet_, false);
  currentSet_ = std::clamp(currentSet_ + (control == "forward" ? 1 : -1), 1, 2);
  showSet(currentSet_, true);
  if (currentSet_ == 2) visitedDrinking_ = true;
  updateHints();
  return true;
}

double thinLineYScale(const flavors::Glass& glass) {
  // The glass's foot covers the drink from the window's bottom down to the
  // drink's resting bottom; the line is a hundredth of the drink above it.
  return kThinLine + (kDrinkFull - glass.windowBottom) / glass.drinkHeight;
}

void Scene::startFillUp(const flavors::Glass& glass) {
  const double finalYScale = glass.drinkYScale;
  drinkFill_->yScale = thinLineYScale(glass);  // a thin line on the bottom of the glass
  eng::WeakObject weak = drinkFill_;
  game_.engine().tweens().wait(drinkFill_, kFillPauseMs, kTag, [this, weak, finalYScale] {
    if (auto drink = weak.lock()) game_.engine().tweens().to(drink, {.yScale = finalYScale}, kFillRiseMs, kTag);
  });
}

bool Scene::drinkTouch(const eng::TouchEvent& e) {
  if (isRefilling_) return false;
  eng::TouchManager& touch = game_.engine().touch();
  if (e.phase == eng::Phase::Began) {
    if (drinking()) return true;
    touch.setFocus(drinkButton_);
    game_.engine().bus().dispatchEvent(eng::Event("drink_sound", game::events::PlaySound{-1}));
    // The step belongs to the drink: it never runs once the screen is gone.
    drinkStep_ = game_.engine().frames().add([this](double) { drinkStep(); }, drinkFill_);
    updateHints();
    return true;
  }
  if (!drinking()) return false;  // a touch that began during a refill
  if (ends(e.phase)) {
    if (touch.focus() == drinkButton_) touch.setFocus(nullptr);
    stopDrinking();
  }
  return true;
}

void Scene::drinkStep() {
  if (!drinkFill_) return;
  drinkFill_->y += kDrinkStep;
  if (drinkFill_->y >= kDrinkEmpty) {
    drinkFill_->y = kDrinkEmpty;
    game_.engine().bus().dispatchEvent(eng::Event("stop_sound", game::events::StopSound{"drink_sound"}));
    if (!empty_) emptied();
  }
}

// The last sip: a happy sound and sparkles bursting out around the glass,
// each growing, turning and fading, gone after kSparkleMs.
void Scene::emptied() {
  empty_ = true;
  eng::Engine& en = game_.engine();
  en.bus().dispatchEvent(eng::Event(kEmptySound));
  for (int i = 0; i < kSparkles; ++i) {
    const double angle = (i * 360.0 / kSparkles - 90) * 3.14159265358979 / 180;
    const double from = 70, to = 210 + (i % 3) * 35;
    auto s = en.newImage(view_, kSparkle);
    s->name = "sparkle";
    s->x = kDrinkX + from * std::cos(angle);
    s->y = kSparkleY + from * std::sin(angle);
    s->xScale = s->yScale = 0.5;
    eng::WeakObject weak = s;
    en.tweens().to(s, {.to = {.x = kDrinkX + to * std::cos(angle),
                              .y = kSparkleY + to * std::sin(angle),
                              .rotation = i % 2 ? 90.0 : -90.0,
                              .xScale = 1.3 + (i % 2) * 0.4,
                              .yScale = 1.3 + (i % 2) * 0.4,
                              .alpha = 0.0},
                       .time = kSparkleMs,
                       .delay = (i % 4) * 60.0,
                       .tag = kTag,
                       .onComplete = [weak] {
                         if (auto sp = weak.lock()) sp->removeSelf();
                       }});
  }
  updateHints();
}

void Scene::stopDrinking() {
  if (!drinking()) return;
  game_.engine().frames().remove(drinkStep_);
  drinkStep_ = 0;
  game_.engine().bus().dispatchEvent(eng::Event("stop_sound", game::events::StopSound{"drink_sound"}));
  updateHints();
}

void Scene::refill() {
  if (isRefilling_ || !drinkFill_) return;
  isRefilling_ = true;
  empty_ = false;
  updateHints();
  game_.engine().bus().dispatchEvent(eng::Event("refill_sound"));
  // The tween belongs to the drink and carries the scene's tag: leaving the
  // scene ends it without its callback.
  game_.engine().tweens().to(drinkFill_, {.y = kDrinkFull}, kRefillMs, kTag, [this] {
    isRefilling_ = false;
    updateHints();
  });
}

void Scene::onSpawnItem(const eng::Event& e) {
  const auto* item = e.data<dropdown::SpawnItem>();
  if (!item || item->file.empty()) {
    game_.engine().print("decorate: spawnItem without an item picture; nothing placed");
    return;
  }
  if (!view_ || view_->removed()) return;
  game_.engine().bus().dispatchEvent(eng::Event("place_sound"));
  eng::Engine& en = game_.engine();
  if (item->iconType == "straws") {
    if (currentStraw_) currentStraw_->removeSelf();
    auto straw = en.newImage(strawLayer_, item->file);
    straw->name = item->iconName;
    if (straw->height > 0) straw->xScale = straw->yScale = dropdown::itemSize(item->iconType) / straw->height;
    straw->x = kStrawX;
    straw->y = kStrawY;
    currentStraw_ = straw;
    ++placed_;
    updateHints();
    return;
  }
  // On top of the scene: above the controls and every earlier decoration.
  auto deco = en.newImage(view_, item->file);
  deco->name = item->iconName;
  const double longer = std::max(deco->width, deco->height);
  if (longer > 0) deco->xScale = deco->yScale = dropdown::itemSize(item->iconType) / longer;
  deco->x = kDrinkX;
  deco->y = itemBaseY_;
  if (item->iconType == "whip") {
    if (item->iconName == "cream11") deco->y = itemBaseY_ + 20;
    if (item->iconName == "cream10") deco->y = itemBaseY_ - 60;
  }
  deco->addTouchListener([this](const eng::TouchEvent& t) { return t.target ? decorationTouch(t.target, t) : false; });
  // A short touch on a decoration is a touch on it, not a tap on the control
  // it covers; in drinking mode taps go through like touches.
  deco->addTapListener([this](const eng::TapEvent&) { return currentSet_ == 1; });
  placedItems_.push_back(deco);
  ++placed_;
  updateHints();
}

bool Scene::decorationTouch(const eng::ObjectPtr& item, const eng::TouchEvent& e) {
  // In drinking mode decorations are part of the picture: the touch goes on
  // to what lies beneath (the drink button, say).
  if (currentSet_ != 1) return false;
  eng::TouchManager& touch = game_.engine().touch();
  item->toFront();
  if (e.phase == eng::Phase::Began) {
    touch.setFocus(item);
    item->x = e.x;
    item->y = e.y;
  } else if (e.phase == eng::Phase::Moved) {
    if (touch.focus() == item) {
      item->x = e.x;
      item->y = e.y;
    }
  } else if (touch.focus() == item) {
    touch.setFocus(nullptr);  // ended or cancelled: it stays where it is
  }
  return true;
}

void Scene::undo() {
  game_.engine().bus().dispatchEvent(eng::Event("undo_sound"));
  if (placedItems_.empty()) return;
  game_.engine().bus().dispatchEvent(eng::Event("remove_sound"));
  placedItems_.back()->removeSelf();
  placedItems_.pop_back();
}

void Scene::glow(const std::string& control, bool on) {
  auto it = glows_.find(control);
  if (!on) {
    if (it == glows_.end()) return;
    it->second->removeSelf();
    glows_.erase(it);
    return;
  }
  if (it != glows_.end()) return;
  for (int set = 1; set <= 2; ++set) {
    if (!controlSets_[static_cast<size_t>(set)]) continue;
    if (auto c = controlSets_[static_cast<size_t>(set)]->findByName(control)) {
      if (auto g = hintHand::glowBehind(game_.engine(), c, kHintTag)) glows_[control] = g;
      return;
    }
  }
}

void Scene::updateHints() {
  if (!view_ || view_->removed()) return;
  const bool decorating = currentSet_ == 1;
  const bool idle = currentSet_ == 2 && !drinking() && !isRefilling_;
  const bool empty = empty_;
  for (const dropdown::Category& c : dropdown::kCatalogue) glow(c.iconType, decorating && placed_ == 0);
  glow("forward", decorating && placed_ >= kItemsBeforeForward && !visitedDrinking_);
  glow("drink", idle && !empty);
  glow("refill", idle && empty);
  eng::Engine& en = game_.engine();
  for (const eng::ObjectPtr& o : {drinkButton_, currentStraw_}) {
    if (!o) continue;
    if (idle && !empty)
      hintHand::wiggle(en, o, o == drinkButton_ ? 6 : 2.5, kHintTag);
    else
      hintHand::stopWiggle(en, o);
  }
}

void Scene::show(eng::ScenePhase phase, const eng::SceneParams&) {
  if (phase != eng::ScenePhase::Did) return;
  game_.engine().bus().dispatchEvent(eng::Event("decorate_music"));
  eventManager::addEvent(game_.engine().bus(), "spawnItem", placing_, kTag);
  // The menu's pictures are decoded in the spare time of this screen's
  // frames, so that the way home opens at once.
  game_.preloadScreen("scene_menu", scene_menu::pictures(game_.kit()));
}

void Scene::hide(eng::ScenePhase) {
  game_.engine().tweens().cancelTag(kTag);
  isRefilling_ = false;
  stopDrinking();
  // After the drinking stopped, which would show the hints again.
  game_.engine().tweens().cancelTag(kHintTag);
  eventManager::removeAllEvents(game_.engine().bus(), kTag);
  for (auto& [name, drawer] : drawers_) drawer->destroy();
  drawers_.clear();
}

void Scene::destroy() {
  placedItems_.clear();
  currentStraw_.reset();
  drinkFill_.reset();
  strawLayer_.reset();
  drinkButton_.reset();
  glows_.clear();
  controlSets_ = {};
  view_.reset();
}

}  // namespace scene_decorate
