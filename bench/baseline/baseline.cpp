// The plain program the game is measured against: the same window, the same
// renderer choice and the same pictures at the same places as the game's
// menu or flavor picker, loaded with SDL_image up front and all copied to
// the screen with SDL_RenderCopyExF on every frame, 30 frames a second.
// No display tree, no tweens, no culling, no caching beyond the textures.
//
//   baseline [--screen menu|picker] [--drag] [--frames N] [--resources DIR]
//
// It prints "first frame after N ms" (from the start of the process to the
// first present) and, with WS_FRAME_STATS=1 as the game does, "fps N" and
// "drawn N" once a second.

#include <SDL.h>
#include <SDL_image.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The game's logical screen and frame rate.
constexpr double kW = 768, kH = 1136;
constexpr double kFrameMs = 1000.0 / 30;

// Milliseconds since the process was created, from the kernel's record of
// its start (in clock ticks, so the start is known to a tick).
double msSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = all.rfind(')');
  if (close == std::string::npos) return -1;
  // Field 22 is the start time; fields after the command name begin at 3.
  const char* p = all.c_str() + close + 2;
  for (int field = 3; field < 22 && *p; ++field) {
    p = std::strchr(p, ' ');
    if (!p) return -1;
    ++p;
  }
  const double startTicks = std::strtod(p, nullptr);
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
  return nowMs - startTicks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double nowMs() {
  static const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / freq;
}

// The game's window: portrait, of the logical screen's shape, at most 90 %
// of the usable height (and width) of the display.
void windowSize(int& w, int& h) {
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
    usable.w = static_cast<int>(kW);
    usable.h = static_cast<int>(kH);
  }
  double hh = 0.9 * usable.h;
  double ww = hh * kW / kH;
  if (ww > 0.9 * usable.w) {
    ww = 0.9 * usable.w;
    hh = ww * kH / kW;
  }
  w = std::max(1, static_cast<int>(std::lround(ww)));
  h = std::max(1, static_cast<int>(std::lround(hh)));
}

// OpenGL drawn by the processor (llvmpipe and the like).
bool softwareGL(SDL_Renderer* r) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  const auto* name = reinterpret_cast<const char*>(getString(0x1F01));  // GL_RENDERER
  if (!name) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (std::strstr(name, soft)) return true;
  return false;
}

// Whether the machine has a graphics device (a render or card node under
// /dev/dri): without one, OpenGL could only be emulated on the processor.
bool graphicsDevice() {
  DIR* d = opendir("/dev/dri");
  if (!d) return false;
  bool found = false;
  while (dirent* e = readdir(d))
    if (std::strncmp(e->d_name, "renderD", 7) == 0 || std::strncmp(e->d_name, "card", 4) == 0) found = true;
  closedir(d);
  return found;
}

bool truthy(const char* v) {
  if (!v) return false;
  for (const char* yes : {"1", "true", "yes", "y"})
    if (SDL_strcasecmp(v, yes) == 0) return true;
  return false;
}

// The renderer the game picks, the way it picks it: one named in
// SDL_RENDER_DRIVER; else SDL's software renderer at once where OpenGL
// could only be emulated (LIBGL_ALWAYS_SOFTWARE, or no graphics device);
// else the first one SDL offers, unless that is OpenGL on the processor.
// So neither program spends start-up on an OpenGL it will not use.
SDL_Renderer* makeRenderer(SDL_Window* win) {
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
  const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool hasName = named && *named;
  const bool software = !hasName && (truthy(std::getenv("LIBGL_ALWAYS_SOFTWARE")) || !graphicsDevice());
  SDL_Renderer* r = nullptr;
  if (!software) {
    if (hasName && SDL_strcasecmp(named, "software") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    r = SDL_CreateRenderer(win, -1, 0);
    if (r && !hasName && softwareGL(r)) {
      SDL_DestroyRenderer(r);
      r = nullptr;
    }
  }
  if (!r) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
  }
  return r;
}

// A picture centred at (x, y) in logical units, w by h before its scale.
struct Picture {
  std::string file;
  double x, y, w, h, scale;
  bool inStrip;  // moves with the flavor strip
  SDL_Texture* texture;
};

std::vector<Picture> menuPictures() {
  return {
      {"assets/images/menu/menu_bg.png", 0.5 * kW, 0.5 * kH, 768, 1136, 1, false, nullptr},
      {"assets/images/menu/title.png", 0.5 * kW, 0.2 * kH, 620, 300, 1, false, nullptr},
      {"assets/images/menu/play_button.png", 0.5 * kW, 0.52 * kH, 300, 300, 1, false, nullptr},
      {"assets/images/menu/more_games.png", 0.3 * kW, 0.78 * kH, 200, 200, 1, false, nullptr},
      {"assets/images/menu/sound_on.png", 0.7 * kW, 0.78 * kH, 180, 180, 1, false, nullptr},
  };
}

std::vector<Picture> pickerPictures() {
  // Left to right, as the game's strip shows them.
  static const char* const flavors[] = {"rainbow",      "vanilla",     "strawberry",  "mintchocolatechip",
                                        "chocorainbow", "banana",      "berry",       "bubblegum",
                                        "candybar",     "cherry",      "chocolate",   "chocolatestrawberry",
                                        "coffee",       "cookiedough", "cottoncandy", "lime",
                                        "rasberry",     "sherbert",    "smores"};
  std::vector<Picture> out;
  out.push_back({"assets/images/background/bg.png", 0.5 * kW, 0.5 * kH, kW, kH, 1, false, nullptr});
  double x = 0.18 * kW;
  for (const char* f : flavors) {
    out.push_back({std::string("assets/images/buttons/") + f + ".png", x, 0.3 * kH, 279, 569, 0.6, true, nullptr});
    x += 0.2 * kW;
  }
  out.push_back({"assets/images/buttons/button_home.png", 0.9 * kW, 0.1 * kH, 374, 407, 0.35, false, nullptr});
  return out;
}

