#pragma once
// A grown-ups-only check in front of every link out of the game: a question
// that needs reading and sums, three big answers and a close button. Only
// the right answer lets the link open; anything else closes the check.

#include <array>
#include <functional>
#include <string>

#include "engine/display.h"

namespace parentalGate {

struct Question {
  std::string text;  // the sum written in words
  int answer = 0;
  std::array<int, 3> choices{};  // the answer among two near misses, shuffled
};

// A new random question from the shared generator.
Question makeQuestion();

// Shows the check over the whole screen, inside parent (so that it goes
// with the scene's screen). onPass runs after the right answer, once the
// check has closed. Returns the check's group, named "parentalGate".
eng::GroupPtr show(const eng::GroupPtr& parent, std::function<void()> onPass);

}  // namespace parentalGate
