// The keyboard is for grown-ups: F11 alone turns full screen on and off,
// and no other key or chord reaches the game, ends it or touches anything.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/console.h"
#include "engine/sdl/app.h"
#include "engine/sdl/input.h"
#include "test_files.h"

namespace {

using eng::sdl::KeyAction;

// Checks the keys at two levels. The Keys tests hand single events to isKeyboardEvent and
// keyAction and compare the answers with a table. The KeyboardApp tests run the whole application
// on SDL's offscreen driver for a set number of frames and push keys into SDL's queue from a frame
// callback. They then look at the exit code, the touches counted, and the window flags and text
// input state taken at the last frame. run gathers all of these, so rc_ and textInput_ mean
// nothing before it has been called.
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
  e.key.keysym.mod = mod;
  return e;
}
SDL_Event down(SDL_Keycode sym, Uint16 mod = KMOD_NONE) { return key(SDL_KEYDOWN, sym, mod); }
SDL_Event text(const char* typed) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The event's text is a fixed array; SDL_strlcpy cuts longer text to fit and still ends it with
  // a null.
  SDL_strlcpy(e.text.text, typed, sizeof(e.text.text));
  return e;
}

struct KeyCase {
  const char* name;
  SDL_Event event;
  // Separate from action: a key that does nothing is still a keyboard event, so most rows pair
  // true with None. Only the mouse and quit rows have false.
  bool keyboard;
  KeyAction action;
};

class Keys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Keys, DoWhatTheGrownUpsKeyMapSays) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(eng::sdl::isKeyboardEvent(c.event), c.keyboard);
  EXPECT_EQ(eng::sdl::keyAction(c.event), c.action);
}