// The menu's title bobs: down 30 in 1000 ms, up 30 in 1500 ms, rest 100 ms.
double titleOffset(double ms) {
  const double t = std::fmod(ms, 2600.0);
  if (t < 1000) return 30 * t / 1000;
  if (t < 2500) return 30 * (1 - (t - 1000) / 1500);
  return 0;
}

// The strip under a finger going back and forth: 0.6 of the screen's width
// one way in 30 frames, then back.
double dragOffset(long frame) {
  constexpr long kHalf = 30;
  const double step = 0.6 * kW / kHalf;
  const long t = frame % (2 * kHalf);
  return -step * static_cast<double>(t < kHalf ? t : 2 * kHalf - t);
}

std::string executableDir() {
  std::string dir;
  if (char* base = SDL_GetBasePath()) {
    dir = base;
    SDL_free(base);
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir.empty() ? std::string(".") : dir;
}

int usage(const char* why) {
  std::fprintf(stderr, "baseline: %s\nusage: baseline [--screen menu|picker] [--drag] [--frames N] [--resources DIR]\n",
               why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string screen = "menu", resources;
  bool drag = false;
  long maxFrames = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--screen" && i + 1 < argc) {
      screen = argv[++i];
    } else if (a == "--drag") {
      drag = true;
    } else if (a == "--frames" && i + 1 < argc) {
      char* end = nullptr;
      maxFrames = std::strtol(argv[++i], &end, 10);
      if (!end || *end || maxFrames <= 0) return usage("--frames takes a positive whole number");
    } else if (a == "--resources" && i + 1 < argc) {
      resources = argv[++i];
    } else {
      return usage(("unknown argument " + a).c_str());
    }
  }
  if (screen != "menu" && screen != "picker") return usage("--screen is menu or picker");
  if (drag && screen != "picker") return usage("--drag is for the picker");

  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::printf("cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  if (resources.empty()) resources = executableDir() + "/../../resources";

  int w = 0, h = 0;
  windowSize(w, h);
  SDL_Window* win = SDL_CreateWindow("Whirly Shake baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* ren = win ? makeRenderer(win) : nullptr;
  if (!ren) {
    std::printf("cannot open a window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }

  std::vector<Picture> pictures = screen == "menu" ? menuPictures() : pickerPictures();
  for (Picture& p : pictures) {
    const std::string path = resources + "/" + p.file;
    p.texture = IMG_LoadTexture(ren, path.c_str());
    if (!p.texture) std::printf("cannot load %s: %s\n", path.c_str(), IMG_GetError());
  }

  const bool stats = [] {
    const char* v = std::getenv("WS_FRAME_STATS");
    return v && std::strcmp(v, "1") == 0;
  }();
  const double start = nowMs();
  double next = start, statsStart = start;
  long frame = 0;
  int statsFrames = 0;
  bool running = true;
  while (running) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) running = false;
    if (!running) break;

    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(ren, &pw, &ph);
    const double sx = pw / kW, sy = ph / kH;
    const double strip = drag ? dragOffset(frame) : 0;
    SDL_SetRenderDrawColor(ren, 0, 0, 0, 255);
    SDL_RenderClear(ren);
    for (size_t i = 0; i < pictures.size(); ++i) {
      const Picture& p = pictures[i];
      if (!p.texture) continue;
      double x = p.x + (p.inStrip ? strip : 0), y = p.y;
      if (screen == "menu" && i == 1) y += titleOffset(frame * kFrameMs);
      const double dw = p.w * p.scale, dh = p.h * p.scale;
      const SDL_FRect dst{static_cast<float>((x - dw / 2) * sx), static_cast<float>((y - dh / 2) * sy),
                          static_cast<float>(dw * sx), static_cast<float>(dh * sy)};
      SDL_RenderCopyExF(ren, p.texture, nullptr, &dst, 0, nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderPresent(ren);
    if (frame == 0) std::printf("first frame after %.0f ms\n", msSinceProcessStart());
    ++frame;
    if (stats) {
      ++statsFrames;
      const double t = nowMs();
      if (t - statsStart >= 1000) {
        // Every frame run is drawn.
        std::printf("fps %d\ndrawn %d\n", statsFrames, statsFrames);
        statsFrames = 0;
        statsStart += 1000 * std::floor((t - statsStart) / 1000);
      }
    }
    std::fflush(stdout);
    if (maxFrames > 0 && frame >= maxFrames) break;

    next += kFrameMs;
    const double wait = next - nowMs();
    if (wait > 0)
      SDL_Delay(static_cast<Uint32>(std::ceil(wait)));
    else if (wait < -kFrameMs)
      next = nowMs();  // fell behind: no burst to catch up
  }

  for (Picture& p : pictures)
    if (p.texture) SDL_DestroyTexture(p.texture);
  SDL_DestroyRenderer(ren);
  SDL_DestroyWindow(win);
  IMG_Quit();
  SDL_Quit();
  return 0;
}
