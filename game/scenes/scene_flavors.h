#pragma once
// The flavor picker: a strip of nineteen cards that slides in, scrolls
// sideways under the finger, and chooses the flavor that is tapped.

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
inline constexpr double kSlideInMs = 300;

inline constexpr const char* kBackground = "assets/images/background/bg.png";
inline constexpr const char* kHomeButton = "assets/images/buttons/button_home.png";
// Every picture the picker draws, for decoding ahead.
std::vector<std::string> pictures();

// The card of place i (1 to the number of flavors) stands here in the strip.
double cardX(int place);
inline constexpr double kCardY = 0.3 * eng::kLogicalHeight;
// The furthest the strip moves left: there the last card stands 603.04 units
// from the left edge (-2300 for nineteen cards).
double minOffset();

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
