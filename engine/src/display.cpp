/*
 * Keeps the tree of display objects: groups own their children through shared pointers, and
 * children point back with a raw parent_. Questions of place and visibility follow those links up
 * to the root, combining transforms or alphas. Removal marks an object and its descendants and
 * clears their listeners, while pointers held elsewhere stay valid. A detached child leaves an
 * empty place in children_ until compact() closes it, so loops over the raw list test for null,
 * and slot_ remembers a child's place to spare a search.
 */
#include "engine/display.h"

#include <algorithm>

#include "engine/backend.h"
#include "engine/console.h"

namespace eng {

// bound_ tells an owner never tied to an object, which counts as alive, from one whose object is
// gone; lock() gives null for both.
bool Owner::alive() const {
  if (!bound_) return true;
  auto o = object_.lock();
  return o && !o->removed();
}

DisplayObject::~DisplayObject() = default;

GroupPtr DisplayObject::parentGroup() const {
  if (!parent_) return nullptr;
  return std::static_pointer_cast<Group>(parent_->shared_from_this());
}

// The flag is set first, so a repeated call returns at once. Children are marked too but stay in
// the group's list.
void DisplayObject::markRemoved() {
  if (removed_) return;
  removed_ = true;
  touch_.clear();
  tap_.clear();
  if (own_) own_->removeAll();
  if (isGroup()) {
    const auto& kids = static_cast<Group*>(this)->children_;
    for (size_t i = 0; i < kids.size(); ++i)
      if (kids[i]) kids[i]->markRemoved();
  }
}

// The parent may hold the last pointer to this object; keep carries it past detach() so that
// markRemoved() still has an object to work on.
void DisplayObject::removeSelf() {
  // Null when no shared pointer owns the object (one being destroyed).
  const ObjectPtr keep = weak_from_this().lock();
  if (parent_) parent_->detach(keep);
  markRemoved();
}

// The end of the list is the front. self keeps the object alive between erase and push_back, and
// every slot_ is renumbered because the places after the old one shift.
void DisplayObject::toFront() {
  if (!parent_) return;
  Group* p = parent_;
  ObjectPtr self = shared_from_this();
  p->compact();
  auto& v = p->children_;
  v.erase(std::remove(v.begin(), v.end(), self), v.end());
  v.push_back(self);
  p->renumber(0);
}

void DisplayObject::toBack() {
  if (!parent_) return;
  Group* p = parent_;
  ObjectPtr self = shared_from_this();
  p->compact();
  auto& v = p->children_;
  v.erase(std::remove(v.begin(), v.end(), self), v.end());
  v.insert(v.begin(), self);
  p->renumber(0);
}

Affine DisplayObject::localTransform() const {
  // Unturned, as nearly everything is, the product below comes to this
  // exactly (the zeros added give +0 for -0, as the product's sums do),
  // without the sine and cosine.
  if (rotation == 0) return {xScale + 0.0, 0.0, 0.0, yScale + 0.0, x + 0.0, y + 0.0};
  // Read from the right: scaled, turned, then moved. With scale 2 and x 10, an unturned local 5
  // lands at 20.
  return Affine::translate(x, y) * Affine::rotate(rotation) * Affine::scale(xScale, yScale);
}

Affine DisplayObject::worldTransform() const {
  Affine m = localTransform();
  // Each ancestor multiplies on the left, so it acts after the transforms below it.
  for (const Group* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
  return m;
}

// The anchor is the local origin: width 100 with anchorX 0.5 spans -50 to 50, with 0 it spans 0 to
// 100. A group has no box of its own, and the result stays invalid.
Bounds DisplayObject::localBox() const {
  Bounds b;
  if (isGroup()) return b;
  b.add(Point{-anchorX * width, -anchorY * height});
  b.add(Point{(1 - anchorX) * width, (1 - anchorY) * height});
  return b;
}

// All four corners are needed because a turned box reaches out past two of them: a square of 100
// turned by 45 degrees is about 141 wide.
Bounds DisplayObject::contentBounds() const {
  Bounds out;
  Bounds lb = localBox();
  if (!lb.valid) return out;
  const Affine m = worldTransform();
  out.add(m.apply({lb.xMin, lb.yMin}));
  out.add(m.apply({lb.xMax, lb.yMin}));
  out.add(m.apply({lb.xMin, lb.yMax}));
  out.add(m.apply({lb.xMax, lb.yMax}));
  return out;
}

Point DisplayObject::localToContent(Point p) const { return worldTransform().apply(p); }

std::optional<Point> DisplayObject::contentToLocal(Point p) const {
  auto inv = worldTransform().inverse();
  // A scale of 0 leaves no inverse, hence no local point.
  if (!inv) return std::nullopt;
  return inv->apply(p);
}

bool DisplayObject::coversPoint(Point p) const { return coversPoint(p, worldTransform()); }

bool DisplayObject::coversPoint(Point p, const Affine& world) const {
  if (isGroup()) return false;
  const auto inv = world.inverse();
  if (!inv) return false;
  const Point local = inv->apply(p);
  const Bounds lb = localBox();
  // Allows for rounding in the inverse, so a point on the edge still counts. Edges are inclusive,
  // so two boxes that share one both cover it.
  const double eps = 1e-9;
  return local.x >= lb.xMin - eps && local.x <= lb.xMax + eps && local.y >= lb.yMin - eps && local.y <= lb.yMax + eps;
}

bool DisplayObject::isEffectivelyVisible() const {
  for (const DisplayObject* o = this; o; o = o->parent_)
    if (!o->isVisible || o->alpha <= 0) return false;
  return true;
}

double DisplayObject::effectiveAlpha() const {
  double a = 1;
  for (const DisplayObject* o = this; o; o = o->parent_) a *= o->alpha;
  return a;
}

ListenerId DisplayObject::addTouchListener(TouchHandler h) {
  if (removed_) return 0;  // a discarded object hears nothing
  return touch_.add(std::move(h));
}

ListenerId DisplayObject::addTapListener(TapHandler h) {
  if (removed_) return 0;
  return tap_.add(std::move(h));
}

void DisplayObject::removeTouchListener(ListenerId id) { touch_.remove(id); }

void DisplayObject::removeTapListener(ListenerId id) { tap_.remove(id); }

void DisplayObject::clearTouchListeners() {
  touch_.clear();
  tap_.clear();
}

// The newest handler is asked first. An object discarded by one of its own
// handlers takes the rest of the event (its remaining handlers were
// cleared with it).
bool DisplayObject::deliverTouch(const TouchEvent& e) {
  // A handler may drop the last other pointer to this object; keep holds it until removed_ has
  // been read.
  const ObjectPtr keep = shared_from_this();
  return touch_.deliver([&](const TouchHandler& h) { return h(e); }, LiveList<TouchHandler>::Order::NewestFirst) ||
         removed_;
}

bool DisplayObject::deliverTap(const TapEvent& e) {
  const ObjectPtr keep = shared_from_this();
  return tap_.deliver([&](const TapHandler& h) { return h(e); }, LiveList<TapHandler>::Order::NewestFirst) ||
         removed_;
}

Dispatcher& DisplayObject::listeners() {
  if (!own_) own_ = std::make_unique<Dispatcher>();
  return *own_;
}

// Depth first, the object itself before its children: a match deep inside an early child wins over
// a later direct child.
ObjectPtr DisplayObject::findByName(const std::string& n) {
  if (name == n) return shared_from_this();
  if (isGroup()) {
    for (auto& c : static_cast<Group*>(this)->children_)
      if (c)
        if (auto f = c->findByName(n)) return f;
  }
  return nullptr;
}

Group::~Group() {
  for (auto& c : children_) {
    if (!c) continue;
    // Children may outlive the group through other pointers, so the raw link is cleared before it
    // can dangle.
    c->parent_ = nullptr;
    c->markRemoved();
  }
}

void Group::insert(const ObjectPtr& obj) { insert(children_.size(), obj); }

void Group::insert(size_t index, const ObjectPtr& obj) {
  if (!obj || obj.get() == this) return;
  for (const Group* p = this; p; p = p->parent_)
    if (p == obj.get()) return;  // would make a cycle
  // obj may refer to the very place in the old parent's list that detach() empties, so a copy is
  // taken first.
  ObjectPtr keep = obj;
  if (obj->parent_) obj->parent_->detach(obj);
  keep->parent_ = this;
  // The index counts children after the detach: in A, B, C, insert(2, A) finds two left and puts A
  // on top, giving B, C, A.
  if (index >= numChildren()) {
    // On top: the others keep their places, empty ones included.
    keep->slot_ = children_.size();
    children_.push_back(std::move(keep));
    return;
  }
  // The index counts children, not places, so the empty places must go before it can be used as a
  // position.
  compact();
  children_.insert(children_.begin() + static_cast<long>(index), std::move(keep));
  renumber(index);
}

bool Group::detach(const ObjectPtr& obj) {
  if (!obj) return false;
  // slot_ is only a hint: it is checked against the list, and a search follows if it does not fit.
  size_t i = obj->slot_;
  if (obj->parent_ != this || i >= children_.size() || children_[i] != obj) {
    auto it = std::find(children_.begin(), children_.end(), obj);
    if (it == children_.end()) return false;
    i = static_cast<size_t>(it - children_.begin());
  }
  // obj may be this very place: nothing reads it after the move.
  const ObjectPtr gone = std::move(children_[i]);
  gone->parent_ = nullptr;
  ++holes_;
  // Closing the places once they are half the list keeps it from growing
  // when nothing reads it.
  if (holes_ * 2 > children_.size()) compact();
  return true;
}

// Keeps the order. A child only ever moves down into a place already read: A, empty, C becomes A,
// C, with C's slot_ now 1.
void Group::compact() const {
  size_t out = 0;
  for (size_t i = 0; i < children_.size(); ++i) {
    if (!children_[i]) continue;
    if (out != i) children_[out] = std::move(children_[i]);
    children_[out]->slot_ = out;
    ++out;
  }
  children_.resize(out);
  holes_ = 0;
}

void Group::renumber(size_t from) const {
  for (size_t i = from; i < children_.size(); ++i)
    if (children_[i]) children_[i]->slot_ = i;
}

int Group::indexOf(const DisplayObject* obj) const {
  const auto& kids = children();
  if (obj && obj->parent_ == this && obj->slot_ < kids.size() && kids[obj->slot_].get() == obj)
    return static_cast<int>(obj->slot_);
  for (size_t i = 0; i < kids.size(); ++i)
    if (kids[i].get() == obj) return static_cast<int>(i);
  return -1;
}

Bounds Group::contentBounds() const {
  Bounds b;
  for (auto& c : children_)
    if (c) b.add(c->contentBounds());
  return b;
}

// With the backend gone the old sizes stay. boxHeight counts only together with boxWidth, while
// lines keeps the measured size: text 60 high in a box of 40 has height 40 and lines of 60.
void Text::remeasure() {
  auto backend = measurer_.lock();
  if (!backend) return;
  const Size s = backend->measureText(text, font, fontSize, boxWidth);
  width = boxWidth > 0 ? boxWidth : s.width;
  height = boxWidth > 0 && boxHeight > 0 ? boxHeight : s.height;
  lines = s;
}

// Without a parent, the returned pointer is the group's only owner.
GroupPtr newGroup(const GroupPtr& parent) {
  auto g = std::make_shared<Group>();
  if (parent) parent->insert(g);
  return g;
}

static ShapePtr makeShape(Kind k, const GroupPtr& parent, double x, double y, double w, double h, double r) {
  auto s = std::make_shared<Shape>(k);
  s->x = x;
  s->y = y;
  s->width = w;
  s->height = h;
  s->cornerRadius = r;
  if (parent) parent->insert(s);
  return s;
}

ShapePtr newRect(const GroupPtr& parent, double x, double y, double w, double h) {
  return makeShape(Kind::Rect, parent, x, y, w, h, 0);
}

ShapePtr newRoundedRect(const GroupPtr& parent, double x, double y, double w, double h, double radius) {
  return makeShape(Kind::RoundedRect, parent, x, y, w, h, radius);
}

}  // namespace eng
