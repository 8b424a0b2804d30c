// SDL mouse, finger and window events become the engine's pointer input in
// logical units, with the mouse and each finger under ids of their own.
#include "engine/sdl/input.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/headless/headless.h"

namespace {

using eng::PointerInput;
using eng::sdl::InputMapper;
using T = PointerInput::Type;

// Feeds hand-built SDL events through an InputMapper with a logical screen of 768 by 1136 and
// checks the kind, place and id of the pointer inputs that come out. The builders zero the whole
// event and fill in only the fields shown. Each row of kInputCases gives a window size, the events
// and the inputs wanted, and one mapper takes a row's events in order, because a drag or touch
// spans several of them. The last test passes the mapper's output on to a headless engine and
// checks what a listener sees.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event mouseDown(int x, int y) { return mouseButton(SDL_MOUSEBUTTONDOWN, x, y); }
SDL_Event mouseUp(int x, int y) { return mouseButton(SDL_MOUSEBUTTONUP, x, y); }
// The motion event's button state stays zero, even in the drag cases. The mapper therefore has to
// know from the earlier press that a drag is on.
SDL_Event mouseMove(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
// SDL gives finger places as fractions of the window, not pixels: x 0.25 in a window 384 wide is
// pixel 96, or 192 in logical units. The default touch device is just one that differs from
// SDL_MOUSE_TOUCHID.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// An expected input; who is 'M' for the mouse, or a letter naming a finger.
struct Want {
  T type;
  double x, y;
  // A letter stands for whatever id the mapper hands out, not for a fixed number: the same letter
  // means the same id, another letter another id. A finger that lifts and lands again gets a new
  // letter, as with 'A' and then 'C' for SDL finger 0.
  char who;
};

struct InputCase {
  const char* name;
  int windowW, windowH;
  std::vector<SDL_Event> events;
  // Every input the events give, in order; empty when they must give none.
  std::vector<Want> want;
};

// The scale is the smaller of windowW / 768 and windowH / 1136, and the space left over is split
// evenly. At 1536 by 1136 the scale is 1 with margins of 384 at the sides, so pixel x 768 becomes
// 384 and x 1536 becomes 1152. At 384 by 968 the scale is 0.5 and the screen is 568 pixels tall,
// with margins of 200 above and below, so y 200 becomes 0 and y 768 becomes 1136.
const InputCase kInputCases[] = {
    {"MouseDragInLogicalUnits",
     384, 568,
     {mouseDown(192, 284), mouseMove(100, 50), mouseUp(100, 50)},
     {{T::Down, 384, 568, 'M'}, {T::Move, 200, 100, 'M'}, {T::Up, 200, 100, 'M'}}},
    // The screen keeps its shape: in a wider window it stands in the middle,
    // as tall as the window, and a point in a margin lies beyond its edge.
    {"AWiderWindowShowsTheScreenInItsMiddle", 1536, 1136, {mouseDown(768, 568), mouseUp(1536, 0)},
     {{T::Down, 384, 568, 'M'}, {T::Up, 1152, 0, 'M'}}},
    {"ATallerWindowShowsItBetweenMarginsAboveAndBelow", 384, 968, {mouseDown(0, 200), mouseUp(384, 768)},
     {{T::Down, 0, 0, 'M'}, {T::Up, 768, 1136, 'M'}}},
    {"HoverAndOtherButtonsAreNoTouch",
     384, 568,
     {mouseMove(10, 10), mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT),
      mouseButton(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_RIGHT), mouseUp(5, 5)},
     {}},
    {"MouseCopiesOfTouchesAreIgnored",
     384, 568,
     {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
      mouseMove(20, 20, SDL_TOUCH_MOUSEID), mouseButton(SDL_MOUSEBUTTONUP, 20, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
     {}},
    {"TouchCopiesOfTheMouseAreIgnored",
     384, 568,
     {finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), finger(SDL_FINGERUP, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)},
     {}},
    {"FingerInLogicalUnits",
     384, 568,
     {finger(SDL_FINGERDOWN, 0, 0.25f, 0.5f), finger(SDL_FINGERMOTION, 0, 0.5f, 0.75f),
      finger(SDL_FINGERUP, 0, 0.5f, 0.75f)},
     {{T::Down, 192, 568, 'A'}, {T::Move, 384, 852, 'A'}, {T::Up, 384, 852, 'A'}}},
    {"AFingerLandsWhereItIsInAWideWindow",
     1536, 1136,
     {finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f), finger(SDL_FINGERUP, 0, 0.375f, 0.25f)},
     {{T::Down, 384, 568, 'A'}, {T::Up, 192, 284, 'A'}}},
    {"FingersAndMouseHaveDistinctIds",
     384, 568,
     {finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f), finger(SDL_FINGERDOWN, 1, 0.25f, 0.25f), mouseDown(0, 0),
      finger(SDL_FINGERUP, 1, 0.25f, 0.25f), finger(SDL_FINGERUP, 0, 0.5f, 0.5f), finger(SDL_FINGERDOWN, 0, 0, 0)},
     {{T::Down, 384, 568, 'A'},
      {T::Down, 192, 284, 'B'},
      {T::Down, 0, 0, 'M'},
      {T::Up, 192, 284, 'B'},
      {T::Up, 384, 568, 'A'},
      {T::Down, 0, 0, 'C'}}},
    {"UnknownFingersAreIgnored", 384, 568,
     {finger(SDL_FINGERMOTION, 4, 0.5f, 0.5f), finger(SDL_FINGERUP, 4, 0.5f, 0.5f)}, {}},
    {"LosingFocusCancelsADrag",
     384, 568,
     {mouseDown(10, 10), mouseMove(50, 50), window(SDL_WINDOWEVENT_FOCUS_LOST), mouseUp(60, 60)},
     {{T::Down, 20, 20, 'M'}, {T::Move, 100, 100, 'M'}, {T::Cancel, 100, 100, 'M'}}},
    {"LeavingWithTheMouseCancelsADrag",
     384, 568,
     {mouseDown(10, 10), window(SDL_WINDOWEVENT_LEAVE), mouseMove(50, 50)},
     {{T::Down, 20, 20, 'M'}, {T::Cancel, 20, 20, 'M'}}},
    {"LosingFocusCancelsATouch",
     384, 568,
     {finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), finger(SDL_FINGERMOTION, 3, 0.25f, 0.5f),
      window(SDL_WINDOWEVENT_FOCUS_LOST), finger(SDL_FINGERUP, 3, 0.25f, 0.5f)},
     {{T::Down, 384, 568, 'A'}, {T::Move, 192, 568, 'A'}, {T::Cancel, 192, 568, 'A'}}},
    {"LosingFocusWhileIdleSendsNothing", 384, 568,
     {window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_LEAVE), window(SDL_WINDOWEVENT_MINIMIZED)}, {}},
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class InputTest : public ::testing::TestWithParam<InputCase> {};

