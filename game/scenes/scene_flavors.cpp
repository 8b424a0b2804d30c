#include "scenes/scene_flavors.h"

#include <algorithm>
#include <cmath>

#include "scenes/game.h"
#include "engine/engine.h"
#include "engine/console.h"
#include "utility/eventManager.h"
#include "utility/factory.h"
#include "utility/fields.h"
#include "utility/flavors.h"
#include "utility/touchResponses.h"

namespace scene_flavors {

namespace {
constexpr double kCardW = 279, kCardH = 569, kCardScale = 0.6;
constexpr int kSlidingCards = 5;

// The flavor's name stands on the band at the foot of its card (the band's
// middle 118.5 units below the card's, its inside 120 x 72 units): on one
// line when it fits there at the larger size, else a name of more than
// one word on two lines, broken at the space nearest its middle; either
// drawn smaller still if it must be, to stay inside the band.
constexpr double kNameY = 118.5, kNameWidth = 120, kNameHeight = 72, kOneLineSize = 38, kTwoLineSize = 30;

eng::GroupPtr cardName(eng::Engine& en, const std::string& name) {
  const auto fitting = [&](const std::string& text, double size) {
    auto caption = factory::forgeShadowText(en, text, factory::kTitleFont, size);
    const eng::Bounds b = caption->contentBounds();
    const double scale = std::min({1.0, kNameWidth / std::max(b.width(), 1.0), kNameHeight / std::max(b.height(), 1.0)});
    return scale < 1 ? factory::forgeShadowText(en, text, factory::kTitleFont, std::floor(size * scale)) : caption;
  };
  auto caption = factory::forgeShadowText(en, name, factory::kTitleFont, kOneLineSize);
  std::string text = name;
  double size = kOneLineSize;
  if (caption->contentBounds().width() > kNameWidth) {
    size_t best = std::string::npos;
    const auto off = [&](size_t at) { return std::abs(static_cast<double>(at) - name.size() / 2.0); };
    for (size_t i = name.find(' '); i != std::string::npos; i = name.find(' ', i + 1))
      if (best == std::string::npos || off(i) < off(best)) best = i;
    if (best != std::string::npos) {
      text = name.substr(0, best) + "\n" + name.substr(best + 1);
      size = kTwoLineSize;
    }
  }
  caption = fitting(text, size);
  caption->name = "cardName";
  caption->y = kNameY;
  return caption;
}
}  // namespace

std::vector<std::string> pictures() {
  std::vector<std::string> out = {kBackground};
  // The cards in the order they slide in, then the home button.
  for (const auto& flavor : flavors::all()) out.push_back(flavor.card());
  out.push_back(kHomeButton);
  return out;
}

double cardX(int place) { return 0.18 * game::W + 0.2 * game::W * (place - 1); }

double minOffset() { return 603.04 - cardX(static_cast<int>(flavors::all().size())); }

void Scene::create(const eng::GroupPtr& view, const eng::SceneParams&) {
  using game::H;
  using game::W;
  game_.engine().print("creating select scene");
  view_ = view;
  cards_.clear();
  rememberedX_.reset();

  eng::Engine& en = game_.engine();
  auto bg = en.newImageRect(view, kBackground, W, H);
  bg->name = "background";
  bg->x = W / 2;
  bg->y = H / 2;

  auto catcher = eng::newRect(view, W / 2, H / 2, W, H);
  catcher->name = "touchCatcher";
  catcher->alpha = 0.01;  // practically invisible, yet it takes touches
  catcher->drawn = false;  // and nothing to draw
  catcher_ = catcher;

  strip_ = eng::newGroup(view);
  strip_->name = "strip";
  strip_->wholePixels = true;  // dragged by fractions of a pixel, drawn at whole ones
  int place = 0;
  for (const auto& flavor : flavors::all()) {
    ++place;
    auto card = eng::newGroup(strip_);
    card->name = flavor.name;
    auto img = en.newImageRect(card, flavor.card(), kCardW, kCardH);
    img->xScale = img->yScale = kCardScale;
    card->insert(cardName(en, game_.catalogue().tr("flavor", flavor.label)));
    card->x = cardX(place);
    card->y = kCardY;
    auto& f = factory::fields(card);
    f.originalX = card->x;
    f.originalY = card->y;
    if (place <= kSlidingCards) card->x += W;  // waits outside the screen
    touchResponses::squashOnPress(card);
    cards_.push_back(card);
  }

  auto home = en.newImageRect(view, kHomeButton, 374, 407);
  home->name = "home";
  home->xScale = home->yScale = 0.35;
  home->x = 0.9 * W;
  home->y = 0.1 * H;
  touchResponses::squashOnPress(home);
  home->addTapListener([this](const eng::TapEvent&) {
    game_.engine().bus().dispatchEvent(eng::Event("button_sound"));
    game_.changeScene("scene_menu");
    return true;
  });
}

void Scene::show(eng::ScenePhase phase, const eng::SceneParams&) {
  if (phase != eng::ScenePhase::Did) return;
  game_.engine().bus().dispatchEvent(eng::Event("picker_music"));
  for (int i = 1; i <= kSlidingCards; ++i) {
    eng::WeakObject weak = cards_[static_cast<size_t>(i - 1)];
    const bool last = i == kSlidingCards;
    game_.engine().tweens().wait(cards_[static_cast<size_t>(i - 1)], i * 200.0, kTag, [this, weak, last] {
      auto card = weak.lock();
      if (!card) return;
      // The slide of the last card ends 1300 ms after the show: from then on
      // the strip scrolls and the cards choose. The tween dies with the
      // card, so the scene's screen still exists when this runs.
      std::function<void()> done;
      if (last) done = [this] { enableChoice(); };
      game_.engine().tweens().to(card, {.x = factory::fields(card).originalX.value_or(card->x)}, kSlideInMs, kTag,
                                 done);
    });
  }
}

void Scene::enableChoice() {
  if (!catcher_ || catcher_->removed()) return;
  catcher_->addTouchListener([this](const eng::TouchEvent& e) {
    if (e.phase == eng::Phase::Began) {
      rememberedX_ = e.x;
    } else if (e.phase == eng::Phase::Moved) {
      if (!rememberedX_) {
        rememberedX_ = e.x;
        return true;
      }
      strip_->x += e.x - *rememberedX_;
      if (strip_->x > 0)
        strip_->x = 0;
      else if (strip_->x < minOffset())
        strip_->x = minOffset();
      rememberedX_ = e.x;
    }
    // The end of a touch leaves the strip where it is: no momentum, no snap.
    return true;
  });
  for (auto& card : cards_) {
    // A card is named after its flavor.
    card->addTapListener([this](const eng::TapEvent& e) {
      game_.engine().bus().dispatchEvent(eng::Event("button_sound"));
      game_.globals().SELECTED_FLAVOR = e.target->name;
      game_.changeScene("scene_ingredients");
      return true;
    });
  }
}

void Scene::hide(eng::ScenePhase) {
  game_.engine().tweens().cancelTag(kTag);
  eventManager::removeAllEvents(game_.engine().bus(), kTag);
}

void Scene::destroy() {
  cards_.clear();
  catcher_.reset();
  strip_.reset();
  view_.reset();
}

}  // namespace scene_flavors
