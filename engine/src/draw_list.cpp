/*
 * Flattens a display tree into entries in paint order and works out which areas differ from an
 * earlier frame. DrawList::build walks the tree depth first, carrying the accumulated transform
 * and opacity, then digests the entries into one signature. DrawList::compare works on those
 * digests, so it needs marks taken from an earlier build. The point queries read the entries from
 * the back, topmost first. Slots and strings are reused from build to build, so count_ and
 * heldCount_, not the sizes of the vectors, tell what is current.
 */
#include "engine/draw_list.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/display.h"

namespace eng {

namespace {

// A 64-bit FNV-1a hash, fed field by field.
class Signature {
 public:
  // Takes the low byte first by shifting, so the result does not depend on the machine's byte
  // order.
  void add(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      h_ ^= (v >> (8 * i)) & 0xFF;
      h_ *= 0x100000001b3ull;
    }
  }
  // (memcpy, not std::bit_cast: the browser build's library lacks it.)
  void add(double v) {
    // 0.0 and -0.0 compare equal but differ in their bits; both are hashed as 0.0, so a flipped
    // sign alone does not look like a change.
    const double d = v == 0 ? 0.0 : v;
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    add(bits);
  }
  void add(const Color& c) {
    for (float f : {c.r, c.g, c.b, c.a}) add(static_cast<double>(f));
  }
  void add(const Bounds& b) {
    for (double v : {b.xMin, b.yMin, b.xMax, b.yMax}) add(v);
  }
  void add(std::string_view s) {
    // The length goes in first, so that "ab" then "c" hashes differently from "a" then "bc".
    add(static_cast<std::uint64_t>(s.size()));
    for (unsigned char ch : s) {
      h_ ^= ch;
      h_ *= 0x100000001b3ull;
    }
  }
  template <class E>
  void addEnum(E e) {
    add(static_cast<std::uint64_t>(e));
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

// All four corners are mapped, since a rotation can bring any of them to an extreme: a unit square
// turned by 45 degrees needs a box about 1.41 wide.
Bounds transformed(const Affine& m, const Bounds& b) {
  Bounds s;
  for (const Point p : {Point{b.xMin, b.yMin}, Point{b.xMax, b.yMin}, Point{b.xMin, b.yMax}, Point{b.xMax, b.yMax}})
    s.add(m.apply(p));
  return s;
}

// Negative amounts shrink the box. Nothing here stops the sides from crossing, so a caller that
// shrinks must limit the amounts to half the width and height.
Bounds grown(const Bounds& b, double across, double down) {
  Bounds g = b;
  g.xMin -= across;
  g.xMax += across;
  g.yMin -= down;
  g.yMax += down;
  return g;
}

// Whether a local point lies in a box with corners of radius r.
bool inRounded(Point q, const Bounds& b, double r) {
  // Slack for points on the very edge, which come through an inverse transform with rounding
  // errors.
  constexpr double eps = 1e-9;
  if (!b.valid || q.x < b.xMin - eps || q.x > b.xMax + eps || q.y < b.yMin - eps || q.y > b.yMax + eps) return false;
  if (r <= 0) return true;
  // The nearest point to q in the box shrunk by r; q is inside if it is within r of it. With a box
  // of 100 by 40 from the origin and r 10, the point (2, 2) clamps to (10, 10), and 64 + 64
  // exceeds 100, so it is outside. r must not exceed half of either side, or the clamp ranges
  // would be inverted.
  const double cx = std::clamp(q.x, b.xMin + r, b.xMax - r), cy = std::clamp(q.y, b.yMin + r, b.yMax - r);
  const double dx = q.x - cx, dy = q.y - cy;
  return dx * dx + dy * dy <= r * r + eps;
}

// Opaque needs both: content without see-through parts and an alpha that comes out as byte 255.
Blend blendAt(double alpha, bool opaqueContent) {
  return opaqueContent && channelByte(alpha) == 255 ? Blend::Opaque : Blend::Blended;
}

}  // namespace

// The screen box rejects most points cheaply; the rest are mapped back to local space, where the
// shape is upright. A transform without an inverse, such as a scale of 0, covers nothing.
bool DrawEntry::covers(Point p) const {
  if (!bounds.contains(p)) return false;
  const auto inverse = transform.inverse();
  if (!inverse) return false;
  // The extent reaches half a stroke past the box, so the outer corner radius grows by as much:
  // radius 10 with stroke 4 gives 12. Square corners stay square.
  const double r = cornerRadius > 0 ? cornerRadius + std::max(strokeWidth, 0.0) / 2 : 0;
  return inRounded(inverse->apply(p), extent, r);
}

// Whether the entry conceals what lies behind it at p. Text never does, as its blend stays at the
// Blended that add sets.
bool DrawEntry::hides(Point p) const {
  if (!covers(p)) return false;
  if (kind == DrawKind::Picture || kind == DrawKind::Text) return blend == Blend::Opaque;
  // covers has just found the inverse, so it can be dereferenced here.
  const Point q = transform.inverse()->apply(p);
  if (blend == Blend::Opaque && inRounded(q, box, cornerRadius)) return true;
  if (strokeWidth <= 0 || strokeBlend != Blend::Opaque) return false;
  // The stroke: between the extent and the box shrunk by its inner half.
  const double h = strokeWidth / 2;
  // The limits stop a thick stroke from turning the inner box inside out: with a box 10 wide and a
  // stroke of 30, h is 15 but each side moves in by only 5.
  const Bounds inner = grown(box, -std::min(h, box.width() / 2), -std::min(h, box.height() / 2));
  return !inRounded(q, inner, std::max(cornerRadius - h, 0.0));
}

// The whole-pixel state has to be settled before the walk, because add copies it into each entry,
// and the digest comes last because it reads the finished entries. A root that is not drawn gives
// an empty list, still with a signature.
void DrawList::build(const DisplayObject& root, Size screen) {
  count_ = 0;
  heldCount_ = 0;
  screen_ = screen;
  // Drawn at all: visible, at non-zero opacity and drawn, and so are the
  // groups holding it.
  bool drawn = root.isEffectivelyVisible();
  for (const DisplayObject* p = &root; p && drawn; p = p->parent()) drawn = p->drawn;
  // The nearest ancestor that asks for whole pixels sets the grid; the loop stops there. If the
  // root asks itself, walk overrides this.
  inWhole_ = false;
  for (const Group* p = root.parent(); p && !inWhole_; p = p->parent())
    if (p->wholePixels) {
      inWhole_ = true;
      wholeOrigin_ = p->worldTransform().apply({0, 0});
      wholeStep_ = std::max(1, p->pixelStep);
    }
  if (drawn) walk(root, root.worldTransform(), std::clamp(root.effectiveAlpha(), 0.0, 1.0));
  signature_ = digest();
  // Until compare narrows it down, the whole screen counts as changed.
  changedAll_ = true;
  changed_.clear();
}

// Digest and reach are all that compare needs of a frame, so the entries themselves can be
// overwritten by the next build.
void DrawList::marks(std::vector<Mark>& out) const {
  out.resize(count_);
  for (size_t i = 0; i < count_; ++i) out[i] = Mark{entries_[i].digest, entries_[i].reach};
}

void DrawList::compare(std::span<const Mark> before) {
  // A common subsequence of the two frames' entries: what is in it paints
  // the same pixels in the same order, so only the rest changes anything.
  // An entry is matched with the next one of the same digest at most
  // kLookAhead entries on in the frame before (else it is new), so that
  // one object brought to the front costs its own areas, not those of all
  // it passed.
  constexpr size_t kLookAhead = 32;
  changedAll_ = false;
  changed_.clear();
  size_t i = 0;
  // i is the first old entry not yet matched or passed over. Going from A B C to B C A, B matches
  // at 1 and marks A's old area, C matches at 2, and A finds nothing left and marks its new area.
  for (const DrawEntry& e : entries()) {
    size_t k = i;
    const size_t end = std::min(before.size(), i + kLookAhead);
    while (k < end && before[k].digest != e.digest) ++k;
    if (k == end) {
      changed_.push_back(e.reach);
      continue;
    }
    // Old entries passed over are gone or have moved in the order, so their old areas need
    // painting again.
    for (; i < k; ++i) changed_.push_back(before[i].reach);
    i = k + 1;
  }
  for (; i < before.size(); ++i) changed_.push_back(before[i].reach);
  changed_.erase(std::remove_if(changed_.begin(), changed_.end(), [](const Bounds& b) { return !b.valid; }),
                 changed_.end());
}

// Hands out the next slot, which may still hold an entry of an earlier build. A field added to
// DrawEntry must be reset here too, or its old value shows through; bounds is filled in by
// walkObject and contentDigest by digest. Finish with the reference before the next call, which
// may grow entries_.
DrawEntry& DrawList::add(DrawKind kind, const DisplayObject& o, const Affine& m, double opacity) {
  if (count_ == entries_.size()) entries_.emplace_back();
  DrawEntry& e = entries_[count_++];
  // Every field is set afresh; the strings keep their storage.
  e.kind = kind;
  e.name.assign(o.name);
  e.transform = m;
  e.box = o.localBox();
  e.extent = e.box;
  e.opacity = opacity;
  e.tint = o.tint;
  e.reach = Bounds{};
  e.digest = 0;
  e.blend = Blend::Blended;
  e.path.clear();
  e.resolvedPath.clear();
  e.missing = false;
  e.cornerRadius = 0;
  e.strokeColor = Color{};
  e.strokeWidth = 0;
  e.strokeBlend = Blend::Blended;
  e.wholePixels = inWhole_;
  e.pixelOrigin = inWhole_ ? wholeOrigin_ : Point{};
  e.pixelStep = inWhole_ ? wholeStep_ : 1;
  e.text.clear();
  e.font.clear();
  e.fontSize = 0;
  e.boxWidth = 0;
  e.align = TextAlign::Fill;
  return e;
}

// A box that only touches the screen's edge is outside, as is one that is not valid.
bool DrawList::outside(const Bounds& b) const {
  return !b.valid || b.xMax <= 0 || b.yMax <= 0 || b.xMin >= screen_.width || b.yMin >= screen_.height;
}

void DrawList::hold(const std::string& resolvedPath) {
  if (resolvedPath.empty()) return;
  if (heldCount_ == held_.size()) held_.emplace_back();
  held_[heldCount_++].assign(resolvedPath);
}

// What an object holds that is not drawn for the moment (hidden, or
// wholly see-through) still belongs to the screen.
void DrawList::holdAll(const DisplayObject& o) {
  // Unlike a hidden object, one with drawn off holds nothing, and neither does anything below it.
  if (!o.drawn) return;
  if (o.kind() == Kind::Image) hold(static_cast<const Image&>(o).resolvedPath);
  if (o.isGroup())
    for (const auto& child : static_cast<const Group&>(o).children()) holdAll(*child);
}

// An object with wholePixels starts its own pixel grid at its origin on screen, for itself and all
// below it. The outer grid is put back afterwards, so siblings that follow are not affected.
void DrawList::walk(const DisplayObject& o, const Affine& m, double opacity) {
  if (!o.wholePixels) {
    walkObject(o, m, opacity);
    return;
  }
  const bool outerWhole = inWhole_;
  const Point outerOrigin = wholeOrigin_;
  const int outerStep = wholeStep_;
  inWhole_ = true;
  wholeOrigin_ = m.apply({0, 0});
  wholeStep_ = std::max(1, o.pixelStep);
  walkObject(o, m, opacity);
  inWhole_ = outerWhole;
  wholeOrigin_ = outerOrigin;
  wholeStep_ = outerStep;
}

// Adds an entry for a leaf, or goes through a group's children in order, so later children paint
// over earlier ones. Each case computes its screen box first and calls add only for what will be
// painted.
void DrawList::walkObject(const DisplayObject& o, const Affine& m, double opacity) {
  switch (o.kind()) {
    case Kind::Group: {
      for (const auto& child : static_cast<const Group&>(o).children()) {
        if (!child->drawn) continue;
        if (!child->isVisible || child->alpha <= 0) {
          holdAll(*child);
          continue;
        }
        // Opacity multiplies down the tree: a child at 0.5 in a group at 0.5 paints at 0.25.
        walk(*child, m * child->localTransform(), opacity * child->alpha);
      }
      break;
    }
    case Kind::Image: {
      const auto& img = static_cast<const Image&>(o);
      const Bounds onScreen = transformed(m, img.localBox());
      // A picture that is off screen or too faint to show gets no entry, but its file is still
      // held.
      if (channelByte(img.tint.a * opacity) == 0 || outside(onScreen)) {
        hold(img.resolvedPath);
        break;
      }
      DrawEntry& e = add(DrawKind::Picture, o, m, opacity);
      e.bounds = onScreen;
      e.reach = onScreen;
      e.path.assign(img.path);
      e.resolvedPath.assign(img.resolvedPath);
      e.missing = img.missing || img.resolvedPath.empty();
      // A placeholder is opaque, and drawn without the tint.
      e.blend = e.missing ? blendAt(opacity, true) : blendAt(img.tint.a * opacity, img.opaque);
      break;
    }
    case Kind::Rect:
    case Kind::RoundedRect: {
      const auto& s = static_cast<const Shape&>(o);
      const bool fill = channelByte(s.tint.a * opacity) > 0;
      const bool stroke = s.strokeWidth > 0 && channelByte(s.strokeColor.a * opacity) > 0;
      const Bounds b = s.localBox();
      // The stroke is centred on the box's edge, so half of its width falls outside.
      const double out = std::max(s.strokeWidth, 0.0) / 2;
      const Bounds extent = grown(b, out, out);
      const Bounds onScreen = transformed(m, extent);
      if ((!fill && !stroke) || outside(onScreen)) break;
      DrawEntry& e = add(o.kind() == Kind::Rect ? DrawKind::Rect : DrawKind::RoundedRect, o, m, opacity);
      e.extent = extent;
      e.bounds = onScreen;
      e.reach = onScreen;
      const double hw = b.width() / 2, hh = b.height() / 2;
      // Capped at half the shorter side: a 100 by 40 box asking for 30 gets 20. The clamps in
      // inRounded rely on this cap.
      e.cornerRadius = o.kind() == Kind::RoundedRect ? std::clamp(s.cornerRadius, 0.0, std::min(hw, hh)) : 0;
      e.strokeColor = s.strokeColor;
      e.strokeWidth = s.strokeWidth;
      e.blend = blendAt(s.tint.a * opacity, true);
      e.strokeBlend = blendAt(s.strokeColor.a * opacity, true);
      break;
    }
    case Kind::Text: {
      const auto& t = static_cast<const Text&>(o);
      if (t.text.empty() || channelByte(t.tint.a * opacity) == 0) break;
      const Bounds b = t.localBox();
      Bounds extent = b, reach = b;
      if (t.boxWidth > 0) {
        // The lines, from the top of the box, centred across it.
        const double w = std::max(b.width(), t.lines ? t.lines->width : 0.0);
        const double h = t.lines ? t.lines->height : b.height();
        const double cx = (b.xMin + b.xMax) / 2;
        extent = Bounds{cx - w / 2, b.yMin, cx + w / 2, b.yMin + h, true};
        // Set at the window's own scale, lines come out a few percent wider
        // or narrower than measured at the text's size: a text is left out
        // only once it is well outside.
        reach = grown(extent, 0.1 * w + 0.25 * t.fontSize, 0);
      }
      if (outside(transformed(m, reach))) break;
      DrawEntry& e = add(DrawKind::Text, o, m, opacity);
      e.extent = extent;
      e.bounds = transformed(m, extent);
      e.reach = transformed(m, reach);
      e.text.assign(t.text);
      e.font.assign(t.font);
      e.fontSize = t.fontSize;
      e.boxWidth = t.boxWidth;
      e.align = t.boxWidth > 0 ? TextAlign::TopCentre : TextAlign::Fill;
      break;
    }
  }
}

// Fills in both digests of each entry as well as returning the list's signature. Whatever affects
// the painting must be added here, or Engine::draw will take a changed frame for the one on
// screen. The name is left out, since it paints nothing.
std::uint64_t DrawList::digest() {
  Signature list;
  list.add(screen_.width);
  list.add(screen_.height);
  list.add(static_cast<std::uint64_t>(count_));
  for (size_t i = 0; i < count_; ++i) {
    DrawEntry& e = entries_[i];
    Signature sig;
    sig.addEnum(e.kind);
    sig.add(e.opacity);
    sig.add(e.box);
    sig.add(e.tint);
    sig.addEnum(e.blend);
    switch (e.kind) {
      case DrawKind::Picture:
        sig.add(e.resolvedPath);
        sig.add(static_cast<std::uint64_t>(e.missing));
        break;
      case DrawKind::Rect:
      case DrawKind::RoundedRect:
        sig.add(e.cornerRadius);
        sig.add(e.strokeColor);
        sig.add(e.strokeWidth);
        sig.addEnum(e.strokeBlend);
        break;
      case DrawKind::Text:
        sig.add(e.text);
        sig.add(e.font);
        sig.add(e.fontSize);
        sig.add(e.boxWidth);
        sig.addEnum(e.align);
        break;
    }
    // Taken before the transform goes in, so an entry that only moves keeps its contentDigest
    // while its digest changes.
    e.contentDigest = sig.value();
    const Affine& m = e.transform;
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) sig.add(v);
    sig.add(static_cast<std::uint64_t>(e.wholePixels));
    if (e.wholePixels) {
      sig.add(e.pixelOrigin.x);
      sig.add(e.pixelOrigin.y);
      sig.add(static_cast<std::uint64_t>(e.pixelStep));
    }
    e.digest = sig.value();
    // The hash depends on order, so two entries that swap places change the signature.
    list.add(e.digest);
  }
  return list.value();
}

// Names may repeat; the first in paint order, the one furthest back, is returned, or null.
const DrawEntry* DrawList::find(const std::string& name) const {
  for (const DrawEntry& e : entries())
    if (e.name == name) return &e;
  return nullptr;
}

std::vector<const DrawEntry*> DrawList::at(Point p) const {
  std::vector<const DrawEntry*> out;
  for (size_t i = count_; i-- > 0;)
    if (entries_[i].covers(p)) out.push_back(&entries_[i]);
  return out;
}

// Goes down from the top until the named entry covers p or another one conceals it. The name is
// tested before hides, so an opaque entry does not conceal itself.
const DrawEntry* DrawList::seenAt(const std::string& name, Point p) const {
  for (size_t i = count_; i-- > 0;) {
    const DrawEntry& e = entries_[i];
    if (e.name == name && e.covers(p)) return &e;
    if (e.hides(p)) return nullptr;
  }
  return nullptr;
}

}  // namespace eng
