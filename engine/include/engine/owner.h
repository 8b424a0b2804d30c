#pragma once
// What a listener, tween, timer or frame step lives by. An entry owned by a
// display object ends, without running again, once that object is
// discarded (removed from the screen, or dropped with the group holding
// it); an entry owned by nothing lives as long as the list that holds it.

#include <memory>

namespace eng {

class DisplayObject;

class Owner {
 public:
  // Lives as long as its list: the engine's and the game's run-long
  // services. Scenes own what they start by their screen's group.
  static Owner none() { return Owner(); }
  // Owned by obj. A null obj owns nothing that can run: the entry is dead
  // from the start.
  template <class T>
  Owner(const std::shared_ptr<T>& obj) : object_(std::static_pointer_cast<DisplayObject>(obj)), bound_(true) {}
  Owner(std::nullptr_t) : bound_(true) {}

  bool alive() const;
  bool bound() const { return bound_; }

 private:
  Owner() = default;
  std::weak_ptr<DisplayObject> object_;
  bool bound_ = false;
};

}  // namespace eng
