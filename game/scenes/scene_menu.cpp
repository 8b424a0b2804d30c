#include "scenes/scene_menu.h"

#include "app/globals.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "utility/assetManager.h"
#include "utility/eventManager.h"
#include "utility/parentalGate.h"

namespace scene_menu {

namespace {
constexpr double kBobDistance = 30;
constexpr double kDemoSize = 180;

void send(const char* name) { eng::engine().bus().dispatchEvent(eng::Event(name)); }

// Down 30 in 1000 ms, up 30 in 1500 ms, rest 100 ms, again; each step from
// where the title stands, at even speed.
void bob(const eng::WeakObject& weak) {
  auto title = weak.lock();
  if (!title) return;
  eng::engine().tweens().to(title, {.y = title->y + kBobDistance}, 1000, kTag, [weak] {
    auto t = weak.lock();
    if (!t) return;
    eng::engine().tweens().to(t, {.y = t->y - kBobDistance}, 1500, kTag,
                              [weak] { eng::engine().tweens().wait(weak.lock(), 100, kTag, [weak] { bob(weak); }); });
  });
}

// To 0.85 in 600 ms and back to 1 in 600 ms, again.
void pulse(const eng::WeakObject& weak) {
  auto b = weak.lock();
  if (!b) return;
  eng::engine().tweens().to(b, {.xScale = 0.85, .yScale = 0.85}, 600, kTag, [weak] {
    if (auto b = weak.lock()) eng::engine().tweens().to(b, {.xScale = 1, .yScale = 1}, 600, kTag, [weak] { pulse(weak); });
  });
}

// Opens a link out of the game, behind the grown-ups check when it is on.
void openLink(const eng::GroupPtr& view, const std::string& link) {
  if (!game::globals().parentalGate) {
    eng::engine().openURL(link);
    return;
  }
  if (view && !view->findByName("parentalGate"))
    parentalGate::show(view, [link] { eng::engine().openURL(link); });
}
}  // namespace

void Scene::create(const eng::GroupPtr& view, const eng::SceneParams&) {
  eng::print("creating menu scene");
  view_ = view;
  assets_ = assetManager::getAssets("menu/menu", view);
  auto it = assets_.find("title");
  if (it != assets_.end() && it->second) bob(it->second);
  showSoundState();
}

// A toggle is built switched on; the sound switch is turned to show the
// effects' real state, so that after a visit elsewhere one tap still does
// what its picture promises.
void Scene::showSoundState() {
  for (auto& [name, obj] : assets_) {
    if (!obj || obj->type != "toggle_button" || obj->props.str("dispatch") != "toggle_sound") continue;
    auto on = obj->props.obj("toggleOn");
    auto off = obj->props.obj("toggleOff");
    if (!on || !off) continue;
    const bool muted = game::globals().SOUND_MUTED;
    on->isVisible = !muted;
    off->isVisible = muted;
  }
}

void Scene::show(eng::ScenePhase phase, const eng::SceneParams&) {
  if (phase != eng::ScenePhase::Did) return;
  if (game::globals().ENABLE_DEMO_GAME_BUTTON) {
    auto demo = eng::newImageRect(view_, "assets/images/buttons/demo_button.png", kDemoSize, kDemoSize);
    demo->name = "demoGame";
    demo->x = 20 + kDemoSize / 2;
    demo->y = 20 + kDemoSize / 2;
    eng::WeakObject weakView = view_;
    demo->addTapListener([weakView](const eng::TapEvent&) {
      send("button_sound");
      openLink(std::static_pointer_cast<eng::Group>(weakView.lock()), game::globals().DEMO_GAME_URL);
      return true;
    });
    pulse(demo);
  }
  eng::WeakObject weakView = view_;
  eventManager::addEvent("play_hit", eng::Handler([](const eng::Event&) {
                           send("button_sound");
                           game::changeScene("scene_flavors");
                         }),
                         kTag);
  eventManager::addEvent("more_games_hit", eng::Handler([weakView](const eng::Event&) {
                           send("button_sound");
                           openLink(std::static_pointer_cast<eng::Group>(weakView.lock()),
                                    game::globals().MORE_GAMES_LINK);
                         }),
                         kTag);
  send("menu_music");
}

void Scene::hide(eng::ScenePhase) {
  eventManager::removeAllEvents(kTag);
  eng::engine().tweens().cancelTag(kTag);
}

void Scene::destroy() {
  assets_.clear();
  view_.reset();
}

}  // namespace scene_menu
