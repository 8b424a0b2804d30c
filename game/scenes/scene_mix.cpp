#include "scenes/scene_mix.h"

#include <cmath>
#include <utility>

#include "scenes/game.h"
#include "utility/events.h"
#include "engine/engine.h"
#include "engine/console.h"
#include "gameplay/dropdown.h"
#include "scenes/scene_decorate.h"
#include "utility/assetManager.h"
#include "utility/cupContents.h"
#include "utility/eventManager.h"
#include "utility/factory.h"
#include "utility/fields.h"
#include "utility/flavors.h"
#include "utility/hintHand.h"

namespace scene_mix {

std::vector<std::string> pictures(const game::Kit& kit) { return assetManager::pictures(kit, kLayout); }

std::string promptPicture(const std::string& name) { return "assets/images/prompt/" + name + ".png"; }

Scene::Scene(game::Game& game) : game_(game), hand_(game.engine()) {
  // The shake draws from the shared generator, seeded once when the game
  // starts up.
  game_.engine().random().seedFromClock();
  for (int i = 0; i < 3; ++i) (void)game_.engine().random().next();
  onPower_ = eng::Handler([this](const eng::Event& e) { onPower(e); });
  onMix_ = eng::Handler([this](const eng::Event& e) { onMix(e); });
  onWhip_ = eng::Handler([this](const eng::Event& e) { onWhip(e); });
}

eng::ObjectPtr Scene::asset(const char* name) const {
  auto it = assets_.find(name);
  if (it != assets_.end() && it->second) return it->second;
  game_.engine().print(std::string("mix layout fault: assetData/") + kLayout + ".json has no \"" + name + "\"");
  return nullptr;
}

void Scene::wait(double ms, std::function<void()> then) {
  if (!view_ || view_->removed()) return;
  game_.engine().tweens().wait(view_, ms, kTag, std::move(then));
}

// ---- create -------------------------------------------------------------------------

void Scene::create(const eng::GroupPtr& view, const eng::SceneParams&) {
  game_.engine().print("creating mix scene");
  view_ = view;
  prompt_.reset();
  hand_.forget();
  cupTouch_ = 0;
  mixerOn_ = false;
  contents_.reset();
  topping_.reset();
  assets_ = assetManager::getAssets(game_.kit(), kLayout, view);
  cup_ = asset("cup");
  power_ = asset("button_power");
  mix_ = asset("button_mix");
  whip_ = asset("button_whip");
  powerFlash_ = asset("button_power_flash");
  mixFlash_ = asset("button_mix_flash");
  whipFlash_ = asset("button_whip_flash");

  for (auto* light : {&powerFlash_, &mixFlash_, &whipFlash_})
    if (*light) (*light)->alpha = 0;
  for (auto* button : {&power_, &mix_, &whip_})
    if (*button) factory::fields(*button).disabled = true;
  // Without the cup, or a button that sends its press, the blend cannot be
  // made: the screen goes on to the decorating one by itself.
  auto sends = [](const eng::ObjectPtr& o, const char* event) {
    const auto* f = o ? factory::findFields(o) : nullptr;
    return f && f->dispatch == event;
  };
  if (!cup_ || !sends(power_, "power_hit") || !sends(mix_, "mix_hit") || !sends(whip_, "whip_hit")) {
    game_.leadOn(view, kTag,
                 std::string("mix layout fault: assetData/") + kLayout +
                     ".json lacks the cup or a button that sends its press; the blend cannot be made",
                 "scene_decorate");
    if (!cup_) return;
  }

  // The cup slides in from beyond the left edge, at the layout's height,
  // with what was put into it.
  cup_->x = kCupStartX;
  fillCup();
  game_.engine().tweens().to(cup_, {.x = kCupArriveX}, kSlideMs, kTag, [this] {
    showPrompt(Prompt::picture("hello"));
    wait(kHelloMs, [this] {
      showPrompt(Prompt::picture("placecup"));
      restCup();
      giveCupTouch(&Scene::placeCupTouch);
    });
  });
}

void Scene::show(eng::ScenePhase phase, const eng::SceneParams&) {
  if (phase != eng::ScenePhase::Did) return;
  game_.engine().bus().dispatchEvent(eng::Event("mix_music"));
  eventManager::addEvent(game_.engine().bus(), "power_hit", onPower_, kTag);
  eventManager::addEvent(game_.engine().bus(), "mix_hit", onMix_, kTag);
  eventManager::addEvent(game_.engine().bus(), "whip_hit", onWhip_, kTag);
  // The decorating screen's glass and drink are decoded in the spare time
  // of this screen's frames, and the sizes of its drawers' hundreds of
  // items read, so that it opens at once.
  const auto& flavor = game_.globals().SELECTED_FLAVOR;
  game_.preloadScreen("scene_decorate", scene_decorate::firstPictures(flavor.value_or(flavors::kFallback)),
                      dropdown::pictures(), view_);
}

// Everything the screen started ends with it: the waits and the cup's
// tweens, the three loops, the handlers, and the blender if it still runs.
void Scene::hide(eng::ScenePhase) {
  eng::Tweens& tw = game_.engine().tweens();
  for (const char* tag : {kTag, kFlashTag, kShakeTag, kPulseTag, cupContents::kTag}) tw.cancelTag(tag);
  eventManager::removeAllEvents(game_.engine().bus(), kTag);
  stopMixer();
}

void Scene::destroy() {
  cupTouch_ = 0;
  assets_.clear();
  cup_.reset();
  contents_.reset();
  topping_.reset();
  power_.reset();
  mix_.reset();
  whip_.reset();
  powerFlash_.reset();
  mixFlash_.reset();
  whipFlash_.reset();
  prompt_.reset();
  hand_.forget();
  view_.reset();
}

// ---- the cup ------------------------------------------------------------------------

// What the ingredients screen put in, for the chosen flavor: behind the
// cup's glass, and the topping's place in front of it, both where the cup
// is every frame (after the frame's tweens have moved it).
void Scene::fillCup() {
  const auto& chosen = game_.globals().SELECTED_FLAVOR;
  flavor_ = flavors::recordOf(chosen.value_or(flavors::kFallback));
  eng::Engine& en = game_.engine();
  contents_ = cupContents::make(nullptr);
  view_->insert(static_cast<size_t>(std::max(0, view_->indexOf(cup_.get()))), contents_);
  topping_ = eng::newGroup(nullptr);
  topping_->name = cupContents::kToppingName;
  view_->insert(static_cast<size_t>(view_->indexOf(cup_.get()) + 1), topping_);
  cupContents::fill(en, contents_, flavor_);
  auto follow = [this](double) {
    if (!cup_ || !contents_ || !topping_) return;
    for (eng::DisplayObject* o :
         {static_cast<eng::DisplayObject*>(contents_.get()), static_cast<eng::DisplayObject*>(topping_.get())}) {
      o->x = cup_->x;
      o->y = cup_->y;
      o->xScale = cup_->xScale;
      o->yScale = cup_->yScale;
    }
  };
  follow(0);
  en.frames().add(follow, contents_);
}

void Scene::restCup() {
  if (!cup_) return;
  auto& f = factory::fields(cup_);
  f.originalX = cup_->x;
  f.originalY = cup_->y;
}

void Scene::giveCupTouch(bool (Scene::*handler)(const eng::TouchEvent&)) {
  takeCupTouch();
  if (!cup_ || cup_->removed()) return;
  cupTouch_ = cup_->addTouchListener([this, handler](const eng::TouchEvent& e) { return (this->*handler)(e); });
}

void Scene::takeCupTouch() {
  if (cup_ && cupTouch_) cup_->removeTouchListener(cupTouch_);
  cupTouch_ = 0;
}

// A touch on the cup: it pops, takes the rest of the touch, and its centre
// jumps under the finger.
void Scene::grabCup(const eng::TouchEvent& e) {
  game_.engine().bus().dispatchEvent(eng::Event("pop_sound"));
  game_.engine().touch().setFocus(cup_);
  factory::fields(cup_).isFocus = true;
  cup_->x = e.x;
  cup_->y = e.y;
}

void Scene::letGoOfCup() {
  eng::TouchManager& touch = game_.engine().touch();
  if (touch.focus() == cup_) touch.setFocus(nullptr);
  factory::fields(cup_).isFocus = false;
}

// Both drags of the cup: it follows the finger until it reaches its line,
// which ends the drag; let go too early, it is back on its rest position at
// once. A touch that the platform cancels ends the same way. The drag that
// removes the cup shows the hint hand while the finger holds it.
bool Scene::dragCup(const eng::TouchEvent& e, bool hint, bool (Scene::*reached)() const, void (Scene::*then)()) {
  if (!cup_) return false;
  auto& f = factory::fields(cup_);
  switch (e.phase) {
    case eng::Phase::Began:
      grabCup(e);
      if (hint) showHint(true);
      break;
    case eng::Phase::Moved:
      if (!f.isFocus) break;
      cup_->x = e.x;
      cup_->y = e.y;
      if ((this->*reached)()) {
        if (hint) showHint(false);
        letGoOfCup();
        takeCupTouch();  // it takes no further touches
        (this->*then)();
      }
      break;
    case eng::Phase::Ended:
    case eng::Phase::Cancelled:
      if (!f.isFocus) break;
      cup_->x = f.originalX.value_or(cup_->x);
      cup_->y = f.originalY.value_or(cup_->y);
      letGoOfCup();
      if (hint) showHint(false);
      break;
  }
  return true;
}

bool Scene::placeCupTouch(const eng::TouchEvent& e) {
  return dragCup(e, false, &Scene::cupAtMachine, &Scene::glideIntoMachine);
}
bool Scene::cupAtMachine() const { return cup_->x >= kPlaceLineX; }
void Scene::glideIntoMachine() {
  game_.engine().tweens().to(cup_, {.x = kMachineX, .y = kMachineY}, kSlideMs, kTag, [this] { cupInMachine(); });
}

void Scene::cupInMachine() {
  game_.engine().bus().dispatchEvent(eng::Event("lock_sound"));
  showPrompt();
  startFlash(powerFlash_);
  enable(power_);
  showPrompt(Prompt::text(game_.tr(kPowerText)));
}

bool Scene::removeCupTouch(const eng::TouchEvent& e) {
  return dragCup(e, true, &Scene::cupOutOfMachine, &Scene::dropOutOfSight);
}
bool Scene::cupOutOfMachine() const { return cup_->y >= kRemoveLineY; }
void Scene::dropOutOfSight() {
  game_.engine().tweens().to(cup_, {.y = kDropY}, kSlideMs, kTag, [this] { cupOut(); });
}

void Scene::cupOut() {
  showPrompt();
  wait(kLeaveMs, [this] { game_.changeScene("scene_decorate"); });
}

// ---- the buttons --------------------------------------------------------------------

eng::ObjectPtr Scene::pressed(const eng::Event& e, const eng::ObjectPtr& light) {
  game_.engine().bus().dispatchEvent(eng::Event("button_sound"));
  auto button = e.target();
  if (!button) {
    game_.engine().print(e.name + " came without its button");
    return nullptr;
  }
  if (factory::fields(button).disabled) return nullptr;
  // Pressed in its turn: it takes no second press, the blinking stops, and
  // its light stays on.
  factory::fields(button).disabled = true;
  game_.engine().tweens().cancelTag(kFlashTag);
  setLight(light, 1);
  return button;
}

void Scene::enable(const eng::ObjectPtr& button) {
  if (button) factory::fields(button).disabled = false;
}

void Scene::setLight(const eng::ObjectPtr& overlay, double alpha) {
  if (overlay) overlay->alpha = alpha;
}

void Scene::onPower(const eng::Event& e) {
  // The power light stays on for the rest of the visit.
  if (!pressed(e, powerFlash_)) return;
  showPrompt(Prompt::text(game_.tr(kMixText)));
  startFlash(mixFlash_);
  enable(mix_);
}

void Scene::onMix(const eng::Event& e) {
  if (!pressed(e, mixFlash_)) return;
  restCup();
  game_.engine().bus().dispatchEvent(eng::Event("mixer_sound", game::events::PlaySound{-1}));
  mixerOn_ = true;
  shakeCup();
  cupContents::blend(game_.engine(), contents_, flavor_, kBlendMs);
  wait(kBlendMs, [this] { endBlend(); });
}

void Scene::endBlend() {
  stopMixer();
  stopShake();
  cupContents::stopSwirl(game_.engine(), contents_);
  setLight(mixFlash_, 0);
  showPrompt(Prompt::text(game_.tr(kWhipText)));
  startFlash(whipFlash_);
  enable(whip_);
}

void Scene::onWhip(const eng::Event& e) {
  if (!pressed(e, whipFlash_)) return;
  game_.engine().bus().dispatchEvent(eng::Event("pour_sound"));
  cupContents::pileTopping(game_.engine(), topping_, kToppingMs);
  game_.engine().bus().dispatchEvent(eng::Event("whip_sound"));
  wait(kToppingMs, [this] { endTopping(); });
}

void Scene::endTopping() {
  setLight(whipFlash_, 0);
  showPrompt(Prompt::picture("removecup"));
  restCup();
  giveCupTouch(&Scene::removeCupTouch);
}

void Scene::stopMixer() {
  if (!mixerOn_) return;
  mixerOn_ = false;
  game_.engine().bus().dispatchEvent(eng::Event("stop_sound", game::events::StopSound{"mixer_sound"}));
}

// ---- loops --------------------------------------------------------------------------

// 100 ms to a point at most kShakeRange whole units from the rest position
// each way, then the next, without end.
void Scene::shakeCup() {
  if (!cup_ || cup_->removed()) return;
  const auto& f = factory::fields(cup_);
  const double x = f.originalX.value_or(cup_->x) + game_.engine().random().nextInt(-kShakeRange, kShakeRange);
  const double y = f.originalY.value_or(cup_->y) + game_.engine().random().nextInt(-kShakeRange, kShakeRange);
  game_.engine().tweens().to(cup_, {.x = x, .y = y}, kShakeMs, kShakeTag, [this] { shakeCup(); });
}

void Scene::stopShake() {
  game_.engine().tweens().cancelTag(kShakeTag);
  if (!cup_) return;
  const auto& f = factory::fields(cup_);
  cup_->x = f.originalX.value_or(cup_->x);
  cup_->y = f.originalY.value_or(cup_->y);
}

// To full opacity in 400 ms, back to none in 400 ms, again; owned by the
// overlay.
void Scene::startFlash(const eng::ObjectPtr& overlay) {
  if (overlay) hintHand::blink(game_.engine(), overlay, 1, 0, kFlashMs, kFlashTag);
}

// ---- prompt and hint ----------------------------------------------------------------

void Scene::showPrompt(std::optional<Prompt> prompt) {
  if (prompt_) {
    prompt_->removeSelf();
    prompt_.reset();
  }
  if (!prompt || !view_ || view_->removed()) return;
  eng::Engine& en = game_.engine();
  if (prompt->kind == Prompt::Kind::Picture) {
    auto picture = en.newImage(view_, promptPicture(prompt->what));
    picture->xScale = picture->yScale = kPictureScale;
    picture->x = kPictureX;
    picture->y = kPictureY;
    prompt_ = picture;
  } else {
    auto caption = factory::forgeShadowTextWithin(en, prompt->what, kTextSize, kTextMaxWidth);
    view_->insert(caption);
    caption->x = kTextX;
    caption->y = kTextY;
    prompt_ = caption;
  }
  prompt_->name = "prompt";
}

void Scene::showHint(bool on) {
  if (on)
    hand_.show(view_, eng::Point{kHandX, kHandY});
  else
    hand_.hide();
}

}  // namespace scene_mix
