#pragma once
// The display tree: groups, images, rectangles, rounded rectangles and texts.
// Objects are shared; anything that outlives a call holds a weak_ptr.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/events.h"
#include "engine/live_list.h"
#include "engine/geometry.h"
#include "engine/touch_event.h"

namespace eng {

class Group;
class DisplayObject;
using ObjectPtr = std::shared_ptr<DisplayObject>;
using WeakObject = std::weak_ptr<DisplayObject>;
using GroupPtr = std::shared_ptr<Group>;

class Backend;

enum class Kind { Group, Image, Rect, RoundedRect, Text };

using ListenerId = EntryId;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  explicit DisplayObject(Kind k) : kind_(k) {}
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  Kind kind() const { return kind_; }
  bool isGroup() const { return kind_ == Kind::Group; }

  // Transform, relative to the parent group.
  double x = 0, y = 0;
  double rotation = 0;  // degrees, clockwise
  double xScale = 1, yScale = 1;  // negative mirrors
  // The point of the content box that sits at (x, y), as fractions of its
  // size. Groups ignore them: a group's origin is its position.
  double anchorX = 0.5, anchorY = 0.5;
  double alpha = 1;
  bool isVisible = true;
  // Drawn moved to the nearest whole pixel of the window (to the nearest
  // multiple of pixelStep pixels from the window's corner), with what it
  // holds: its pixels stay as they were while it moves by less (a drawer's
  // grid and the picker's strip under a finger, the menu's bobbing title),
  // so that a backend draws it from what it kept of the frame before, or
  // not at all. It lies at most half a step off.
  bool wholePixels = false;
  int pixelStep = 1;
  // Whether the backend draws it (and, for a group, what it holds). An
  // object that is not drawn still takes touches as its visibility and
  // opacity say: a full-screen catcher at opacity 0.01 costs nothing to
  // draw.
  bool drawn = true;
  // Images: a tint multiplied into the picture. Shapes: the fill colour.
  // Texts: the text colour.
  Color tint;

  // Size of the content box in local units (images, shapes, texts).
  double width = 0, height = 0;

  std::string name;
  std::string type;

  // A typed record of fields that one module attaches to its objects (the
  // factory's layout fields): one record per type, made on first use, so a
  // misspelt field is a compile error.
  template <class T>
  T& fields() {
    for (auto& [type, value] : ext_)
      if (*type == typeid(T)) return *static_cast<T*>(value.get());
    auto made = std::make_shared<T>();
    T& ref = *made;
    ext_.emplace_back(&typeid(T), std::move(made));
    return ref;
  }
  template <class T>
  const T* findFields() const {
    for (auto& [type, value] : ext_)
      if (*type == typeid(T)) return static_cast<const T*>(value.get());
    return nullptr;
  }

  Group* parent() const { return parent_; }
  GroupPtr parentGroup() const;
  // True once the object was discarded: removeSelf() was called on it or on
  // a group holding it, or a group holding it was dropped.
  bool removed() const { return removed_; }
  // Takes the object out of its group and discards it (and its children):
  // tweens, timers and frame listeners owned by it end without running.
  void removeSelf();
  void toFront();
  void toBack();

  Affine localTransform() const;
  Affine worldTransform() const;
  // The content box in local units, honouring the anchor.
  Bounds localBox() const;
  // Axis-aligned bounds on screen.
  virtual Bounds contentBounds() const;
  Point localToContent(Point p) const;
  std::optional<Point> contentToLocal(Point p) const;
  // Whether the content of this object (not of a group's children) covers
  // the screen point.
  bool coversPoint(Point p) const;
  // The same, given the transform from its content to the screen (its
  // worldTransform, as one walking down from the stage has it at hand).
  bool coversPoint(Point p, const Affine& world) const;
  // Visible, drawn at non-zero opacity, and so are its groups.
  bool isEffectivelyVisible() const;
  // Opacity multiplied through the groups above.
  double effectiveAlpha() const;

  // Touch and tap listeners. Added in order; the newest is asked first.
  ListenerId addTouchListener(TouchHandler h);
  ListenerId addTapListener(TapHandler h);
  void removeTouchListener(ListenerId id);
  void removeTapListener(ListenerId id);
  void clearTouchListeners();
  bool hasTouchListeners() const { return !touch_.empty(); }
  bool hasTapListeners() const { return !tap_.empty(); }
  size_t touchListenerCount() const { return touch_.size() + tap_.size(); }
  // Delivers to this object's handlers; true when one consumed it.
  bool deliverTouch(const TouchEvent& e);
  bool deliverTap(const TapEvent& e);

