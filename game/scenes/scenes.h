#pragma once
// The game's scene modules, registered by name at start-up.

#include "engine/scene.h"

namespace game {
void registerScenes(eng::SceneManager& scenes);
}