// Built on the first call and kept until the program ends, so the reference stays valid. The F11
// rows mark the limits of the one working key: Shift and Num Lock don't matter, but Ctrl, Alt or
// Super stops it. Repeats and the release do nothing either, so holding F11 down toggles once.
const std::vector<KeyCase>& keyCases() {
  static const std::vector<KeyCase> cases = {
      {"F11", down(SDLK_F11), true, KeyAction::ToggleFullscreen},
      {"F11WithShift", down(SDLK_F11, KMOD_LSHIFT), true, KeyAction::ToggleFullscreen},
      {"F11WithNumLock", down(SDLK_F11, KMOD_NUM), true, KeyAction::ToggleFullscreen},
      {"F11HeldDownRepeats", key(SDL_KEYDOWN, SDLK_F11, KMOD_NONE, 1), true, KeyAction::None},
      {"F11GoingUp", key(SDL_KEYUP, SDLK_F11), true, KeyAction::None},
      {"CtrlF11", down(SDLK_F11, KMOD_LCTRL), true, KeyAction::None},
      {"AltF11", down(SDLK_F11, KMOD_RALT), true, KeyAction::None},
      {"SuperF11", down(SDLK_F11, KMOD_LGUI), true, KeyAction::None},
      {"Escape", down(SDLK_ESCAPE), true, KeyAction::None},
      {"CtrlQ", down(SDLK_q, KMOD_LCTRL), true, KeyAction::None},
      {"CtrlW", down(SDLK_w, KMOD_RCTRL), true, KeyAction::None},
      {"AltF4", down(SDLK_F4, KMOD_LALT), true, KeyAction::None},
      {"CtrlC", down(SDLK_c, KMOD_LCTRL), true, KeyAction::None},
      {"Super", down(SDLK_LGUI), true, KeyAction::None},
      {"CtrlAltT", down(SDLK_t, KMOD_LCTRL | KMOD_LALT), true, KeyAction::None},
      {"Enter", down(SDLK_RETURN), true, KeyAction::None},
      {"Space", down(SDLK_SPACE), true, KeyAction::None},
      {"F1", down(SDLK_F1), true, KeyAction::None},
      {"F12", down(SDLK_F12), true, KeyAction::None},
      {"AppMenu", down(SDLK_APPLICATION), true, KeyAction::None},
      {"TypedText", text("a"), true, KeyAction::None},
      {"MouseButton", [] { SDL_Event e{}; e.type = SDL_MOUSEBUTTONDOWN; return e; }(), false, KeyAction::None},
      {"Quit", [] { SDL_Event e{}; e.type = SDL_QUIT; return e; }(), false, KeyAction::None},
  };
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, Keys, ::testing::ValuesIn(keyCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The application on SDL's offscreen driver, fed keys while it runs.
class KeyboardApp : public ::testing::Test {
 protected:
  void SetUp() override {
    // The driver has to be chosen before runApp starts SDL's video.
    sdltest::useOffscreenSdl();
    sdltest::copyFonts(dir_.path());
  }
  eng::sdl::AppOptions options(int frames) {
    eng::sdl::AppOptions o;
    o.engine.resourceDir = dir_.path().string();
    o.engine.consoleSink = [](const std::string&) {};
    // No key ends the game, so this limit is what brings runApp back.
    o.maxFrames = frames;
    return o;
  }
  // The app's one window.
  static SDL_Window* window() {
    // SDL numbers its windows from 1, with 0 meaning none. The lowest id in use is returned, or
    // null if none below 256 is.
    for (Uint32 id = 1; id < 256; ++id)
      if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
  }
  // Runs the app for frames frames; the keys go in at frame 5. Gives the
  // window's flags at the last frame (and textInput_), and counts touches that reached a
  // catcher over the whole screen.
  Uint32 run(eng::sdl::AppOptions o, const std::vector<SDL_Event>& keys, long& frames, int& touches) {
    // Stays 0 if the last frame is never reached or no window is found then.
    Uint32 flags = 0;
    frames = 0;
    touches = 0;
    const int last = o.maxFrames;
    // The callbacks hold references to run's locals and arguments, which works because runApp
    // comes back only when the frames are over.
    rc_ = eng::sdl::runApp(o, [&](eng::Engine& en) {
      auto catcher = eng::newRect(en.sceneLayer(), 384, 568, 768, 1136);
      // The comma operator counts the touch first and then returns true.
      catcher->addTouchListener([&](const eng::TouchEvent&) { return ++touches, true; });
      en.frames().add(
          [&, last](double) {
            // Counts every frame, then pushes all the keys in one burst at the fifth. With 20
            // frames the app has 15 more in which to act on them before the flags are read.
            // SDL_PushEvent copies the event, so the loop's own copy may go.
            if (++frames == 5)
              for (SDL_Event e : keys) SDL_PushEvent(&e);
            if (frames == last) {
              // Read inside the run, while the app still has its window.
              if (SDL_Window* w = window()) flags = SDL_GetWindowFlags(w);
              textInput_ = SDL_IsTextInputActive();
            }
          },
          eng::Owner::none());
    });
    return flags;
  }
  sdltest::TempDir dir_;
  int rc_ = -1;
  // Starts as true, just as rc_ starts at -1, so a run that never gets as far as setting them
  // fails the checks instead of passing by default.
  bool textInput_ = true;  // at the last frame
};

// Everything a child's hands might do at once, but F11.
std::vector<SDL_Event> mashing() {
  // Each chord goes in as a press and then a release with the same modifiers: 16 chords and one
  // typed text make 33 events. F11 is here only with Ctrl, since F11 alone would turn full screen
  // on.
  std::vector<SDL_Event> keys;
  const std::vector<std::pair<SDL_Keycode, Uint16>> chords = {
      {SDLK_ESCAPE, 0},         {SDLK_q, KMOD_LCTRL},     {SDLK_w, KMOD_LCTRL},       {SDLK_F4, KMOD_LALT},
      {SDLK_c, KMOD_LCTRL},     {SDLK_LGUI, KMOD_LGUI},   {SDLK_TAB, KMOD_LALT},      {SDLK_RETURN, KMOD_LALT},
      {SDLK_F11, KMOD_LCTRL},   {SDLK_SPACE, 0},          {SDLK_a, 0},                {SDLK_z, KMOD_LCTRL},
      {SDLK_DELETE, KMOD_LCTRL | KMOD_LALT}, {SDLK_F1, 0}, {SDLK_F12, 0},             {SDLK_APPLICATION, 0},
  };
  for (auto [sym, mod] : chords) {
    keys.push_back(down(sym, mod));
    keys.push_back(key(SDL_KEYUP, sym, mod));
  }
  keys.push_back(text("x"));
  return keys;
}

TEST_F(KeyboardApp, MashedKeysNeitherEndTheGameNorTouchAnything) {
  long frames = 0;
  int touches = 0;
  const Uint32 flags = run(options(20), mashing(), frames, touches);
  EXPECT_EQ(rc_, 0);
  EXPECT_EQ(frames, 20);  // ran to the end: nothing asked it to stop
  EXPECT_EQ(touches, 0);
  EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
  // Nothing is typed, so no input method's window opens.
  EXPECT_FALSE(textInput_);
}

TEST_F(KeyboardApp, F11TurnsFullScreenOnAndKeepsTheKeyboard) {
  long frames = 0;
  int touches = 0;
  // The release follows the press, so this also shows that letting go doesn't toggle a second
  // time.
  const Uint32 flags = run(options(20), {down(SDLK_F11), key(SDL_KEYUP, SDLK_F11)}, frames, touches);
  EXPECT_EQ(rc_, 0);
  EXPECT_EQ(frames, 20);
  // This SDL flag is made of more than one bit, so the masked value is compared with the whole
  // flag; a plain test for nonzero would accept just one of its bits.
  EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN_DESKTOP, static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
  // With the keyboard grabbed, chords the desktop would otherwise take, such as Alt+Tab, go to the
  // window.
  EXPECT_TRUE(flags & SDL_WINDOW_KEYBOARD_GRABBED);
}

TEST_F(KeyboardApp, FullScreenFromTheStartAndF11GivesTheWindowBack) {
  auto o = options(20);
  o.fullscreen = true;
  long frames = 0;
  int touches = 0;
  // Without keys first, to show that the option alone gives full screen. The second run starts the
  // app afresh from the same options, as run takes them by value, so its single F11 toggles from
  // full screen to a window.
  Uint32 flags = run(o, {}, frames, touches);
  EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN_DESKTOP, static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
  flags = run(o, {down(SDLK_F11)}, frames, touches);
  EXPECT_EQ(rc_, 0);
  EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
  // Leaving full screen must also let go of the keyboard, or the desktop's own chords would stay
  // caught by a plain window.
  EXPECT_FALSE(flags & SDL_WINDOW_KEYBOARD_GRABBED);
}

}  // namespace
