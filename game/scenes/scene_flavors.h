#pragma once
// The flavor picker: a strip of nineteen cards that slides in, scrolls
// sideways under the finger, and chooses the flavor that is tapped.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/screen.h"

namespace game {
class Game;
}

namespace scene_flavors {

inline constexpr const char* kTag = "slect";
inline constexpr double kMinOffset = -2300;
inline constexpr double kSlideInMs = 300;

// In display order, left to right.
inline const std::array<const char*, 19> kFlavors = {
    "rainbow", "vanilla",  "strawberry", "mintchocolatechip", "chocorainbow", "banana", "berry",
    "bubblegum", "candybar", "cherry", "chocolate", "chocolatestrawberry", "coffee", "cookiedough",
    "cottoncandy", "lime", "rasberry", "sherbert", "smores"};

inline constexpr const char* kBackground = "assets/images/background/bg.png";
inline constexpr const char* kHomeButton = "assets/images/buttons/button_home.png";
std::string cardPicture(const std::string& flavor);
// Every picture the picker draws, for decoding ahead.
std::vector<std::string> pictures();

// The card of place i (1 to 19) stands here in the strip.
double cardX(int place);
inline constexpr double kCardY = 0.3 * eng::kLogicalHeight;

class Scene : public eng::Scene {
 public:
  explicit Scene(game::Game& game) : game_(game) {}
  void create(const eng::GroupPtr& view, const eng::SceneParams& params) override;
  void show(eng::ScenePhase phase, const eng::SceneParams& params) override;
  void hide(eng::ScenePhase phase) override;
  void destroy() override;

 private:
  void enableChoice();
  game::Game& game_;
  eng::GroupPtr view_;
  eng::ObjectPtr catcher_;
  eng::GroupPtr strip_;
  std::vector<eng::GroupPtr> cards_;
  std::optional<double> rememberedX_;
};

}  // namespace scene_flavors
