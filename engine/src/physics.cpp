// Rigid bodies on Box2D. The world works in metres and radians with y
// growing downwards like the screen, so a positive angle turns clockwise
// just as an object's rotation does. Bodies live in the coordinates of
// their objects' groups.
#include "engine/physics.h"

#include <box2d/box2d.h>

#include <cmath>
#include <map>

namespace eng {

namespace {
constexpr double kDegPerRad = 180.0 / M_PI;

double toMetres(double units) { return units / Physics::kUnitsPerMetre; }
double toUnits(double metres) { return metres * Physics::kUnitsPerMetre; }
}  // namespace

struct Physics::Impl {
  struct Entry {
    WeakObject object;
    b2Body* body = nullptr;
    // Where the body last put its object; anything else is a move by the
    // game, and the body follows it.
    double x = 0, y = 0, rotation = 0;
  };

  b2Vec2 gravity{0.0f, 9.8f};
  std::unique_ptr<b2World> world;
  bool running = false;
  std::map<const DisplayObject*, Entry> bodies;

  b2World& ensureWorld() {
    if (!world) world = std::make_unique<b2World>(gravity);
    return *world;
  }

  // The entry of a live object; entries whose objects were discarded (or
  // whose address now belongs to a new object) are dropped on the way.
  Entry* find(const DisplayObject* obj) {
    auto it = bodies.find(obj);
    if (it == bodies.end()) return nullptr;
    ObjectPtr live = it->second.object.lock();
    if (!live || live.get() != obj || live->removed()) {
      drop(it);
      return nullptr;
    }
    return &it->second;
  }

  void drop(std::map<const DisplayObject*, Entry>::iterator it) {
    if (world && it->second.body) world->DestroyBody(it->second.body);
    bodies.erase(it);
  }

  void sweep() {
    for (auto it = bodies.begin(); it != bodies.end();) {
      ObjectPtr live = it->second.object.lock();
      auto next = std::next(it);
      if (!live || live.get() != it->first || live->removed()) drop(it);
      it = next;
    }
  }
};

Physics::Physics() : impl_(std::make_unique<Impl>()) {}

Physics::~Physics() {
  // The world owns the bodies and frees them with itself.
  impl_->bodies.clear();
  impl_->world.reset();
}

void Physics::start() {
  impl_->ensureWorld();
  impl_->running = true;
}

void Physics::stop() { impl_->running = false; }

bool Physics::running() const { return impl_->running; }

void Physics::setGravity(double gx, double gy) {
  impl_->gravity.Set(static_cast<float>(gx), static_cast<float>(gy));
  if (impl_->world) impl_->world->SetGravity(impl_->gravity);
}

bool Physics::addBody(const ObjectPtr& obj, const BodyOptions& opt) {
  if (!obj || obj->removed() || impl_->find(obj.get())) return false;
  b2World& world = impl_->ensureWorld();

  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(static_cast<float>(toMetres(obj->x)), static_cast<float>(toMetres(obj->y)));
  def.angle = static_cast<float>(obj->rotation / kDegPerRad);
  def.fixedRotation = opt.fixedRotation;
  b2Body* body = world.CreateBody(&def);

  // The shape sits on the drawn content box, which the anchor may move off
  // the object's position.
  const double w = obj->width * std::fabs(obj->xScale);
  const double h = obj->height * std::fabs(obj->yScale);
  const double cx = (0.5 - obj->anchorX) * obj->width * obj->xScale;
  const double cy = (0.5 - obj->anchorY) * obj->height * obj->yScale;
  const b2Vec2 centre(static_cast<float>(toMetres(cx)), static_cast<float>(toMetres(cy)));

  b2PolygonShape box;
  b2CircleShape circle;
  b2FixtureDef fix;
  if (opt.radius > 0) {
    circle.m_radius = static_cast<float>(toMetres(opt.radius));
    circle.m_p = centre;
    fix.shape = &circle;
  } else {
    const Size size = opt.box ? *opt.box : Size{w, h};
    // Box2D needs a box of some extent; a zero-sized object gets a sliver.
    const float hx = static_cast<float>(std::max(toMetres(size.width) / 2, 0.005));
    const float hy = static_cast<float>(std::max(toMetres(size.height) / 2, 0.005));
    box.SetAsBox(hx, hy, centre, 0.0f);
    fix.shape = &box;
  }
  fix.isSensor = opt.isSensor;
  fix.density = static_cast<float>(opt.density);
  fix.friction = static_cast<float>(opt.friction);
  fix.restitution = static_cast<float>(opt.bounce);
  body->CreateFixture(&fix);

  Impl::Entry e;
  e.object = obj;
  e.body = body;
  e.x = obj->x;
  e.y = obj->y;
  e.rotation = obj->rotation;
  impl_->bodies[obj.get()] = e;
  return true;
}

bool Physics::hasBody(const DisplayObject* obj) const { return impl_->find(obj) != nullptr; }

void Physics::removeBody(const DisplayObject* obj) {
  auto it = impl_->bodies.find(obj);
  if (it != impl_->bodies.end()) impl_->drop(it);
}

void Physics::applyLinearImpulse(const ObjectPtr& obj, double ix, double iy) {
  if (!obj) return;
  if (Impl::Entry* e = impl_->find(obj.get()))
    e->body->ApplyLinearImpulseToCenter(b2Vec2(static_cast<float>(ix), static_cast<float>(iy)), true);
}

size_t Physics::bodyCount() const {
  impl_->sweep();
  return impl_->bodies.size();
}

void Physics::step(double dtMs) {
  impl_->sweep();
  if (!impl_->running || !impl_->world || dtMs <= 0) return;

  for (auto& [ptr, e] : impl_->bodies) {
    ObjectPtr obj = e.object.lock();
    if (obj->x != e.x || obj->y != e.y || obj->rotation != e.rotation) {
      e.body->SetTransform(b2Vec2(static_cast<float>(toMetres(obj->x)), static_cast<float>(toMetres(obj->y))),
                           static_cast<float>(obj->rotation / kDegPerRad));
      e.body->SetAwake(true);
    }
  }

  impl_->world->Step(static_cast<float>(dtMs / 1000.0), 8, 3);

  for (auto& [ptr, e] : impl_->bodies) {
    ObjectPtr obj = e.object.lock();
    const b2Vec2 p = e.body->GetPosition();
    obj->x = toUnits(p.x);
    obj->y = toUnits(p.y);
    obj->rotation = e.body->GetAngle() * kDegPerRad;
    e.x = obj->x;
    e.y = obj->y;
    e.rotation = obj->rotation;
  }
}

}  // namespace eng
