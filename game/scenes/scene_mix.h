#pragma once
// The blending machine: the cup slides in, the child pushes it into the
// machine, presses power, mix and whipped topping in turn (the button whose
// turn it is blinks), and pulls the cup down out of the machine; then the
// decorating screen follows. The screen is built from the layout
// "gameplay/mix" and is the same for every flavor.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/events.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/touch_event.h"
#include "utility/kit.h"
#include "utility/catalogue.h"
#include "utility/flavors.h"
#include "utility/hintHand.h"

namespace game {
class Game;
}

namespace scene_mix {

// The scene's own tag, and those of its three endless loops.
inline constexpr const char* kTag = "mix";
inline constexpr const char* kFlashTag = "flash";    // the blinking highlights
inline constexpr const char* kShakeTag = "mixeroo";  // the shaking cup
inline constexpr const char* kPulseTag = hintHand::kPulseTag;  // the blinking hint hand

inline constexpr const char* kLayout = "gameplay/mix";
// The pictures of the screen's layout, for the screen before to have
// decoded ahead.
std::vector<std::string> pictures(const game::Kit& kit);
// "assets/images/prompt/" + name + ".png"
std::string promptPicture(const std::string& name);

// Places of the screen.
inline constexpr double kCupStartX = -eng::kLogicalWidth / 2;     // -384, beyond the left edge
inline constexpr double kCupArriveX = 0.1848 * eng::kLogicalWidth;  // 141.93
inline constexpr double kPlaceLineX = 318;  // pushed this far, the cup goes into the machine
inline constexpr double kMachineX = eng::kLogicalWidth / 2;         // 384
inline constexpr double kMachineY = 0.585 * eng::kLogicalHeight;    // 664.56
inline constexpr double kRemoveLineY = 870;  // pulled this far, the cup leaves
inline constexpr double kDropY = 1.5 * eng::kLogicalHeight;  // 1704, below the bottom edge
inline constexpr double kHandX = 320, kHandY = 960;
inline constexpr double kPictureX = eng::kLogicalWidth / 2, kPictureY = 0.26 * eng::kLogicalHeight;  // 295.36
inline constexpr double kPictureScale = 0.75;
inline constexpr double kTextX = eng::kLogicalWidth / 2, kTextY = 0.8 * eng::kLogicalHeight;  // 908.8
inline constexpr double kTextSize = 48;
// A sentence wider than this is drawn smaller, so that it stays whole on
// the screen.
inline constexpr double kTextMaxWidth = eng::kLogicalWidth - 40;
inline constexpr int kShakeRange = 10;  // units each way from the cup's place

// Times, ms.
inline constexpr double kSlideMs = 400;    // the arrival, the glide in, the drop out
inline constexpr double kHelloMs = 1000;   // "hello", then "placecup"
inline constexpr double kBlendMs = 4000;
inline constexpr double kToppingMs = 1000;
inline constexpr double kLeaveMs = 400;    // after the drop, before the switch
inline constexpr double kFlashMs = 400;    // each half of a highlight's blink
inline constexpr double kShakeMs = 100;    // each step of the shake

// The prompts, in English; the screen shows them in the game's language.
// TRANSLATORS: the mixing screen's prompts, read aloud to a small child.
inline constexpr const char* kPowerText = N_("Power on the machine!");
inline constexpr const char* kMixText = N_("Press the mix button!");
inline constexpr const char* kWhipText = N_("Press the whipped topping button!");

// At most one prompt is on screen: a picture or a sentence.
struct Prompt {
  enum class Kind { Picture, Text } kind;
  std::string what;  // the picture's name ("hello"), or the sentence
  static Prompt picture(std::string name) { return {Kind::Picture, std::move(name)}; }
  static Prompt text(std::string sentence) { return {Kind::Text, std::move(sentence)}; }
};

class Scene : public eng::Scene {
 public:
  // Seeds the shared random generator from the clock (in whole seconds) and
  // throws away three draws; the shake draws from it.
  explicit Scene(game::Game& game);
  void create(const eng::GroupPtr& view, const eng::SceneParams& params) override;
  void show(eng::ScenePhase phase, const eng::SceneParams& params) override;
  void hide(eng::ScenePhase phase) override;
  void destroy() override;

 private:
  // The cup's two touch handlers, one at a time.
  bool placeCupTouch(const eng::TouchEvent& e);
  bool removeCupTouch(const eng::TouchEvent& e);
  bool dragCup(const eng::TouchEvent& e, bool hint, bool (Scene::*reached)() const, void (Scene::*then)());
  bool cupAtMachine() const;
  bool cupOutOfMachine() const;
  void glideIntoMachine();
  void dropOutOfSight();
  void giveCupTouch(bool (Scene::*handler)(const eng::TouchEvent&));
  void takeCupTouch();
  void grabCup(const eng::TouchEvent& e);
  void letGoOfCup();
  void restCup();  // the cup's present place becomes its rest position
  void cupInMachine();
  void cupOut();
  void fillCup();

  // The button handlers: a click always; the rest only in the button's turn.
  void onPower(const eng::Event& e);
  void onMix(const eng::Event& e);
  void onWhip(const eng::Event& e);
  // The tapped button, pressed (its light on for good), or nullptr when the
  // tap is not its turn.
  eng::ObjectPtr pressed(const eng::Event& e, const eng::ObjectPtr& light);
  void endBlend();
  void endTopping();

  void shakeCup();
  void stopShake();
  void startFlash(const eng::ObjectPtr& overlay);
  void setLight(const eng::ObjectPtr& overlay, double alpha);
  void enable(const eng::ObjectPtr& button);
  void showPrompt(std::optional<Prompt> prompt = std::nullopt);
  // The hint hand at its one place, or none.
  void showHint(bool on);
  void stopMixer();
  void wait(double ms, std::function<void()> then);
  eng::ObjectPtr asset(const char* name) const;

  game::Game& game_;
  eng::GroupPtr view_;
  std::map<std::string, eng::ObjectPtr> assets_;
  eng::ObjectPtr cup_;
  // What the cup holds, behind its glass, and the topping on it; both
  // follow the cup.
  flavors::Flavor flavor_;
  eng::GroupPtr contents_, topping_;
  eng::ObjectPtr power_, mix_, whip_;
  eng::ObjectPtr powerFlash_, mixFlash_, whipFlash_;
  eng::ObjectPtr prompt_;
  hintHand::HintHand hand_;
  eng::ListenerId cupTouch_ = 0;
  bool mixerOn_ = false;  // the blender sound was started and not stopped
  // Made once, so that a record sent twice is the same record.
  eng::Handler onPower_, onMix_, onWhip_;
};

}  // namespace scene_mix
