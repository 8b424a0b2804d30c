// Placeholder world until the Box2D layer lands: bodies are recorded and
// never move.
#include "engine/physics.h"

#include <map>

namespace eng {

struct Physics::Impl {
  bool running = false;
  std::map<const DisplayObject*, WeakObject> bodies;
};

Physics::Physics() : impl_(std::make_unique<Impl>()) {}
Physics::~Physics() = default;
void Physics::start() { impl_->running = true; }
void Physics::stop() { impl_->running = false; }
bool Physics::running() const { return impl_->running; }
void Physics::setGravity(double, double) {}
bool Physics::addBody(const ObjectPtr& obj, const BodyOptions&) {
  return impl_->bodies.emplace(obj.get(), obj).second;
}
bool Physics::hasBody(const DisplayObject* obj) const { return impl_->bodies.count(obj) != 0; }
void Physics::removeBody(const DisplayObject* obj) { impl_->bodies.erase(obj); }
void Physics::applyLinearImpulse(const ObjectPtr&, double, double) {}
size_t Physics::bodyCount() const { return impl_->bodies.size(); }
void Physics::step(double) {}

}  // namespace eng
