#include "gameplay/parentalGate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "app/app.h"
#include "game_fixture.h"

namespace {

using parentalGate::kLockMs;

using testutil::centre;
using testutil::tapObject;

// Types a number of two digits on the keypad, tens first.
void type(eng::headless::Driver& d, int number) {
  tapObject(d, "gateKey" + std::to_string(number / 10));
  tapObject(d, "gateKey" + std::to_string(number % 10));
}

std::string textOf(eng::headless::Driver& d, const std::string& name) {
  auto o = d.find(name);
  if (!o || o->kind() != eng::Kind::Text) return "<no text " + name + ">";
  return std::static_pointer_cast<eng::Text>(o)->text;
}

// Reads a number of 0 to 99 written in words ("seven", "thirty-six");
// -1 for anything else.
int fromWords(const std::string& w) {
  static const std::map<std::string, int> units = {
      {"zero", 0},     {"one", 1},        {"two", 2},       {"three", 3},     {"four", 4},
      {"five", 5},     {"six", 6},        {"seven", 7},     {"eight", 8},     {"nine", 9},
      {"ten", 10},     {"eleven", 11},    {"twelve", 12},   {"thirteen", 13}, {"fourteen", 14},
      {"fifteen", 15}, {"sixteen", 16},   {"seventeen", 17}, {"eighteen", 18}, {"nineteen", 19}};
  static const std::map<std::string, int> tens = {{"twenty", 20}, {"thirty", 30},  {"forty", 40},
                                                  {"fifty", 50},   {"sixty", 60},   {"seventy", 70},
                                                  {"eighty", 80},  {"ninety", 90}};
  if (auto u = units.find(w); u != units.end()) return u->second;
  const auto dash = w.find('-');
  auto t = tens.find(w.substr(0, dash));
  if (t == tens.end()) return -1;
  if (dash == std::string::npos) return t->second;
  auto u = units.find(w.substr(dash + 1));
  return u != units.end() && u->second >= 1 && u->second <= 9 ? t->second + u->second : -1;
}

// Works a question out as a grown-up would: "What is A plus|minus|times B?".
struct Reading {
  std::string op;
  int value = -1;
};
Reading solve(const std::string& text) {
  std::istringstream in(text);
  std::string what, is, a, op, b;
  in >> what >> is >> a >> op >> b;
  if (what != "What" || is != "is" || b.empty() || b.back() != '?') return {};
  b.pop_back();
  const int x = fromWords(a), y = fromWords(b);
  if (x < 0 || y < 0) return {};
  if (op == "plus") return {op, x + y};
  if (op == "minus") return {op, x - y};
  if (op == "times") return {op, x * y};
  return {};
}

game::StartOptions withGate() {
  game::StartOptions o;
  o.parentalGate = true;
  return o;
}

// The menu on screen, and the check opened over it by hand.
class GateTest : public ::testing::Test {
 protected:
  testutil::Game g{WS_RESOURCE_DIR, withGate()};
  eng::headless::Driver& d = g.driver;
  int passes = 0;
  bool gateUpAtPass = false;

