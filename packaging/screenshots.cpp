// Pictures of the game for its page in a software centre, drawn by the
// desktop backend as the window shows them, at the logical screen's size:
// the menu, the flavor picker, and the ingredients of a strawberry shake.
//
//   whirlyshake_screenshots RESOURCE_DIR OUT_DIR
//
// Writes OUT_DIR/menu.png, flavors.png and ingredients.png. Runs on SDL's
// offscreen video driver, so no display is needed.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/app.h"
#include "engine/engine.h"
#include "engine/fonts.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "engine/sdl/audio.h"
#include "engine/sdl/backend.h"

namespace {

struct Shot {
  const char* file;
  const char* scene;   // nullptr: the screen start-up opens
  const char* flavor;  // set before the switch, as the picker does
  int frames;          // frames after the switch: what slides in has landed
};

constexpr Shot kShots[] = {
    {"menu.png", nullptr, nullptr, 150},
    {"flavors.png", "scene_flavors", nullptr, 150},
    {"ingredients.png", "scene_ingredients", "strawberry", 150},
};

bool save(SDL_Renderer* ren, int w, int h, const std::string& file) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  bool ok = SDL_RenderReadPixels(ren, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
            IMG_SavePNG(s, file.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: whirlyshake_screenshots RESOURCE_DIR OUT_DIR\n");
    return 2;
  }
  const std::string resources = argv[1], out = argv[2];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  // The game's progress lines are not this tool's output.
  auto previous = eng::setConsoleSink([](const std::string&) {});
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "whirlyshake_screenshots: no offscreen video: %s\n", SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  const int w = static_cast<int>(eng::kLogicalWidth), h = static_cast<int>(eng::kLogicalHeight);
  SDL_Window* win = SDL_CreateWindow("Whirly Shake", 0, 0, w, h, 0);
  SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  int failures = 0;
  if (!ren) {
    std::fprintf(stderr, "whirlyshake_screenshots: no renderer: %s\n", SDL_GetError());
    failures = 1;
  } else {
    eng::Resources files;
    files.setResourceDir(resources);
    auto owner = std::make_unique<eng::sdl::SdlBackend>(ren, std::make_unique<eng::sdl::SilentAudio>(),
                                                        eng::standardFonts(files));
    eng::sdl::SdlBackend& backend = *owner;
    eng::EngineConfig cfg;
    cfg.resourceDir = resources;
    eng::Engine engine(cfg, std::move(owner));
    backend.setClock([&engine] { return engine.now(); });
    auto game = game::startup(engine);
    eng::sdl::Viewport view;
    SDL_GetRendererOutputSize(ren, &view.pixelW, &view.pixelH);
    for (const Shot& shot : kShots) {
      if (shot.flavor) game->globals().SELECTED_FLAVOR = shot.flavor;
      if (shot.scene) game->changeScene(shot.scene);
      for (int i = 0; i < shot.frames; ++i) engine.step();
      SDL_SetRenderDrawColor(ren, 0, 0, 0, 255);
      SDL_RenderClear(ren);
      backend.draw(*engine.stage(), view);
      const std::string file = (std::filesystem::path(out) / shot.file).string();
      if (!save(ren, view.pixelW, view.pixelH, file)) {
        std::fprintf(stderr, "whirlyshake_screenshots: cannot write %s: %s\n", file.c_str(), SDL_GetError());
        ++failures;
      }
    }
    game.reset();
  }
  eng::setConsoleSink(std::move(previous));
  if (ren) SDL_DestroyRenderer(ren);
  if (win) SDL_DestroyWindow(win);
  IMG_Quit();
  TTF_Quit();
  SDL_Quit();
  return failures ? 1 : 0;
}