  // The object's own listener list for named events.
  Dispatcher& listeners();

  // Searches this object and its descendants (drawing order) by name.
  ObjectPtr findByName(const std::string& n);

 protected:
  friend class Group;
  void markRemoved();

 private:
  Kind kind_;
  Group* parent_ = nullptr;
  size_t slot_ = 0;  // its place in parent_'s list of children
  bool removed_ = false;
  LiveList<TouchHandler> touch_;
  LiveList<TapHandler> tap_;
  std::unique_ptr<Dispatcher> own_;
  std::vector<std::pair<const std::type_info*, std::shared_ptr<void>>> ext_;
};

class Group : public DisplayObject {
 public:
  Group() : DisplayObject(Kind::Group) {}
  // A group dropped while it still holds children discards them: whoever
  // else holds one sees it removed, and what it owned ends.
  ~Group() override;
  // Puts obj on top of this group's children (taking it out of its old group).
  void insert(const ObjectPtr& obj);
  // Puts obj at position index (0 = bottom).
  void insert(size_t index, const ObjectPtr& obj);
  // Takes obj out of this group without discarding it.
  bool detach(const ObjectPtr& obj);
  size_t numChildren() const { return children_.size() - holes_; }
  const ObjectPtr& child(size_t i) const { return children().at(i); }
  // Bottom first. Taking a child out leaves an empty place that the next
  // read closes, so removing n children one by one costs O(n), not O(n^2).
  const std::vector<ObjectPtr>& children() const {
    if (holes_ > 0) compact();
    return children_;
  }
  Bounds contentBounds() const override;
  int indexOf(const DisplayObject* obj) const;

 private:
  friend class DisplayObject;
  void compact() const;
  void renumber(size_t from) const;
  // Children bottom first, with empty places where children were taken out
  // since the last compact(); each child knows its place (slot_).
  mutable std::vector<ObjectPtr> children_;
  mutable size_t holes_ = 0;
};

class Image : public DisplayObject {
 public:
  Image() : DisplayObject(Kind::Image) {}
  std::string path;          // as asked for, inside the resource folder
  std::string resolvedPath;  // full path, empty when the file is missing
  bool missing = false;      // drawn as a placeholder
  // The file has no see-through pixel (as its header promises): drawn at
  // full opacity, it covers what lies beneath.
  bool opaque = false;
};

class Shape : public DisplayObject {
 public:
  explicit Shape(Kind k) : DisplayObject(k) {}
  double cornerRadius = 0;  // rounded rectangles
  Color strokeColor{0, 0, 0, 1};
  double strokeWidth = 0;
};

class Text : public DisplayObject {
 public:
  Text() : DisplayObject(Kind::Text) {}
  // Measured by the backend of the engine that made it (texts made by
  // hand are measured by nothing and keep the size they are given).
  explicit Text(std::weak_ptr<Backend> measurer) : DisplayObject(Kind::Text), measurer_(std::move(measurer)) {}
  std::string text;
  std::string font = "Arial";
  double fontSize = 24;
  // With a box width the text wraps inside the box; 0 means one line.
  double boxWidth = 0, boxHeight = 0;
  // The lines as last measured: in a box they start at its top, centred
  // across, and may run below it (a box height shorter than they are) or
  // beside it (a word wider than the box). Nothing for a text measured by
  // nothing, whose lines fill its content box.
  std::optional<Size> lines;
  // Re-measures width, height and lines after text, font or size changed.
  void remeasure();

 private:
  std::weak_ptr<Backend> measurer_;
};

using ImagePtr = std::shared_ptr<Image>;
using ShapePtr = std::shared_ptr<Shape>;
using TextPtr = std::shared_ptr<Text>;

// Constructors in the usual style. parent may be null: the object is then in
// no group until someone inserts it. Pictures and texts need the engine's
// files and measures: the engine makes them (Engine::newImage, newText).
GroupPtr newGroup(const GroupPtr& parent = nullptr);
// Centred at (x, y).
ShapePtr newRect(const GroupPtr& parent, double x, double y, double w, double h);
ShapePtr newRoundedRect(const GroupPtr& parent, double x, double y, double w, double h, double radius);

struct TextOptions {
  std::string text;
  double x = 0, y = 0;
  double width = 0, height = 0;  // a box when width > 0
  std::string font = "Arial";
  double fontSize = 24;
};

}  // namespace eng