TEST_P(InputTest, MapsEventsToPointerInput) {
  const InputCase& c = GetParam();
  // A new mapper for each case, so no press or finger id carries over from the case before. The
  // window size must be set before the first event, as the places are worked out from it.
  InputMapper m(768, 1136);
  m.setWindowSize(c.windowW, c.windowH);
  std::vector<PointerInput> got;
  for (const SDL_Event& e : c.events)
    for (const PointerInput& in : m.translate(e)) got.push_back(in);
  // Must end the test on a mismatch: the loop below indexes c.want with positions from got.
  ASSERT_EQ(got.size(), c.want.size());
  std::map<char, int> ids;
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE("input " + std::to_string(i));
    EXPECT_EQ(got[i].type, c.want[i].type);
    EXPECT_NEAR(got[i].x, c.want[i].x, 1e-3);
    EXPECT_NEAR(got[i].y, c.want[i].y, 1e-3);
    const char who = c.want[i].who;
    if (who == 'M') {
      EXPECT_EQ(got[i].id, InputMapper::kMouseId);
    } else {
      EXPECT_NE(got[i].id, InputMapper::kMouseId);
    }
    // emplace leaves an entry that is already there alone, so the map keeps the id first seen for
    // each letter. In LosingFocusCancelsATouch, 'A' enters with the Down, and the Move and the
    // Cancel must then carry the same id.
    auto [it, fresh] = ids.emplace(who, got[i].id);
    if (!fresh) {
      EXPECT_EQ(it->second, got[i].id) << who;
    } else {
      // A letter seen for the first time must differ from all earlier ones, including touches that
      // have ended: 'C' is checked against 'A', 'B' and 'M'.
      for (auto& [other, id] : ids) {
        if (other != who) {
          EXPECT_NE(id, got[i].id) << who << " and " << other;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sdl, InputTest, ::testing::ValuesIn(kInputCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Through the engine: a second finger put down during a drag touches
// nothing, and the drag goes on.
TEST(InputEngineTest, ASecondFingerDuringADragIsIgnored) {
  eng::headless::Driver d;
  auto pad = eng::newRect(d.engine().sceneLayer(), 384, 568, 768, 1136);
  std::vector<std::string> seen;
  pad->addTouchListener([&](const eng::TouchEvent& e) {
    // The cast drops the fraction, which leaves whole numbers to compare: 0.25 of 768 is 192 and
    // 0.5 is 384.
    seen.push_back(std::string(eng::phaseName(e.phase)) + " " + std::to_string(static_cast<int>(e.x)));
    return true;
  });
  InputMapper m(768, 1136);
  // The window is as large as the logical screen, so the scale is 1 and there are no margins.
  m.setWindowSize(768, 1136);
  for (const SDL_Event& e :
       {finger(SDL_FINGERDOWN, 10, 0.25f, 0.5f), finger(SDL_FINGERDOWN, 11, 0.75f, 0.5f),
        finger(SDL_FINGERMOTION, 11, 0.7f, 0.5f), finger(SDL_FINGERMOTION, 10, 0.5f, 0.5f),
        finger(SDL_FINGERUP, 11, 0.7f, 0.5f), mouseDown(700, 500), mouseUp(700, 500), finger(SDL_FINGERUP, 10, 0.5f, 0.5f)})
    for (const PointerInput& in : m.translate(e)) d.engine().queueInput(in);
  // All the inputs are queued before this one frame, so it has to work through the whole queue in
  // order.
  d.frames(1);
  // Only finger 10 shows. Finger 11 would have given 576 on landing and the mouse 700; both go
  // down and lift while finger 10 is still held.
  EXPECT_EQ(seen, (std::vector<std::string>{"began 192", "moved 384", "ended 384"}));
}

}  // namespace
