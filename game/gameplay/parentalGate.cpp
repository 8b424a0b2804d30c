#include "gameplay/parentalGate.h"

#include <algorithm>

#include "app/app.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"

namespace parentalGate {

namespace {
const char* const kWords[] = {"zero", "one", "two",   "three", "four", "five", "six",
                              "seven", "eight", "nine", "ten"};
const eng::Color kPlum{0x3B / 255.f, 0x2A / 255.f, 0x3A / 255.f, 1};
const eng::Color kCream{1, 0.97f, 0.92f, 1};
const eng::Color kButton{0.62f, 0.85f, 1, 1};
const char* const kBold = "ArialBold";

eng::TextPtr label(eng::Engine& en, const eng::GroupPtr& g, const std::string& s, double x, double y, double size,
                   double box = 0, const std::string& font = "Arial") {
  eng::TextOptions o;
  o.font = font;
  o.text = s;
  o.x = x;
  o.y = y;
  o.fontSize = size;
  o.width = box;
  auto t = en.newText(g, o);
  t->tint = kPlum;
  return t;
}

eng::ShapePtr button(const eng::GroupPtr& g, double x, double y, double w, double h, eng::Color fill) {
  auto b = eng::newRoundedRect(g, x, y, w, h, std::min(w, h) * 0.3);
  b->tint = fill;
  b->strokeColor = kPlum;
  b->strokeWidth = 5;
  return b;
}
}  // namespace

Question makeQuestion() {
  Question q;
  const int a = eng::rng().nextInt(3, 9);
  const int b = eng::rng().nextInt(3, 9);
  q.answer = a + b;
  q.text = std::string("What is ") + kWords[a] + " plus " + kWords[b] + "?";
  // Two near misses, one above and one below or both above, never equal.
  int lo = q.answer - eng::rng().nextInt(1, 3);
  int hi = q.answer + eng::rng().nextInt(1, 3);
  q.choices = {q.answer, lo, hi};
  for (int i = 2; i > 0; --i) std::swap(q.choices[static_cast<size_t>(i)], q.choices[static_cast<size_t>(eng::rng().nextInt(0, i))]);
  return q;
}

eng::GroupPtr show(game::Game& game, const eng::GroupPtr& parent, std::function<void()> onPass) {
  eng::Engine& en = game.engine();
  using game::H;
  using game::W;
  const Question q = makeQuestion();
  auto gate = eng::newGroup(parent);
  gate->name = "parentalGate";
  gate->props.set("answer", q.answer);
  eng::WeakObject weakGate = gate;
  auto close = [weakGate](bool passed) {
    auto g = weakGate.lock();
    if (!g || g->removed()) return;
    eng::print(passed ? "parental gate passed" : "parental gate closed");
    g->removeSelf();
  };

  // The dimmed screen takes every touch, so nothing beneath moves; a tap on
  // it closes the check.
  auto dim = eng::newRect(gate, W / 2, H / 2, W, H);
  dim->name = "gateBackdrop";
  dim->tint = {0.1f, 0.05f, 0.1f, 0.6f};
  dim->addTouchListener([](const eng::TouchEvent&) { return true; });
  dim->addTapListener([close](const eng::TapEvent&) {
    close(false);
    return true;
  });

  const double cx = W / 2, cy = H / 2;
  auto panel = button(gate, cx, cy - 20, 640, 480, kCream);
  panel->name = "gatePanel";
  panel->cornerRadius = 48;
  panel->addTouchListener([](const eng::TouchEvent&) { return true; });
  panel->addTapListener([](const eng::TapEvent&) { return true; });
  label(en, gate, "For grown-ups", cx, cy - 200, 44, 0, kBold);
  label(en, gate, q.text, cx, cy - 105, 38, 560);

  for (size_t i = 0; i < q.choices.size(); ++i) {
    const int value = q.choices[i];
    const double bx = cx + (static_cast<double>(i) - 1) * 190;
    auto b = button(gate, bx, cy + 70, 160, 150, kButton);
    b->name = "gateAnswer" + std::to_string(i + 1);
    b->props.set("value", value);
    label(en, gate, std::to_string(value), bx, cy + 70, 64, 0, kBold);
    const bool right = value == q.answer;
    b->addTapListener([close, right, onPass](const eng::TapEvent&) {
      close(right);
      if (right && onPass) onPass();
      return true;
    });
  }

  auto x = button(gate, cx + 290, cy - 250, 110, 110, {1, 0.6f, 0.62f, 1});
  x->name = "gateClose";
  x->cornerRadius = 55;
  label(en, gate, "X", cx + 290, cy - 250, 56, 0, kBold);
  x->addTapListener([close](const eng::TapEvent&) {
    close(false);
    return true;
  });
  eng::print("parental gate shown");
  return gate;
}

}  // namespace parentalGate
