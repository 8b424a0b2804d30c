#pragma once
// The game's scene modules, registered by name at start-up.

#include <memory>
#include <vector>

#include "engine/scene.h"

namespace game {
class Game;
// Makes each scene module once and registers it; the game keeps them.
std::vector<std::shared_ptr<eng::Scene>> registerScenes(Game& game, eng::SceneManager& scenes);
}  // namespace game