  eng::GroupPtr open() {
    auto view = std::dynamic_pointer_cast<eng::Group>(d.find("scene_menu"));
    EXPECT_TRUE(view);
    return parentalGate::show(d.engine(), view, {}, [this] {
      ++passes;
      gateUpAtPass = d.find("parentalGate") != nullptr;
    });
  }
  int answer() const {
    auto gate = d.find("parentalGate");
    const auto* q = gate ? gate->findFields<parentalGate::Question>() : nullptr;
    return q ? q->answer : -1;
  }
  int wrongAnswer() const { return answer() == 99 ? 98 : answer() + 1; }
  std::string entry() { return textOf(d, "gateDigit1") + textOf(d, "gateDigit2"); }
  std::string question() { return textOf(d, "gateQuestion"); }
  bool slotsWhite() const {
    for (const char* n : {"gateSlot1", "gateSlot2"}) {
      auto slot = d.find(n);
      if (!slot || !(slot->tint == eng::Color{1, 1, 1, 1})) return false;
    }
    return true;
  }
  double keypadAlpha() const {
    auto pad = d.find("gateKeypad");
    return pad ? pad->alpha : -1;
  }
};

// ---- Closing: the one way in, and the ways out ----

struct Outcome {
  const char* name;
  const char* action;  // "right", "wrong", "close", "backdrop"
  int passes;
  bool gateStays;
  const char* line;
};
void PrintTo(const Outcome& c, std::ostream* os) { *os << c.name; }

class GateOutcome : public GateTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(GateOutcome, OpensTheLinkOnlyForTheRightAnswerAndOnlyOnce) {
  const Outcome c = GetParam();
  open();
  const std::string a = c.action;
  if (a == "right") type(d, answer());
  if (a == "wrong") type(d, wrongAnswer());
  if (a == "close") tapObject(d, "gateClose");
  if (a == "backdrop") d.tap(30, 600);  // left of the panel
  EXPECT_TRUE(d.printed(c.line));
  EXPECT_EQ(passes, c.passes);
  EXPECT_FALSE(gateUpAtPass);  // the check closes before the link opens
  EXPECT_EQ(d.find("parentalGate") != nullptr, c.gateStays);
  d.advance(kLockMs + 500);
  EXPECT_EQ(passes, c.passes);
  if (!c.gateStays) {
    EXPECT_EQ(d.engine().tweens().countTag(parentalGate::kTag), 0u);
  }
  EXPECT_EQ(d.engine().scenes().currentName(), "scene_menu");
}

INSTANTIATE_TEST_SUITE_P(Gate, GateOutcome,
                         ::testing::Values(Outcome{"RightAnswer", "right", 1, false, "parental gate passed"},
                                           Outcome{"WrongAnswer", "wrong", 0, true, "parental gate wrong answer"},
                                           Outcome{"CloseButton", "close", 0, false, "parental gate closed"},
                                           Outcome{"Backdrop", "backdrop", 0, false, "parental gate closed"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Typing ----

TEST_F(GateTest, EntryShowsTheTypedDigitsAndClearEmptiesIt) {
  open();
  const int right = answer();
  const int firstWrong = (right / 10) % 9 + 1;  // a tens digit other than the answer's
  EXPECT_EQ(entry(), "");
  tapObject(d, "gateKey" + std::to_string(firstWrong));
  EXPECT_EQ(entry(), std::to_string(firstWrong));
  tapObject(d, "gateKeyClear");
  EXPECT_EQ(entry(), "");
  type(d, right);
  EXPECT_EQ(passes, 1);
  EXPECT_FALSE(d.printed("parental gate wrong answer"));
}

TEST_F(GateTest, WrongAnswerLocksTheKeypadThenAsksANewQuestion) {
  open();
  const std::string first = question();
  const int firstAnswer = answer();
  type(d, wrongAnswer());
  EXPECT_EQ(passes, 0);
  EXPECT_EQ(entry().size(), 2u);  // the wrong digits stay a moment, shaking
  d.advance(300);
  EXPECT_EQ(entry(), "");
  EXPECT_LT(keypadAlpha(), 0.5);  // visibly dimmed
  EXPECT_FALSE(slotsWhite());     // and the entry red

  // While locked no key counts, not even the right answer.
  type(d, firstAnswer);
  tapObject(d, "gateKeyClear");
  EXPECT_EQ(entry(), "");
  EXPECT_EQ(passes, 0);
  d.advance(kLockMs - 300 - 50);
  tapObject(d, "gateKey1");
  EXPECT_EQ(entry(), "");
  EXPECT_EQ(question(), first);

  d.advance(50 + 200);  // past the lock and the keypad's fade back
  EXPECT_NE(question(), first);
  EXPECT_EQ(solve(question()).value, answer());
  EXPECT_DOUBLE_EQ(keypadAlpha(), 1);
  EXPECT_TRUE(slotsWhite());
  EXPECT_EQ(d.countPrinted("parental gate new question"), 1u);
  type(d, answer());
  EXPECT_EQ(passes, 1);
}

// ---- The check takes every touch ----

TEST_F(GateTest, TouchesOnTheCheckReachNothingBeneath) {
  // A probe over the whole menu, beneath the check, that takes everything.
  auto view = std::dynamic_pointer_cast<eng::Group>(d.find("scene_menu"));
  auto probe = eng::newRect(view, 384, 568, 768, 1136);
  int probed = 0;
  probe->addTouchListener([&](const eng::TouchEvent&) { return ++probed, true; });
  probe->addTapListener([&](const eng::TapEvent&) { return ++probed, true; });
  open();
  const auto k2 = d.find("gateKey2")->contentBounds(), k5 = d.find("gateKey5")->contentBounds();
  const auto k9 = d.find("gateKey9")->contentBounds(), k6 = d.find("gateKey6")->contentBounds();
  // In the gaps between keys, on the panel.
  for (eng::Point p : {eng::Point{(k2.xMin + k2.xMax) / 2, (k2.yMax + k5.yMin) / 2},
                       eng::Point{(k9.xMin + k9.xMax) / 2, (k6.yMax + k9.yMin) / 2}}) {
    d.tap(p.x, p.y);
    d.drag(p.x, p.y, p.x + 200, p.y + 100);
  }
  d.drag(30, 300, 30, 900);  // down the backdrop beside the panel
  d.advance(100);
  EXPECT_EQ(probed, 0);
  EXPECT_TRUE(d.find("parentalGate"));
  probe->removeSelf();
}

// ---- Nothing left running ----

// How a locked check ends: the menu is left under it, or it is closed.
struct Ending {
  const char* name;
  bool leaveMenu;
};
void PrintTo(const Ending& c, std::ostream* os) { *os << c.name; }

// Opens the check from the menu, answers wrong when asked to, ends it
// half-way through the lock and says what is alive then.
eng::Engine::Census endMidLock(const Ending& how, bool answerWrong, std::vector<std::string>* console) {
  testutil::Game g{WS_RESOURCE_DIR, withGate()};
  auto& d = g.driver;
  d.advance(200);
  tapObject(d, "more_games");
  if (answerWrong) {
    const int a = d.find("parentalGate")->fields<parentalGate::Question>().answer;
    type(d, a == 99 ? 98 : a + 1);
  }
  d.advance(kLockMs / 2);
  d.engine().random().seed(11);  // the same from here on, whatever the check drew
  if (how.leaveMenu)
    g.game->changeScene("scene_flavors");
  else
    tapObject(d, "gateClose");
  const auto census = d.engine().census();
  EXPECT_FALSE(d.find("parentalGate"));
  d.clearConsole();
  d.advance(kLockMs);
  *console = d.console();
  return census;
}

class GateEnding : public ::testing::TestWithParam<Ending> {};

TEST_P(GateEnding, EndingTheCheckMidLockLeavesNoTweenOrTimer) {
  std::vector<std::string> lockedAfter, calmAfter;
  const auto locked = endMidLock(GetParam(), true, &lockedAfter);
  const auto calm = endMidLock(GetParam(), false, &calmAfter);
  EXPECT_EQ(locked.tweens, calm.tweens);
  EXPECT_EQ(locked.timers, calm.timers);
  EXPECT_EQ(locked.frameListeners, calm.frameListeners);
  EXPECT_EQ(locked.touchListeners, calm.touchListeners);
  EXPECT_EQ(locked.objects, calm.objects);
  EXPECT_EQ(lockedAfter, calmAfter);  // the lock's end never came
  for (auto& line : lockedAfter) EXPECT_EQ(line.find("parental gate"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Gate, GateEnding,
                         ::testing::Values(Ending{"LeavingTheMenu", true}, Ending{"CloseButton", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Guessing ----

// Every two-digit entry, each typed on a fresh check with the same
// question: exactly one of the hundred opens the link.
TEST_F(GateTest, GuessingPassesOnceInAHundredEntries) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    int passedWith = -1, tries = 0;
    passes = 0;
    for (int guess = 0; guess <= 99; ++guess) {
      d.engine().random().seed(seed);
      open();
      type(d, guess);
      ++tries;
      if (passes == 1 && passedWith < 0) passedWith = guess;
      if (d.find("parentalGate")) tapObject(d, "gateClose");
    }
    EXPECT_EQ(tries, 100);
    EXPECT_EQ(passes, 1) << "seed " << seed;
    d.engine().random().seed(seed);
    EXPECT_EQ(passedWith, parentalGate::makeQuestion(d.engine().random()).answer) << "seed " << seed;
  }
}

TEST(GateQuestion, EveryQuestionIsInWordsAndReadsBackToItsTwoDigitAnswer) {
  eng::Random rng;
  rng.seed(7);
  std::set<int> answers;
  std::set<std::string> ops;
  for (int i = 0; i < 2000; ++i) {
    const auto q = parentalGate::makeQuestion(rng);
    ASSERT_EQ(q.text.find_first_of("0123456789"), std::string::npos) << q.text;
    const Reading r = solve(q.text);
    ASSERT_EQ(r.value, q.answer) << q.text;
    ASSERT_GE(q.answer, 10) << q.text;
    ASSERT_LE(q.answer, 99) << q.text;
    answers.insert(q.answer);
    ops.insert(r.op);
  }
  EXPECT_EQ(ops, (std::set<std::string>{"minus", "plus", "times"}));
  // Answers spread over nearly all of 10 to 99, so knowing the kind of
  // question is no shortcut to the answer.
  EXPECT_GT(answers.size(), 80u);
}

// ---- Layout ----

TEST_F(GateTest, KeysAreBigAndEverythingFitsOnThePanel) {
  auto gate = open();
  const eng::Bounds panel = d.find("gatePanel")->contentBounds();
  EXPECT_GE(panel.xMin, 0);
  EXPECT_GE(panel.yMin, 0);
  EXPECT_LE(panel.xMax, 768);
  EXPECT_LE(panel.yMax, 1136);
  auto inside = [&](const eng::Bounds& b) {
    return b.xMin >= panel.xMin && b.xMax <= panel.xMax && b.yMin >= panel.yMin && b.yMax <= panel.yMax;
  };
  std::vector<std::string> keys = {"gateKeyClear", "gateClose"};
  for (int i = 0; i <= 9; ++i) keys.push_back("gateKey" + std::to_string(i));
  // The title shares the top row with the close button.
  std::vector<eng::Bounds> boxes = {d.find("gateTitle")->contentBounds()};
  for (auto& k : keys) {
    auto o = d.find(k);
    ASSERT_TRUE(o) << k;
    const eng::Bounds b = o->contentBounds();
    EXPECT_GE(b.width(), 110) << k;
    EXPECT_GE(b.height(), 110) << k;
    EXPECT_TRUE(inside(b)) << k;
    for (auto& other : boxes)
      EXPECT_FALSE(b.xMin < other.xMax && other.xMin < b.xMax && b.yMin < other.yMax && other.yMin < b.yMax) << k;
    boxes.push_back(b);
  }
  const eng::Bounds q = d.find("gateQuestion")->contentBounds(), e = d.find("gateEntry")->contentBounds();
  EXPECT_TRUE(inside(q));
  EXPECT_TRUE(inside(e));
  EXPECT_LT(q.yMax, e.yMin);
  EXPECT_LT(e.yMax, d.find("gateKeypad")->contentBounds().yMin);
  // Only the two fonts the backend can always stand in for.
  std::function<void(const eng::ObjectPtr&)> fonts = [&](const eng::ObjectPtr& o) {
    if (o->kind() == eng::Kind::Text) {
      const auto& f = static_cast<const eng::Text&>(*o).font;
      EXPECT_TRUE(f == "Arial" || f == "ArialBold") << f;
    }
    if (o->isGroup())
      for (auto& c : static_cast<const eng::Group&>(*o).children()) fonts(c);
  };
  fonts(gate);
}

}  // namespace
