#include "scenes/scene_menu.h"

#include "scenes/game.h"
#include "engine/engine.h"
#include "engine/console.h"
#include "gameplay/parentalGate.h"
#include "scenes/corner.h"
#include "scenes/shelf.h"
#include "scenes/scene_flavors.h"
#include "utility/assetManager.h"
#include "utility/eventManager.h"
#include "utility/fields.h"
#include "utility/touchResponses.h"

namespace scene_menu {

std::vector<std::string> pictures(const game::Kit& kit) { return pictures(kit.engine->resources()); }

std::vector<std::string> pictures(const eng::Resources& files) {
  std::vector<std::string> out = assetManager::pictures(files, kLayout);
  out.push_back(kShelfButtonPicture);
  out.push_back(corner::kButtonPicture);
  return out;
}

namespace {
constexpr double kBobDistance = 30;
constexpr double kDemoSize = 180;
constexpr double kShelfSize = 140;
using game::H;
using game::W;
}  // namespace

// Down 30 in 1000 ms, up 30 in 1500 ms, rest 100 ms, again; each step from
// where the title stands, at even speed. Every step is owned by the title.
void Scene::bob(const eng::WeakObject& weak) {
  auto title = weak.lock();
  if (!title) return;
  game_.engine().tweens().to(title, {.y = title->y + kBobDistance}, 1000, kTag, [this, weak] {
    auto t = weak.lock();
    if (!t) return;
    game_.engine().tweens().to(t, {.y = t->y - kBobDistance}, 1500, kTag, [this, weak] {
      if (auto t = weak.lock()) game_.engine().tweens().wait(t, 100, kTag, [this, weak] { bob(weak); });
    });
  });
}

// To 0.85 in 600 ms and back to 1 in 600 ms, again.
void Scene::pulse(const eng::WeakObject& weak) {
  auto b = weak.lock();
  if (!b) return;
  game_.engine().tweens().to(b, {.xScale = 0.85, .yScale = 0.85}, 600, kTag, [this, weak] {
    if (auto b = weak.lock())
      game_.engine().tweens().to(b, {.xScale = 1, .yScale = 1}, 600, kTag, [this, weak] { pulse(weak); });
  });
}

// Opens a link out of the game, behind the grown-ups check when it is on.
void Scene::openLink(const std::string& link) {
  if (!game_.globals().parentalGate) {
    game_.engine().openURL(link);
    return;
  }
  if (view_ && !view_->findByName("parentalGate"))
    parentalGate::show(game_.engine(), view_, game_.catalogue(), [this, link] { game_.engine().openURL(link); });
}

void Scene::create(const eng::GroupPtr& view, const eng::SceneParams&) {
  game_.engine().print("creating menu scene");
  view_ = view;
  assets_ = assetManager::getAssets(game_.kit(), kLayout, view);
  // Without a play button the menu leads nowhere: it goes on by itself.
  const bool canPlay = std::any_of(assets_.begin(), assets_.end(), [](const auto& a) {
    const auto* f = a.second ? factory::findFields(a.second) : nullptr;
    return f && f->dispatch == "play_hit";
  });
  if (!canPlay) game_.leadOn(view, kTag, "menu layout fault: assetData/menu/menu.json has no play button", "scene_flavors");
  auto it = assets_.find("title");
  if (it != assets_.end() && it->second) {
    // It bobs a whole pixel at a time: a frame is drawn only when it has
    // moved by one, and the copies kept of it are used again.
    it->second->wholePixels = true;
    bob(it->second);
  }
  showSoundState();
  addKeepingButtons(view);
}

// The grown-ups' corner (a small quiet button, held) and the shelf of the
// child's photos.
void Scene::addKeepingButtons(const eng::GroupPtr& view) {
  corner::addButton(game_, view);
  auto shelfButton = game_.engine().newImageRect(view, kShelfButtonPicture, kShelfSize, kShelfSize);
  shelfButton->name = "shelfButton";
  shelfButton->x = W / 2;
  shelfButton->y = H - 10 - kShelfSize / 2;
  touchResponses::squashOnPress(shelfButton);
  shelfButton->addTapListener([this](const eng::TapEvent&) {
    if (!view_ || view_->findByName("shelf") || view_->findByName("corner")) return true;
    game_.engine().bus().dispatchEvent(eng::Event("button_sound"));
    shelf::show(game_, view_);
    return true;
  });
}

// A toggle is built switched on; the sound and music switches are turned to
// show the effects' and the music's real state, so that after a visit
// elsewhere one tap still does what its picture promises.
void Scene::showSoundState() {
  for (auto& [name, obj] : assets_) {
    const auto* f = factory::findFields(obj);
    if (!f || obj->type != "toggle_button" || (f->dispatch != "toggle_sound" && f->dispatch != "toggle_music")) continue;
    if (!f->toggleOn || !f->toggleOff) continue;
    const bool muted = f->dispatch == "toggle_sound" ? game_.globals().SOUND_MUTED : game_.globals().MUSIC_MUTED;
    f->toggleOn->isVisible = !muted;
    f->toggleOff->isVisible = muted;
  }
}

void Scene::show(eng::ScenePhase phase, const eng::SceneParams&) {
  if (phase != eng::ScenePhase::Did) return;
  if (game_.globals().ENABLE_DEMO_GAME_BUTTON) {
    auto demo = game_.engine().newImageRect(view_, "assets/images/buttons/demo_button.png", kDemoSize, kDemoSize);
    demo->name = "demoGame";
    demo->x = 20 + kDemoSize / 2;
    demo->y = 20 + kDemoSize / 2;
    touchResponses::squashOnPress(demo);
    demo->addTapListener([this](const eng::TapEvent&) {
      game_.engine().bus().dispatchEvent(eng::Event("button_sound"));
      openLink(game_.globals().DEMO_GAME_URL);
      return true;
    });
    pulse(demo);
  }
  // The scene's handlers live while it is on screen: hide() detaches them.
  eventManager::addEvent(game_.engine().bus(), "play_hit", eng::Handler([this](const eng::Event&) {
                           game_.engine().bus().dispatchEvent(eng::Event("button_sound"));
                           game_.changeScene("scene_flavors");
                         }),
                         kTag);
  eventManager::addEvent(game_.engine().bus(), "more_games_hit", eng::Handler([this](const eng::Event&) {
                           game_.engine().bus().dispatchEvent(eng::Event("button_sound"));
                           openLink(game_.globals().MORE_GAMES_LINK);
                         }),
                         kTag);
  // The switches may be turned in the grown-ups' corner too.
  for (const char* sw : {"toggle_sound", "toggle_music"})
    eventManager::addEvent(game_.engine().bus(), sw, eng::Handler([this](const eng::Event&) { showSoundState(); }), kTag);
  game_.engine().bus().dispatchEvent(eng::Event("menu_music"));
  // Play leads to the picker: its pictures are decoded while the menu runs.
  game_.preloadScreen("scene_flavors", scene_flavors::pictures());
}

void Scene::hide(eng::ScenePhase) {
  eventManager::removeAllEvents(game_.engine().bus(), kTag);
  game_.engine().tweens().cancelTag(kTag);
}

void Scene::destroy() {
  assets_.clear();
  view_.reset();
}

}  // namespace scene_menu
