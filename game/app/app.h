#pragma once
// Start-up: fixes the globals, starts the registry and the sound manager,
// installs the touch printer and opens the first scene.

#include <optional>

namespace eng {
class Engine;
}

namespace game {

// Build settings, overridable by tests.
struct StartOptions {
  std::optional<bool> testMode;
  std::optional<bool> demoGameButton;
  std::optional<bool> parentalGate;
};

void startup(eng::Engine& engine, const StartOptions& options = {});

}  // namespace game
