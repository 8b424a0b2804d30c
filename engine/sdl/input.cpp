/*
 * Turns SDL's mouse, finger and window events into pointer inputs in logical screen coordinates,
 * and picks out keyboard events and the fullscreen key. The mapper remembers whether the left
 * button is down and which fingers are, so a move or an up is passed on only after its own down.
 * When the window loses focus or is hidden, every open pointer ends with a Cancel at its last
 * known place.
 */
#include "engine/sdl/input.h"

#include "engine/screen.h"

namespace eng::sdl {

// The fit is worked out from the window's size on each call, so a changed size counts from the
// next event on.
void InputMapper::mouseAt(double wx, double wy, double& x, double& y) const {
  const Point p = fitScreen(windowW_, windowH_, {logicalW_, logicalH_}).toLogical(wx, wy);
  x = p.x;
  y = p.y;
}

std::vector<PointerInput> InputMapper::translate(const SDL_Event& e) {
  using T = PointerInput::Type;
  std::vector<PointerInput> out;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches already arrive as finger events; SDL's mouse copies of
      // them would make a second pointer.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      double x, y;
      mouseAt(e.button.x, e.button.y, x, y);
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // A second down, or an up whose down was not passed on, is dropped. This also swallows the
      // real release that follows a Cancel.
      if (down == mouseDown_) break;
      mouseDown_ = down;
      mouse_ = {x, y};
      out.push_back({down ? T::Down : T::Up, x, y, kMouseId});
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      double x, y;
      mouseAt(e.motion.x, e.motion.y, x, y);
      mouse_ = {x, y};
      out.push_back({T::Move, x, y, kMouseId});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // And the touch copies SDL may make of mouse events.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      // A finger's place is a fraction of the window, which shows the
      // screen where the mouse finds it.
      double x, y;
      mouseAt(e.tfinger.x * windowW_, e.tfinger.y * windowH_, x, y);
      auto it = fingers_.find(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        // A repeated down keeps the finger's first id and place.
        if (it != fingers_.end()) break;
        const int id = nextFingerId_++;
        if (nextFingerId_ < kFirstFingerId) nextFingerId_ = kFirstFingerId;  // wrapped round
        fingers_[e.tfinger.fingerId] = {id, {x, y}};
        out.push_back({T::Down, x, y, id});
      } else if (it != fingers_.end()) {
        const int id = it->second.first;
        if (e.type == SDL_FINGERMOTION) {
          it->second.second = {x, y};
          out.push_back({T::Move, x, y, id});
        } else {
          fingers_.erase(it);
          out.push_back({T::Up, x, y, id});
        }
      }
      break;
    }
    case SDL_WINDOWEVENT: {
      const auto w = e.window.event;
      const bool lost = w == SDL_WINDOWEVENT_FOCUS_LOST || w == SDL_WINDOWEVENT_HIDDEN ||
                        w == SDL_WINDOWEVENT_MINIMIZED;
      // Leaving the window cancels the mouse alone; fingers go on until the window itself is lost.
      if (w == SDL_WINDOWEVENT_LEAVE || lost) {
        if (mouseDown_) {
          mouseDown_ = false;
          out.push_back({T::Cancel, mouse_.x, mouse_.y, kMouseId});
        }
      }
      if (lost) {
        for (auto& [sdlId, f] : fingers_) out.push_back({T::Cancel, f.second.x, f.second.y, f.first});
        // Later motions and ups of these fingers find no entry and are ignored, so nothing follows
        // their Cancel.
        fingers_.clear();
      }
      break;
    }
    default:
      break;
  }
  return out;
}

bool isKeyboardEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
    case SDL_TEXTEDITING_EXT:
    case SDL_KEYMAPCHANGED: return true;
    default: return false;
  }
}

KeyAction keyAction(const SDL_Event& e) {
  // Without the repeat check, holding the key down would switch fullscreen back and forth.
  if (e.type != SDL_KEYDOWN || e.key.repeat) return KeyAction::None;
  // A chord with F11 in it is a child's, not a grown-up's.
  if (e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return KeyAction::None;
  return e.key.keysym.sym == SDLK_F11 ? KeyAction::ToggleFullscreen : KeyAction::None;
}

}  // namespace eng::sdl
