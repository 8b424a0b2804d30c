#include "scenes/scenes.h"

#include "scenes/scene_flavors.h"
#include "scenes/scene_menu.h"

namespace game {

std::vector<std::shared_ptr<eng::Scene>> registerScenes(Game& game, eng::SceneManager& scenes) {
  // Module state lives as long as the game: each scene object is made once.
  auto menu = std::make_shared<scene_menu::Scene>(game);
  auto flavors = std::make_shared<scene_flavors::Scene>(game);
  scenes.registerScene("scene_menu", menu);
  scenes.registerScene("scene_flavors", flavors);
  return {menu, flavors};
}

}  // namespace game
