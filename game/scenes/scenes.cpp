#include "scenes/scenes.h"

#include "scenes/scene_flavors.h"
#include "scenes/scene_menu.h"

namespace game {

void registerScenes(eng::SceneManager& scenes) {
  // Module state lives as long as the run: each scene object is made once.
  static auto menu = std::make_shared<scene_menu::Scene>();
  static auto flavors = std::make_shared<scene_flavors::Scene>();
  scenes.registerScene("scene_menu", menu);
  scenes.registerScene("scene_flavors", flavors);
}

}  // namespace game
