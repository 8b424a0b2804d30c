/*
 * Makes the game object, registers the scene modules with it and starts it, and names the pictures
 * that can be decoded ahead for the first screen.
 */
#include "app/app.h"

#include "scenes/scene_decorate.h"
#include "scenes/scene_flavors.h"
#include "scenes/scene_ingredients.h"
#include "scenes/scene_menu.h"
#include "scenes/scene_mix.h"
#include "build_settings.h"

namespace game {

std::shared_ptr<Game> startup(eng::Engine& engine, const StartOptions& options) {
  auto g = std::make_shared<Game>(engine);
  // Each scene is constructed from *g, so the game must exist before this list is built.
  g->start(options, {
                        {"scene_menu", std::make_shared<scene_menu::Scene>(*g)},
                        {"scene_flavors", std::make_shared<scene_flavors::Scene>(*g)},
                        {"scene_ingredients", std::make_shared<scene_ingredients::Scene>(*g)},
                        {"scene_mix", std::make_shared<scene_mix::Scene>(*g)},
                        {"scene_decorate", std::make_shared<scene_decorate::Scene>(*g)},
                    });
  return g;
}

std::vector<std::string> firstPictures(const std::string& dir, const StartOptions& options) {
  // The test build starts on the decorating screen, whose pictures follow
  // from the flavor; that one decodes its own.
  if (options.testMode.value_or(WS_TEST_MODE != 0)) return {};
  // A Resources object of its own, pointed at dir, lets the pictures be listed without an engine
  // or a game.
  eng::Resources files;
  files.setResourceDir(dir);
  return scene_menu::pictures(files);
}

}  // namespace game
