#pragma once
// What a platform backend provides to the engine core.

#include <optional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/geometry.h"
#include "engine/console.h"

namespace eng {

class DrawList;

class Backend {
 public:
  virtual ~Backend() = default;
  // The size of a text: one line when boxWidth is 0, else its lines wrapped
  // in a box of that width (as wide as the box, or as its widest line where
  // a word is wider). font is a font's name ("Arial", "CherryBomb"); the
  // backend was given its font files when it was built.
  virtual Size measureText(const std::string& text, const std::string& font, double size, double boxWidth) = 0;
  // Shows one frame: the list's entries drawn in order, bottom first, each
  // as it says, on black. What is drawn, where and how was decided when
  // the list was built; a backend adds nothing and leaves nothing out
  // (beyond what cannot show, a colour wholly transparent), and keeps the
  // pictures the list holds ready for later frames.
  virtual void draw(const DrawList& frame) = 0;
  virtual Audio& audio() = 0;
  // Opens a web link with the system; only http and https reach here.
  virtual bool openURL(const std::string& url) = 0;
  virtual void setStatusBarHidden(bool /*hidden*/) {}
  virtual void setBusyIndicator(bool /*on*/) {}
  // Whether the platform asked the program to end (a closed window, a
  // terminate signal); start-up stops loading once it is set.
  virtual bool quitRequested() const { return false; }
  // Pictures that the next screen will draw: a backend may decode them
  // ahead, in the spare time of the frames before. Each call replaces the
  // pictures asked for before.
  struct Ahead {
    std::string path;  // inside the resource folder, for the console
    std::string file;  // full path
  };
  virtual void preload(const std::vector<Ahead>& /*pictures*/) {}
  // One slice of that work (a picture decoded, and its copy at its size on
  // the screen made): false when none is left. The engine runs it as an
  // idle job (Engine::idle).
  virtual bool decodeAhead() { return false; }
  // The language the texts are in ("ja", "zh_CN"; "" for none): where two
  // fonts can draw a text, the one made for that language's writing is
  // taken (FontTable::chainFor).
  virtual void setTextLanguage(const std::string& /*language*/) {}

  // The window, where there is one: full screen or not, and whether the
  // keyboard's one key (F11) may change that. Locked, no key changes it.
  virtual bool hasWindow() const { return false; }
  virtual void setFullscreen(bool /*on*/) {}
  virtual bool fullscreen() const { return false; }
  virtual void lockFullscreen(bool /*locked*/) {}
  // A picture of what the list shows inside area (logical units), one
  // pixel to a unit, as the bytes of a PNG file; nothing where the backend
  // cannot make one. It shows nothing on the screen.
  virtual std::optional<std::string> snapshot(const DrawList& /*frame*/, const Bounds& /*area*/) { return std::nullopt; }

  // Where the backend reports its faults: the console of the engine it
  // serves, from the moment that engine is made (standard output before).
  void useConsole(Console console) { console_ = std::move(console); }
  const Console& console() const { return console_; }

 private:
  Console console_;
};

}  // namespace eng
