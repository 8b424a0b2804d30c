// Layout text of any shape goes through the reader and the factory: one
// clear console line for each fault, never a crash, a hang or a runaway
// allocation. The game runs on the headless engine; each input builds into
// a fresh group, which is then dropped with everything it made.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "app/app.h"
#include "engine/headless/headless.h"
#include "utility/assetManager.h"

namespace {
struct Session {
  // The lines are not the point here: none is kept.
  Session() : driver(eng::headless::DriverOptions{WS_FUZZ_RESOURCE_DIR, "", 1, false}) {
    game = game::startup(driver.engine());
    driver.engine().scenes().leaveAll();
  }
  eng::headless::Driver driver;
  std::shared_ptr<game::Game> game;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Session* session = new Session();  // kept for the whole run
  auto group = eng::newGroup(session->driver.engine().sceneLayer());
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto objects = assetManager::buildLayout(session->game->kit(), "assetData/fuzz.json", text, group);
  // Touch what was built: a press, a drag and a release across the screen.
  auto& d = session->driver;
  d.press(384, 568);
  d.move(300, 500);
  d.release(300, 500);
  d.frames(1);
  objects.clear();
  group->removeSelf();
  auto top = d.engine().topLayer();  // clones of spawners, if any were left
  while (top->numChildren() > 0) top->child(top->numChildren() - 1)->removeSelf();
  return 0;
}
