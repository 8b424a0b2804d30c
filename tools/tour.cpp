// The tour: the bot plays one flavor's milkshake with the real renderer on
// SDL's offscreen driver and writes a numbered picture of every distinct
// moment (the grown-ups check over the menu, each screen, each ingredient
// arriving and being used, each mixing state, the drawers, the decorated
// drink, the empty glass). The words are in the language the environment
// asks for (LANG=es_ES.UTF-8 whirlyshake_tour ...), as in the game.
//
//   whirlyshake_tour FLAVOR [FOLDER] [--screenshots | --listen]
//
// The pictures go to FOLDER ("tour" by default), numbered in order. With
// --screenshots only four moments are kept, under the names the
// application's metainfo gives them: menu.png, flavors.png, ingredients.png
// and decorating.png. With --listen the game's sound plays on the audio
// device and the tour goes at the game's own pace, a frame every 1/30 s, so
// that a whole milkshake can be heard (or, with SDL_AUDIODRIVER=disk and
// SDL_DISKAUDIOFILE, recorded as raw 16-bit stereo at 44100 Hz).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "bot.h"
#include "engine/engine.h"
#include "engine/fonts.h"
#include "engine/console.h"
#include "engine/sdl/app.h"
#include "engine/sdl/audio.h"
#include "engine/sdl/backend.h"
#include "utility/flavors.h"
#include "utility/language.h"

namespace {

std::string fileName(int n, const std::string& moment) {
  char num[16];
  std::snprintf(num, sizeof num, "%03d", n);
  std::string out = std::string(num) + "_";
  for (char c : moment) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return out + ".png";
}

// The moments kept as the application's screenshots.
const char* screenshotName(const std::string& moment) {
  if (moment == "menu") return "menu.png";
  if (moment == "picker") return "flavors.png";
  if (moment == "ingredient milk used") return "ingredients.png";
  if (moment == "decorate: the decorated drink") return "decorating.png";
  return nullptr;
}

// On the menu: the grown-ups check that the more-games button opens,
// pictured, then closed again.
template <class Snap>
bool showGrownUpsCheck(bot::Bot& player, const Snap& snap) {
  if (!player.waitForScene("scene_menu")) return false;
  player.wait(500);
  auto more = player.find("more_games");
  if (!more) return true;
  player.tap(bot::Bot::centre(more));
  if (!player.within([&] { return player.find("gateQuestion") != nullptr; }, 1000)) return true;
  player.wait(300);
  snap("menu: the grown-ups check");
  if (auto close = player.find("gateClose")) player.tap(bot::Bot::centre(close));
  player.wait(300);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool screenshots = false, listen = false;
  if (!args.empty() && args.back() == "--screenshots") {
    screenshots = true;
    args.pop_back();
  } else if (!args.empty() && args.back() == "--listen") {
    listen = true;
    args.pop_back();
  }
  if (args.empty() || args.size() > 2 || !flavors::find(args[0])) {
    std::fprintf(stderr, "usage: whirlyshake_tour FLAVOR [FOLDER] [--screenshots | --listen]\nFLAVOR is one of:");
    for (const auto& k : flavors::names()) std::fprintf(stderr, " %s", k.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  const std::string flavor = args[0];
  const std::filesystem::path folder = args.size() == 2 ? args[1] : "tour";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "cannot make the folder %s: %s\n", folder.c_str(), ec.message().c_str());
    return 1;
  }

  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  const int w = static_cast<int>(eng::kLogicalWidth), h = static_cast<int>(eng::kLogicalHeight);
  SDL_Window* win = SDL_CreateWindow("Whirly Shake tour", 0, 0, w, h, 0);
  SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!ren) {
    std::fprintf(stderr, "cannot draw offscreen: %s\n", SDL_GetError());
    return 1;
  }

  int written = 0;
  bool ok = false;
  std::string why;
  {
    eng::EngineConfig cfg;
    cfg.resourceDir = WS_RESOURCE_DIR;
    if (const char* dir = std::getenv("WS_RESOURCE_DIR")) cfg.resourceDir = dir;
    eng::Resources files;
    files.setResourceDir(cfg.resourceDir);
    std::unique_ptr<eng::Audio> audio;
    if (listen)
      audio = eng::sdl::openAudio();
    else
      audio = std::make_unique<eng::sdl::SilentAudio>();
    auto owner = std::make_unique<eng::sdl::SdlBackend>(ren, std::move(audio), eng::standardFonts(files));
    eng::sdl::SdlBackend& backend = *owner;
    eng::Engine engine(cfg, std::move(owner));
    game::StartOptions start;
    start.systemLanguages = language::wishesFrom([](const char* name) { return std::getenv(name); });
    auto game = game::startup(engine, start);

    auto snap = [&](const std::string& moment) {
      const char* keep = screenshotName(moment);
      if (screenshots && !keep) return;
      backend.draw(engine.drawList());
      SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
      if (!shot) return;
      if (SDL_RenderReadPixels(ren, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0) {
        const auto path = folder / (screenshots ? std::string(keep) : fileName(written + 1, moment));
        ++written;
        if (IMG_SavePNG(shot, path.c_str()) != 0)
          std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), IMG_GetError());
        else
          std::printf("%s\n", path.c_str());
      }
      SDL_FreeSurface(shot);
    };
    Uint64 next = SDL_GetPerformanceCounter();
    const auto frameTicks = static_cast<Uint64>(SDL_GetPerformanceFrequency() * engine.frameMs() / 1000.0);
    auto step = [&] {
      engine.step();
      if (!listen) return;
      // At the game's pace, so that the sound is heard as it is played; a
      // frame late (after writing a picture) is not made up for by hurrying
      // the next ones.
      next += frameTicks;
      const Uint64 now = SDL_GetPerformanceCounter();
      if (next > now)
        SDL_Delay(static_cast<Uint32>((next - now) * 1000 / SDL_GetPerformanceFrequency()));
      else
        next = now;
    };
    bot::Bot player(engine, {step, snap, {}});
    ok = showGrownUpsCheck(player, snap) && player.playMilkshake(flavor);
    why = player.failure();
    game.reset();
  }
  SDL_DestroyRenderer(ren);
  SDL_DestroyWindow(win);
  IMG_Quit();
  TTF_Quit();
  SDL_Quit();
  if (!ok) {
    std::fprintf(stderr, "the tour stopped: %s\n", why.c_str());
    return 1;
  }
  std::printf("%d pictures in %s\n", written, folder.c_str());
  return 0;
}
