/*
 * Asks Xlib directly for a window's size. The constructor looks up XGetWindowAttributes at run
 * time, and of() calls it with the display and window SDL reports; builds without X11 answer
 * nothing.
 */
#include "window_system.h"

#include <SDL_syswm.h>

#include <cstring>

namespace eng::sdl {

#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
namespace {
using GetAttributes = int (*)(Display*, Window, XWindowAttributes*);
}

WindowSystemSize::WindowSystemSize() {
  const char* driver = SDL_GetCurrentVideoDriver();
  // The driver's name is null until SDL's video is up, so an object made earlier never gets the
  // function.
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  xlib_ = SDL_LoadObject("libX11.so.6");
  if (xlib_) getAttributes_ = SDL_LoadFunction(xlib_, "XGetWindowAttributes");
}

std::optional<std::pair<int, int>> WindowSystemSize::of(SDL_Window* win) const {
  if (!getAttributes_) return std::nullopt;
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo needs the version filled in beforehand.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(win, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  XWindowAttributes a;
  if (!reinterpret_cast<GetAttributes>(getAttributes_)(info.info.x11.display, info.info.x11.window, &a) ||
      a.width <= 0 || a.height <= 0)
    return std::nullopt;
  return std::pair<int, int>{a.width, a.height};
}
#else
WindowSystemSize::WindowSystemSize() {}

std::optional<std::pair<int, int>> WindowSystemSize::of(SDL_Window*) const { return std::nullopt; }
#endif

WindowSystemSize::~WindowSystemSize() {
  if (xlib_) SDL_UnloadObject(xlib_);
}

}  // namespace eng::sdl
