#pragma once
// A grown-ups-only check in front of every link out of the game: a sum
// written in words whose answer has two digits, a keypad of the ten digits
// to type it on, a clear key and a close button. Only the right two digits
// let the link open. A wrong answer shakes the entry, locks the keypad for
// a few seconds and then asks a new question, so tapping at random passes
// about once in a hundred tries, and slowly.

#include <functional>
#include <string>

#include "engine/display.h"
#include "utility/catalogue.h"

namespace eng {
class Engine;
class Random;
}

namespace parentalGate {

// The tag of the check's tweens and waits.
inline constexpr const char* kTag = "parentalGate";
// How long the keypad stays locked after a wrong answer, in ms.
inline constexpr double kLockMs = 3000;

struct Question {
  std::string text;  // the sum written in words, no digits
  int answer = 0;    // always 10 to 99
};

// A new random question drawn from r, in the catalogue's words.
Question makeQuestion(eng::Random& r, const catalogue::Catalogue& words = {});

// Puts a question's words into the check's question text, smaller where
// at full size they would take more than two lines.
void showQuestion(eng::Text& question, const std::string& text);

// Shows the check over the whole screen, inside parent (so that it goes
// with the scene's screen), in the catalogue's words. onPass runs after
// the right answer, once the check has closed. Returns the check's group, named "parentalGate"; its
// Question record (fields<Question>()) is the question on screen.
eng::GroupPtr show(eng::Engine& engine, const eng::GroupPtr& parent, const catalogue::Catalogue& words,
                   std::function<void()> onPass);

}  // namespace parentalGate
