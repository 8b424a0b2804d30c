#pragma once
// Turns SDL mouse, finger and window events into the engine's pointer
// input, in logical units whatever the window size; and says what a key
// does.

#include <SDL.h>

#include <map>
#include <vector>

#include "engine/touch.h"

namespace eng::sdl {

class InputMapper {
 public:
  // Mouse ids; fingers get ids from kFirstFingerId up, never the mouse's.
  static constexpr int kMouseId = 1;
  static constexpr int kFirstFingerId = 2;

  InputMapper(double logicalW, double logicalH) : logicalW_(logicalW), logicalH_(logicalH) {}
  // The window's size in the units of mouse events. The logical screen lies
  // in it as fitScreen says (engine/screen.h), as it is drawn.
  void setWindowSize(int w, int h) {
    windowW_ = w > 0 ? w : 1;
    windowH_ = h > 0 ? h : 1;
  }
  // The pointer input an event makes: none for most events; a Cancel for
  // each pointer still down when the window loses focus or the mouse.
  std::vector<PointerInput> translate(const SDL_Event& e);

 private:
  struct Down {
    double x, y;
  };
  void mouseAt(double wx, double wy, double& x, double& y) const;
  double logicalW_, logicalH_;
  int windowW_ = 1, windowH_ = 1;
  bool mouseDown_ = false;
  Down mouse_{0, 0};
  // SDL finger id -> our id, and where it was last seen.
  std::map<SDL_FingerID, std::pair<int, Down>> fingers_;
  int nextFingerId_ = kFirstFingerId;
};

// The keyboard. A child at the keyboard can neither leave the game nor open
// anything: no key or chord reaches the game or ends it. The one key that
// does something is F11 alone (no Ctrl, Alt or Super held), for grown-ups:
// it turns full screen on or off. Closing the window is the way out.
enum class KeyAction { None, ToggleFullscreen };
// Whether e comes from the keyboard: a key going down or up, typed or
// composed text, a change of keyboard layout.
bool isKeyboardEvent(const SDL_Event& e);
// What a keyboard event does; None for every other event.
KeyAction keyAction(const SDL_Event& e);

}  // namespace eng::sdl
