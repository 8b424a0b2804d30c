#pragma once
// The composition root: the one place that builds the game. startup() makes
// the game object, makes and registers every scene module with it, and runs
// the start-up steps (the globals, the listener registry, the sound
// manager, the touch printer, the first scene). The game object it returns
// owns all of the game's state for the run.

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "scenes/game.h"

namespace game {

std::shared_ptr<Game> startup(eng::Engine& engine, const StartOptions& options = {});

// The pictures of the screen startup() shows first, in the resource folder
// dir, for them to be decoded while the window opens.
std::vector<std::string> firstPictures(const std::string& dir, const StartOptions& options = {});

}  // namespace game
