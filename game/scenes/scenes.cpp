/*
 * Makes the five scene objects, registers each with the scene manager under the name of its
 * module, and hands shared ownership of them back to the caller.
 */
#include "scenes/scenes.h"

#include "scenes/scene_decorate.h"
#include "scenes/scene_flavors.h"
#include "scenes/scene_ingredients.h"
#include "scenes/scene_menu.h"
#include "scenes/scene_mix.h"

namespace game {

std::vector<std::shared_ptr<eng::Scene>> registerScenes(Game& game, eng::SceneManager& scenes) {
  // Module state lives as long as the game: each scene object is made once.
  std::vector<std::shared_ptr<eng::Scene>> made;
  auto add = [&](const char* name, std::shared_ptr<eng::Scene> scene) {
    // Registering comes before the move below, which leaves the local pointer empty; swapped, the
    // manager would be given a null scene.
    scenes.registerScene(name, scene);
    made.push_back(std::move(scene));
  };
  add("scene_menu", std::make_shared<scene_menu::Scene>(game));
  add("scene_flavors", std::make_shared<scene_flavors::Scene>(game));
  add("scene_ingredients", std::make_shared<scene_ingredients::Scene>(game));
  add("scene_mix", std::make_shared<scene_mix::Scene>(game));
  add("scene_decorate", std::make_shared<scene_decorate::Scene>(game));
  return made;
}

}  // namespace game
