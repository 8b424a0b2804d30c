#include "gameplay/parentalGate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "gameplay/numberWords.h"
#include "utility/panel.h"
#include "utility/globals.h"
#include "engine/engine.h"
#include "engine/console.h"
#include "engine/random.h"

namespace parentalGate {

namespace {
// The corner's colours (utility/panel), and the check's own clear key.
using panel::kCream;
using panel::kWhite;
using panel::kKey;
const eng::Color kClearKey{1, 0.88f, 0.45f, 1};
const eng::Color& kCloseKey = panel::kClose;
const eng::Color& kWrong = panel::kWarn;

// The layout, on the 768 x 1136 screen.
constexpr double kPanelW = 600, kPanelH = 1016;
constexpr double kKeySize = 130, kKeyStep = 144;  // 14 between keys
constexpr double kKeypadTop = 475;                // top edge of the first row
constexpr double kSlotW = 110, kSlotH = 130, kEntryY = 380;
constexpr double kDimmed = 0.35;
// The title's room: centred 36 left of the middle, clear of the close button.
constexpr double kTitleMaxWidth = 380;
// The question: wrapped in a box, two lines at most.
constexpr double kQuestionSize = 38, kQuestionMaxHeight = 96, kQuestionMinSize = 24;
// The entry's shake after a wrong answer: offsets from its place, 50 ms each.
constexpr std::array<double, 5> kShake{22, -22, 14, -14, 0};
constexpr double kShakeStepMs = 50;
constexpr double kFadeMs = 150;

// The sums, with the numbers in words; a translation may put them in any
// order ("%2$s ... %1$s").
// TRANSLATORS: the grown-ups check asks a sum; %1$s and %2$s are numbers in
// words (their own messages, context "number"). A parent reads it.
const char* const kPlus = N_("What is %1$s plus %2$s?");
// TRANSLATORS: as above, a product.
const char* const kTimes = N_("What is %1$s times %2$s?");
// TRANSLATORS: as above, a difference.
const char* const kMinus = N_("What is %1$s minus %2$s?");

Question question(const catalogue::Catalogue& words, const char* pattern, int a, int b, int answer) {
  return {catalogue::format(words.tr(pattern), {numberWords::inWords(words, a), numberWords::inWords(words, b)}),
          answer};
}

// What the check's handlers share, a record of the check's group. It holds
// the check's parts weakly; the handlers find the group from the object
// they are called on, so once the check is discarded nothing of it runs or
// is touched again.
struct State {
  catalogue::Catalogue words;  // the language it asks in
  std::function<void()> onPass;
  std::string entry;  // the digits typed so far, at most two
  bool locked = false;
  std::weak_ptr<eng::Group> keypad, entryGroup;
  std::weak_ptr<eng::Text> questionText;
  std::array<std::weak_ptr<eng::Text>, 2> digits;
  std::array<std::weak_ptr<eng::Shape>, 2> slots;
};

// The check that part belongs to (part itself, or the group above it that
// carries the check's record), while it is on screen.
eng::ObjectPtr gateOf(const eng::ObjectPtr& part) {
  eng::ObjectPtr at = part;
  while (at && !at->findFields<State>()) at = at->parentGroup();
  return at && !at->removed() ? at : nullptr;
}

State& state(const eng::ObjectPtr& gate) { return gate->fields<State>(); }

void showEntry(State& s) {
  for (size_t i = 0; i < s.digits.size(); ++i)
    if (auto t = s.digits[i].lock()) {
      t->text = i < s.entry.size() ? std::string(1, s.entry[i]) : std::string();
      t->remeasure();
    }
}

void paintSlots(State& s, eng::Color fill) {
  for (auto& w : s.slots)
    if (auto slot = w.lock()) slot->tint = fill;
}

void setQuestion(eng::Engine& en, const eng::ObjectPtr& gate, Question q) {
  Question& shown = gate->fields<Question>();
  shown = std::move(q);
  // On the console only (which no child reads), for tests of the real window.
  en.print("parental gate asks:", shown.text);
  if (auto t = state(gate).questionText.lock()) showQuestion(*t, shown.text);
}

void close(eng::Engine& en, const eng::ObjectPtr& gate, bool passed) {
  if (!gate || gate->removed()) return;
  en.print(passed ? "parental gate passed" : "parental gate closed");
  gate->removeSelf();
}

// One step of the entry's shake; the steps are owned by the entry itself.
void shake(eng::Engine& en, const eng::WeakObject& weak, size_t step, double home) {
  auto e = weak.lock();
  if (!e || step >= kShake.size()) return;
  en.tweens().to(e, {.x = home + kShake[step]}, kShakeStepMs, kTag,
                 [&en, weak, step, home] { shake(en, weak, step + 1, home); });
}

// Ends the lock: a new question, white slots, the keypad bright again.
void unlock(eng::Engine& en, const eng::ObjectPtr& gate) {
  State& s = state(gate);
  Question q = makeQuestion(en.random(), s.words);
  const std::string asked = gate->fields<Question>().text;
  for (int i = 0; i < 10 && q.text == asked; ++i) q = makeQuestion(en.random(), s.words);
  setQuestion(en, gate, std::move(q));
  s.locked = false;
  paintSlots(s, kWhite);
  if (auto k = s.keypad.lock()) en.tweens().to(k, {.alpha = 1}, kFadeMs, kTag);
  en.print("parental gate new question");
}

// A wrong answer: the entry turns red and shakes, the keypad dims and
// takes no key for kLockMs; then a new question is asked. The waits are
// owned by the check.
void wrongAnswer(eng::Engine& en, const eng::ObjectPtr& gate) {
  State& s = state(gate);
  en.print("parental gate wrong answer");
  s.locked = true;
  eng::Tweens& tw = en.tweens();
  paintSlots(s, kWrong);
  shake(en, s.entryGroup, 0, 0);
  if (auto k = s.keypad.lock()) tw.to(k, {.alpha = kDimmed}, kFadeMs, kTag);
  const eng::WeakObject weakGate = gate;
  tw.wait(gate, kShakeStepMs * kShake.size(), kTag, [weakGate] {
    auto gt = weakGate.lock();
    if (!gt) return;
    state(gt).entry.clear();
    showEntry(state(gt));
  });
  tw.wait(gate, kLockMs, kTag, [&en, weakGate] {
    if (auto gt = weakGate.lock()) unlock(en, gt);
  });
}

void pressDigit(eng::Engine& en, const eng::ObjectPtr& gate, char digit) {
  State& s = state(gate);
  if (s.locked || s.entry.size() >= 2) return;
  s.entry += digit;
  showEntry(s);
  if (s.entry.size() < 2) return;
  if (std::stoi(s.entry) == gate->fields<Question>().answer) {
    auto pass = s.onPass;  // the check's record goes with it
    close(en, gate, true);
    if (pass) pass();
  } else {
    wrongAnswer(en, gate);
  }
}

void clearEntry(const eng::ObjectPtr& gate) {
  if (!gate) return;
  State& s = state(gate);
  if (s.locked) return;
  s.entry.clear();
  showEntry(s);
}

// A key: a group at the key's centre holding its rounded face and label,
// so that a tap anywhere on it counts and it can bounce as one.
eng::GroupPtr key(eng::Engine& en, const eng::GroupPtr& parent, const std::string& name, double x, double y,
                  const std::string& text, double fontSize, eng::Color fill) {
  auto k = eng::newGroup(parent);
  k->name = name;
  k->x = x;
  k->y = y;
  panel::box(k, 0, 0, kKeySize, kKeySize, fill);
  panel::fitWidth(panel::label(en, k, text, 0, 0, fontSize, 0, panel::kBold), kKeySize - 24);
  return k;
}

// A typed key dips and springs back, owned by the key.
void bounce(eng::Tweens& tw, const eng::ObjectPtr& k) {
  k->xScale = k->yScale = 0.9;
  tw.to(k, {.xScale = 1, .yScale = 1}, 120, kTag);
}
}  // namespace

void showQuestion(eng::Text& t, const std::string& text) {
  t.text = text;
  t.fontSize = kQuestionSize;
  t.remeasure();
  // At most two lines between the title and the entry, clear of the close
  // button: a longer sentence is drawn smaller.
  while (t.height > kQuestionMaxHeight && t.fontSize > kQuestionMinSize) {
    t.fontSize -= 2;
    t.remeasure();
  }
}

Question makeQuestion(eng::Random& r, const catalogue::Catalogue& words) {
  // Four kinds, each with an answer of two digits: a sum of two small
  // numbers, a product, a larger number plus or minus a small one.
  switch (r.nextInt(0, 3)) {
    case 0: {
      const int a = r.nextInt(2, 9), b = r.nextInt(std::max(2, 10 - a), 9);
      return question(words, kPlus, a, b, a + b);
    }
    case 1: {
      const int a = r.nextInt(2, 9), b = r.nextInt(std::max(2, (10 + a - 1) / a), 9);
      return question(words, kTimes, a, b, a * b);
    }
    case 2: {
      const int a = r.nextInt(11, 90), b = r.nextInt(2, std::min(9, 99 - a));
      return question(words, kPlus, a, b, a + b);
    }
    default: {
      const int a = r.nextInt(20, 99), b = r.nextInt(2, 9);
      return question(words, kMinus, a, b, a - b);
    }
  }
}

eng::GroupPtr show(eng::Engine& en, const eng::GroupPtr& parent, const catalogue::Catalogue& words,
                   std::function<void()> onPass) {
  using game::H;
  using game::W;
  eng::Engine* engine = &en;

  auto gate = eng::newGroup(parent);
  gate->name = "parentalGate";
  State& s = state(gate);
  s.onPass = std::move(onPass);
  s.words = words;

  // The dimmed screen takes every touch, so nothing beneath moves; a tap on
  // it closes the check.
  auto dim = eng::newRect(gate, W / 2, H / 2, W, H);
  dim->name = "gateBackdrop";
  dim->tint = {0.1f, 0.05f, 0.1f, 0.6f};
  dim->addTouchListener([](const eng::TouchEvent&) { return true; });
  dim->addTapListener([engine](const eng::TapEvent& e) {
    close(*engine, gateOf(e.target), false);
    return true;
  });

  const double cx = W / 2, top = (H - kPanelH) / 2;
  auto face = panel::box(gate, cx, H / 2, kPanelW, kPanelH, kCream);
  face->name = "gatePanel";
  face->cornerRadius = 48;
  face->addTouchListener([](const eng::TouchEvent&) { return true; });
  face->addTapListener([](const eng::TapEvent&) { return true; });
  // The title stands a little left of the middle, clear of the close button.
  auto title = panel::label(en, gate, words.tr("For grown-ups"), cx - 36, top + 80, 44, 0, panel::kBold);
  title->name = "gateTitle";
  panel::fitWidth(title, kTitleMaxWidth);
  auto q = panel::label(en, gate, "", cx, top + 185, kQuestionSize, 500, "Arial");
  q->name = "gateQuestion";
  s.questionText = q;
  setQuestion(en, gate, makeQuestion(en.random(), s.words));

  // The entry: two slots that fill as digits are typed.
  auto entry = eng::newGroup(gate);
  entry->name = "gateEntry";
  s.entryGroup = entry;
  for (size_t i = 0; i < 2; ++i) {
    const double sx = cx + (i == 0 ? -1 : 1) * (kSlotW / 2 + 10);
    auto slot = panel::box(entry, sx, kEntryY, kSlotW, kSlotH, kWhite);
    slot->name = "gateSlot" + std::to_string(i + 1);
    s.slots[i] = slot;
    auto d = panel::label(en, entry, "", sx, kEntryY, 84, 0, panel::kBold);
    d->name = "gateDigit" + std::to_string(i + 1);
    s.digits[i] = d;
  }

  // The keypad: 1 2 3 / 4 5 6 / 7 8 9 / clear 0.
  auto pad = eng::newGroup(gate);
  pad->name = "gateKeypad";
  s.keypad = pad;
  auto at = [&](int col, int row) {
    return eng::Point{cx + (col - 1) * kKeyStep, kKeypadTop + kKeySize / 2 + row * kKeyStep};
  };
  for (int d = 0; d <= 9; ++d) {
    const eng::Point p = d == 0 ? at(1, 3) : at((d - 1) % 3, (d - 1) / 3);
    auto k = key(en, pad, "gateKey" + std::to_string(d), p.x, p.y, std::to_string(d), 72, kKey);
    const char digit = static_cast<char>('0' + d);
    k->addTapListener([engine, digit](const eng::TapEvent& e) {
      auto check = gateOf(e.target);
      if (!check) return true;
      if (!state(check).locked) bounce(engine->tweens(), e.target);
      pressDigit(*engine, check, digit);
      return true;
    });
  }
  const eng::Point pc = at(0, 3);
  auto clearKey = key(en, pad, "gateKeyClear", pc.x, pc.y, words.tr("Clear"), 34, kClearKey);
  clearKey->addTapListener([](const eng::TapEvent& e) {
    clearEntry(gateOf(e.target));
    return true;
  });

  const double xx = cx + kPanelW / 2 - 75, xy = top + 75;
  auto x = panel::box(gate, xx, xy, 110, 110, kCloseKey);
  x->name = "gateClose";
  x->cornerRadius = 55;
  panel::label(en, gate, "X", xx, xy, 56, 0, panel::kBold);
  x->addTapListener([engine](const eng::TapEvent& e) {
    close(*engine, gateOf(e.target), false);
    return true;
  });
  en.print("parental gate shown");
  return gate;
}

}  // namespace parentalGate
