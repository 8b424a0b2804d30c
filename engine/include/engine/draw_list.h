#pragma once
// The draw list: what one frame draws, one entry per thing drawn, bottom
// first. The core builds it from the display tree, and every rule of what
// is drawn lives here, decided once: the drawn and visible flags, opacity
// multiplied through the groups, nothing listed that lies wholly outside
// the screen or paints nothing, and which draws need no blending. A backend
// only renders the entries (SDL) or lets a test read them (headless). A
// frame whose list has the signature of the one on screen shows nothing new
// and need not be drawn; one that differs says where it differs (changed()),
// so that a backend may draw only there.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace eng {

class DisplayObject;

// A colour channel or an opacity as the screen takes it: one of 256 steps.
inline std::uint8_t channelByte(double v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

enum class DrawKind { Picture, Rect, RoundedRect, Text };

// Opaque: the draw covers what lies beneath wherever it paints (drawn at
// full opacity, a picture whose file has no see-through pixel, a shape's
// fill or stroke), so it needs no blending. Everything else blends.
enum class Blend { Opaque, Blended };

// How a text's lines lie in its box.
enum class TextAlign {
  Fill,       // one line, stretched over the box measured for it
  TopCentre,  // wrapped in the box: the lines from its top, each centred across
};

struct DrawEntry {
  DrawKind kind = DrawKind::Rect;
  std::string name;  // the object's, for finding it in tests
  // From its local units to the logical screen: its world transform.
  Affine transform;
  // Its content box, in local units (the anchor applied).
  Bounds box;
  // What it paints, in local units: the box, with a stroke's outer half, or
  // the box a text's lines take.
  Bounds extent;
  // The extent on the logical screen, axis-aligned.
  Bounds bounds;
  // All it may paint on the logical screen, axis-aligned: its bounds, and
  // for a text in a box the width its lines may take once set at the
  // window's scale.
  Bounds reach;
  // A digest of everything it shows (not of its name): two entries with
  // one digest paint the same pixels over the same picture.
  std::uint64_t digest = 0;
  // Drawn at whole pixels (DisplayObject::wholePixels, itself or the
  // innermost group so drawn around it): where that object's origin is on
  // the logical screen, and the step. A backend moves the entry as far as
  // it takes to put that point on a multiple of the step in pixels.
  bool wholePixels = false;
  Point pixelOrigin;
  int pixelStep = 1;
  // A digest of everything it shows but where (its transform and origin):
  // two entries with one content digest, drawn under one transform to the
  // window's pixels, paint the same pixels.
  std::uint64_t contentDigest = 0;
  // Multiplied through its groups; its own colour's alpha comes on top.
  double opacity = 1;
  // A picture's tint, a shape's fill, a text's colour.
  Color tint;
  // Of the picture, the text or the shape's fill.
  Blend blend = Blend::Blended;

  // Pictures: the path as asked for and the file to show. A missing or
  // refused picture shows a placeholder, at the opacity without the tint.
  std::string path, resolvedPath;
  bool missing = false;

  // Shapes: the corner radius (within half the shorter side; 0 for a
  // rectangle) and the stroke, which lies on the box's edge.
  double cornerRadius = 0;
  Color strokeColor;
  double strokeWidth = 0;
  Blend strokeBlend = Blend::Blended;

  // Texts, set in the font of that name at that size, wrapped in a box of
  // boxWidth when it is > 0.
  std::string text, font;
  double fontSize = 0, boxWidth = 0;
  TextAlign align = TextAlign::Fill;

  // Whether it paints the logical screen point p (its extent as
  // transformed, corners rounded).
  bool covers(Point p) const;
  // Whether it paints p opaquely, hiding whatever is drawn before it there.
  bool hides(Point p) const;
};

class DrawList {
 public:
  // Lists what root draws, with its place in the tree (the groups above it
  // move, fade, hide or leave it undrawn as they do when drawing the
  // stage), on a logical screen of the given size. Replaces what the list
  // held; the storage is kept, so that a list rebuilt every frame
  // allocates nothing once it has seen the largest frame.
  void build(const DisplayObject& root, Size screen);

  // Bottom first.
  std::span<const DrawEntry> entries() const { return {entries_.data(), count_}; }
  size_t size() const { return count_; }
  Size screen() const { return screen_; }
  // Files of pictures that belong to the screen without being drawn now:
  // outside it, hidden or wholly see-through for the moment. A backend
  // keeps them ready for when they show.
  std::span<const std::string> held() const { return {held_.data(), heldCount_}; }
  // A digest of everything the entries show and of the screen's size (not
  // of names, nor of what is held): two lists with one signature draw the
  // same picture.
  std::uint64_t signature() const { return signature_; }

  // What an entry of a frame on screen leaves for comparing the next: its
  // digest and its reach.
  struct Mark {
    std::uint64_t digest = 0;
    Bounds reach;
  };
  // The marks of this list's entries, bottom first, into out.
  void marks(std::vector<Mark>& out) const;
  // Compares the list with the frame whose marks are before, drawn last:
  // changed() becomes areas of the logical screen outside which every
  // point is painted by the same entries, in the same order, as in that
  // frame (the reach of each entry not in both, where it was and where it
  // is). A built list has changed everywhere until it is compared.
  void compare(std::span<const Mark> before);
  // Whether the whole screen is to be drawn; else the areas that changed
  // (none for a list that shows the picture before).
  bool changedAll() const { return changedAll_; }
  std::span<const Bounds> changed() const { return {changed_.data(), changed_.size()}; }

  // For tests. The first entry of that name, in drawing order.
  const DrawEntry* find(const std::string& name) const;
  // The entries that paint the point, the frontmost first.
  std::vector<const DrawEntry*> at(Point p) const;
  // The frontmost entry of that name that paints the point, unless an entry
  // drawn after it hides it there; null when none is seen there.
  const DrawEntry* seenAt(const std::string& name, Point p) const;

 private:
  DrawEntry& add(DrawKind kind, const DisplayObject& o, const Affine& m, double opacity);
  void walk(const DisplayObject& o, const Affine& m, double opacity);
  void walkObject(const DisplayObject& o, const Affine& m, double opacity);
  // The innermost object drawn at whole pixels around the walk, if any.
  bool inWhole_ = false;
  Point wholeOrigin_;
  int wholeStep_ = 1;
  void holdAll(const DisplayObject& o);
  void hold(const std::string& resolvedPath);
  bool outside(const Bounds& b) const;
  std::uint64_t digest();

  std::vector<DrawEntry> entries_;  // the first count_ are this frame's
  size_t count_ = 0;
  std::vector<std::string> held_;
  size_t heldCount_ = 0;
  Size screen_;
  std::uint64_t signature_ = 0;
  bool changedAll_ = true;
  std::vector<Bounds> changed_;
};

}  // namespace eng
