#pragma once
// The main menu: the bobbing title, play, more games, the sound switch and,
// when switched on, the pulsing demo-game button.

#include <map>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "engine/scene.h"
#include "utility/kit.h"

namespace game {
class Game;
}

namespace scene_menu {

inline constexpr const char* kTag = "menu";
inline constexpr const char* kLayout = "menu/menu";
inline constexpr const char* kShelfButtonPicture = "assets/images/menu/shelf_button.png";
// The pictures of the menu (its layout's, the shelf's button and the
// grown-ups' corner's), for the screen before to have decoded ahead; the
// same from the resource folder alone, for start-up to decode while the
// window opens.
std::vector<std::string> pictures(const game::Kit& kit);
std::vector<std::string> pictures(const eng::Resources& files);

class Scene : public eng::Scene {
 public:
  explicit Scene(game::Game& game) : game_(game) {}
  void create(const eng::GroupPtr& view, const eng::SceneParams& params) override;
  void show(eng::ScenePhase phase, const eng::SceneParams& params) override;
  void hide(eng::ScenePhase phase) override;
  void destroy() override;

 private:
  void showSoundState();
  void addKeepingButtons(const eng::GroupPtr& view);
  void bob(const eng::WeakObject& title);
  void pulse(const eng::WeakObject& button);
  void openLink(const std::string& link);
  game::Game& game_;
  eng::GroupPtr view_;
  std::map<std::string, eng::ObjectPtr> assets_;
};

}  // namespace scene_menu
