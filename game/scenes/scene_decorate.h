#pragma once
// The decorating scene: the finished drink of the chosen flavor in its glass,
// six drawers of decorations to dress it with, then a drinking mode in which
// holding a button drinks it down and another fills it up again.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/events.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/tween.h"
#include "gameplay/dropdown.h"
#include "utility/flavors.h"

namespace game {
class Game;
}

namespace scene_decorate {

inline constexpr const char* kTag = "deco";
// The hints' loops: the glows behind the controls to press and the wiggles.
inline constexpr const char* kHintTag = "hint";
// The forward arrow glows once this many items are placed.
inline constexpr int kItemsBeforeForward = 3;

// The drink: its bottom centre stands at (384, 1020) when full and sinks 2
// units a frame while the drink button is held, down to 1700.
inline constexpr double kDrinkX = 384;
inline constexpr double kDrinkFull = 1020;
inline constexpr double kDrinkEmpty = 1700;
inline constexpr double kDrinkStep = 2;
// The fill-up: for a second only a thin line of the drink shows on the
// bottom of the glass, a hundredth of its height; then it rises to its full
// height in 0.7 s, its bottom staying where it is.
inline constexpr double kThinLine = 0.01;
inline constexpr double kFillPauseMs = 1000;
inline constexpr double kFillRiseMs = 700;
inline constexpr double kRefillMs = 1000;
// The glass drunk empty: once per emptying, a sound of its own and a burst
// of sparkles around the glass.
inline constexpr const char* kEmptySound = "empty_sound";
inline constexpr const char* kSparkle = "assets/images/decorate/sparkle.png";
inline constexpr int kSparkles = 10;
inline constexpr double kSparkleMs = 900;

// The straw stands in the glass, centred here (its height is the drawer's
// item size).
inline constexpr double kStrawX = 0.525 * eng::kLogicalWidth;
inline constexpr double kStrawY = 0.5 * eng::kLogicalHeight;

inline constexpr const char* kBackMask = "assets/images/background/bgMaskBack.png";

// The vertical scale of the drink at the first moment, when a thin line of it
// shows above the glass's foot.
double thinLineYScale(const flavors::Glass& glass);

// Every picture the scene draws for a flavor, the drawers' items included.
std::vector<std::string> pictures(const std::string& flavor);
// Those of its first picture: the glass, the drink and the controls (the
// drawers' icons are decoded when a drawer first opens).
std::vector<std::string> firstPictures(const std::string& flavor);

class Scene : public eng::Scene {
 public:
  explicit Scene(game::Game& game);
  void create(const eng::GroupPtr& view, const eng::SceneParams& params) override;
  void show(eng::ScenePhase phase, const eng::SceneParams& params) override;
  void hide(eng::ScenePhase phase) override;
  void destroy() override;

 private:
  eng::ImagePtr addButton(const eng::GroupPtr& set, const std::string& name, const std::string& file, double w,
                          double h, double scale, double x, double y);
  void buildControls();
  void showSet(int index, bool shown);
  bool switchSet(const std::string& control);
  void startFillUp(const flavors::Glass& glass);
  bool drinkTouch(const eng::TouchEvent& e);
  void drinkStep();
  void stopDrinking();
  void refill();
  void takePhoto();
  void emptied();
  void onSpawnItem(const eng::Event& e);
  bool decorationTouch(const eng::ObjectPtr& item, const eng::TouchEvent& e);
  void undo();
  // What glows or wiggles follows what the child can do now: the category
  // buttons until the first item is placed, the forward arrow once three
  // are, the drink button (its straw, and the straw in the glass, rocking)
  // while nothing happens in drinking mode, refill once the glass is empty.
  void updateHints();
  void glow(const std::string& control, bool on);

  game::Game& game_;
  eng::Handler placing_;  // the "spawnItem" listener, the same one every visit

  eng::GroupPtr view_;
  flavors::Flavor flavor_;
  eng::ImagePtr drinkFill_;
  double itemBaseY_ = 440;
  eng::GroupPtr strawLayer_;
  eng::ObjectPtr currentStraw_;
  std::vector<eng::ObjectPtr> placedItems_;  // oldest first: the undo history
  std::vector<std::pair<std::string, std::unique_ptr<dropdown::Dropdown>>> drawers_;
  std::array<eng::GroupPtr, 3> controlSets_;  // 1: decorate, 2: drink
  int currentSet_ = 1;
  bool isRefilling_ = false;
  eng::ObjectPtr drinkButton_;
  int placed_ = 0;  // items placed this visit, straws too
  bool visitedDrinking_ = false;
  bool empty_ = false;  // drunk empty, and not refilled since
  std::map<std::string, eng::ObjectPtr> glows_;
  // The drink step while the drink button is held; 0 otherwise.
  eng::FrameHandle drinkStep_ = 0;
  bool drinking() const { return drinkStep_ != 0; }
};

}  // namespace scene_decorate
