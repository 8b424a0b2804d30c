#pragma once
// A player that makes a whole milkshake as a child would: by touches and
// taps at the places where things stand on the screen, waiting for what
// moves to come to rest. It never calls into a scene; it looks at the
// screen (objects by name, where they are drawn, whether they take
// touches) and acts on the engine's input, one frame at a time.

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace bot {

struct Hooks {
  // Runs one frame of the engine (and draws it, for the tour).
  std::function<void()> frame;
  // A distinct moment worth a picture, named.
  std::function<void(const std::string&)> moment;
  // Runs after each touch the bot gives (a tap may switch the screen
  // between frames).
  std::function<void()> afterInput;
};

class Bot {
 public:
  Bot(eng::Engine& en, Hooks hooks);

  // From the menu, through every screen, back to the menu. False, with the
  // reason in failure(), when something did not come as a child would
  // expect.
  bool playMilkshake(const std::string& flavor);
  // From whatever screen is shown, on to the end of the milkshake and back to
  // the menu.
  bool finishMilkshake(const std::string& flavor);
  const std::string& failure() const { return failure_; }
  // What it did, step by step.
  const std::vector<std::string>& log() const { return log_; }
  void clearLog() { log_.clear(); }

  // The steps, each from the screen that the one before left.
  bool menuToPicker();
  bool chooseFlavor(const std::string& flavor);
  bool fillCup();
  bool mixDrink();
  bool decorate();
  bool drinkAndGoHome();

  // Touch helpers, in logical units.
  void wait(double ms);
  void tap(eng::Point p);
  void drag(eng::Point from, eng::Point to, int steps = 8, bool release = true);
  void press(eng::Point p);
  void moveTo(eng::Point p);
  void release(eng::Point p);
  bool waitFor(const std::function<bool()>& ready, double maxMs, const std::string& what);
  // The same without failing.
  bool within(const std::function<bool()>& ready, double maxMs);
  bool waitForScene(const std::string& scene, double maxMs = 10000);

  eng::ObjectPtr find(const std::string& name) const;
  std::vector<eng::ObjectPtr> findAll(const std::string& name) const;
  // Drawn, inside the screen, and taking touches.
  bool touchable(const eng::ObjectPtr& o) const;
  static eng::Point centre(const eng::ObjectPtr& o);

 private:
  bool fail(const std::string& why);
  void input(eng::PointerInput::Type type, eng::Point p);
  void note(const std::string& what);
  void moment(const std::string& name);
  bool scoopThree(const std::string& key);
  void closeGate();
  void backToDecorating();
  bool tapUntil(const eng::ObjectPtr& o, const std::function<bool()>& done, double settleMs, bool clear = true);
  void uncover(const eng::ObjectPtr& o);
  bool toDrinking();
  bool pickFromDrawer(const std::string& category, size_t place);

  eng::Engine& en_;
  Hooks hooks_;
  std::string failure_;
  std::vector<std::string> log_;
};

}  // namespace bot
