// The tour: the bot plays one flavor's milkshake with the real renderer on
// SDL's offscreen driver and writes a numbered picture of every distinct
// moment (the grown-ups check over the menu, each screen, each ingredient
// arriving and being used, each mixing state, the drawers, the decorated
// drink, the empty glass). The words are in the language the environment
// asks for (LANG=es_ES.UTF-8 whirlyshake_tour ...), as in the game.
//
//   whirlyshake_tour FLAVOR [FOLDER] [--screenshots | --listen | --music-off]
//
// The pictures go to FOLDER ("tour" by default), numbered in order. With
// --screenshots only four moments are kept, under the names the
// application's metainfo gives them: menu.png, flavors.png, ingredients.png
// and decorating.png. With --listen the game's sound plays on the audio
// device and the tour goes at the game's own pace, a frame every 1/30 s, so
// that a whole milkshake can be heard (or, with SDL_AUDIODRIVER=disk and
// SDL_DISKAUDIOFILE, recorded as raw 16-bit stereo at 44100 Hz). While it
// listens it writes FOLDER/sounds.txt, one line for each sound and tune asked
// for, at the sample frame of the output where it starts:
//   FRAME play NAME LONGEST_MS LOOPS   an effect (its longest variant's length)
//   FRAME stop NAME                    "stop_sound" for that effect
//   FRAME music NAME                   a screen's tune
//   FRAME toggle_music|toggle_sound on|off
// --music-off listens too, and switches the music off first with a tap on
// the menu's music switch.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <SDL_mixer.h>

#include <atomic>
#include <cctype>
#include <cstdint>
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
#include "engine/media_info.h"
#include "sound/soundManager.h"
#include "utility/events.h"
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

// Counts the sample frames the mixer has put out, so that what the game asks
// for can be placed in a recording of it.
void countFrames(void* frames, Uint8*, int len) {
  static_cast<std::atomic<std::uint64_t>*>(frames)->fetch_add(static_cast<std::uint64_t>(len) / 4);
}

// Writes each sound and tune asked for, at the output's frame, while it lives.
class SoundLog {
 public:
  SoundLog(eng::Engine& engine, const std::filesystem::path& file) : engine_(engine), out_(std::fopen(file.c_str(), "w")) {
    if (!out_) {
      std::fprintf(stderr, "cannot write %s\n", file.c_str());
      return;
    }
    Mix_SetPostMix(countFrames, &frames_);
    for (const auto& entry : soundManager::soundTable()) {
      double longest = 0;
      for (const auto& f : entry.files)
        if (auto path = engine.resources().pathFor("assets/sound/" + f))
          if (auto ms = eng::soundLengthMs(*path)) longest = std::max(longest, *ms);
      listen(entry.event, [this, name = entry.event, longest](const eng::Event& e) {
        const auto* request = e.data<game::events::PlaySound>();
        line("play " + name + " " + std::to_string(static_cast<int>(longest)) + " " +
             std::to_string(request ? request->loops : 0));
      });
    }
    for (const auto& entry : soundManager::musicTable())
      listen(entry.event, [this, name = entry.event](const eng::Event&) { line("music " + name); });
    listen("stop_sound", [this](const eng::Event& e) {
      if (const auto* stop = e.data<game::events::StopSound>()) line("stop " + stop->sound);
    });
    for (const char* toggle : {"toggle_music", "toggle_sound"})
      listen(toggle, [this, toggle](const eng::Event& e) {
        if (const auto* t = e.data<game::events::Toggle>()) line(std::string(toggle) + " " + t->toggle);
      });
  }
  ~SoundLog() {
    for (auto& [name, h] : handlers_) engine_.bus().removeEventListener(name, h);
    if (!out_) return;
    Mix_SetPostMix(nullptr, nullptr);
    std::fclose(out_);
  }
  SoundLog(const SoundLog&) = delete;
  SoundLog& operator=(const SoundLog&) = delete;

 private:
  void listen(const std::string& name, eng::Handler::Fn fn) {
    if (!out_) return;
    eng::Handler h(std::move(fn));
    engine_.bus().addEventListener(name, h);
    handlers_.emplace_back(name, h);
  }
  void line(const std::string& what) {
    std::fprintf(out_, "%llu %s\n", static_cast<unsigned long long>(frames_.load()), what.c_str());
    std::fflush(out_);
  }
  eng::Engine& engine_;
  std::FILE* out_;
  std::atomic<std::uint64_t> frames_{0};
  std::vector<std::pair<std::string, eng::Handler>> handlers_;
};

// On the menu: a tap on the music switch, which then shows the music off.
bool switchMusicOff(bot::Bot& player) {
  auto toggle = player.find("music_toggle");
  if (!toggle) return false;
  player.tap(bot::Bot::centre(toggle));
  player.wait(500);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool screenshots = false, listen = false, musicOff = false;
  if (!args.empty() && args.back() == "--screenshots") {
    screenshots = true;
    args.pop_back();
  } else if (!args.empty() && (args.back() == "--listen" || args.back() == "--music-off")) {
    listen = true;
    musicOff = args.back() == "--music-off";
    args.pop_back();
  }
  if (args.empty() || args.size() > 2 || !flavors::find(args[0])) {
    std::fprintf(stderr, "usage: whirlyshake_tour FLAVOR [FOLDER] [--screenshots | --listen | --music-off]\nFLAVOR is one of:");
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
    std::unique_ptr<SoundLog> sounds;
    if (listen) sounds = std::make_unique<SoundLog>(engine, folder / "sounds.txt");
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
    ok = showGrownUpsCheck(player, snap) && (!musicOff || switchMusicOff(player)) && player.playMilkshake(flavor);
    why = player.failure();
    game.reset();
    sounds.reset();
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
