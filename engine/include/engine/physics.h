#pragma once
// Rigid bodies for display objects, 30 screen units to the metre. Bodies
// move their objects every frame while the world runs.

#include <memory>
#include <optional>

#include "engine/display.h"

namespace eng {

struct BodyOptions {
  bool isSensor = false;
  bool fixedRotation = false;  // false: the body turns freely
  double density = 1.0;
  double friction = 0.3;
  double bounce = 0.0;
  // The body's box in screen units; by default the object's drawn size.
  std::optional<Size> box;
  double radius = 0;  // > 0 makes a circle instead of a box
};

class Physics {
 public:
  static constexpr double kUnitsPerMetre = 30.0;
  Physics();
  ~Physics();
  void start();
  void stop();
  bool running() const;
  // Metres per second squared; (0, 9.8) by default.
  void setGravity(double gx, double gy);
  // A dynamic body for obj at its current place; false if it has one.
  bool addBody(const ObjectPtr& obj, const BodyOptions& opt = {});
  bool hasBody(const DisplayObject* obj) const;
  void removeBody(const DisplayObject* obj);
  // Newton-seconds at the body's centre.
  void applyLinearImpulse(const ObjectPtr& obj, double ix, double iy);
  size_t bodyCount() const;
  // Advances the world by dtMs when running and moves the objects; bodies
  // whose objects were discarded are dropped.
  void step(double dtMs);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
