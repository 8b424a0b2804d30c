#pragma once
// The window's size as the window system has it. SDL takes a full-screen
// request as carried out: with no window manager to do it (a bare X
// server), the X window keeps its size while SDL's size for it, and with
// it the software renderer's output, become the screen's.

#include <SDL.h>

#include <optional>
#include <utility>

namespace eng::sdl {

class WindowSystemSize {
 public:
  WindowSystemSize();
  ~WindowSystemSize();
  WindowSystemSize(const WindowSystemSize&) = delete;
  WindowSystemSize& operator=(const WindowSystemSize&) = delete;

  // In pixels; nothing where the window system cannot be asked.
  std::optional<std::pair<int, int>> of(SDL_Window* win) const;

 private:
  void* xlib_ = nullptr;            // the Xlib SDL has loaded for itself
  [[maybe_unused]] void* getAttributes_ = nullptr;  // its XGetWindowAttributes (not in the browser)
};

}  // namespace eng::sdl
