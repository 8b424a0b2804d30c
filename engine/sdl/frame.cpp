// The SDL backend's frames: drawn whole, or only where they changed, on
// the layer kept beneath them, and the areas drawn put on screen.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "backend_impl.h"
#include "engine/draw_list.h"
#include "engine/screen.h"

namespace eng::sdl {

namespace {

// What an entry paints in the window's pixels: its digest, or for one
// drawn at whole pixels what it shows and where it lands among them. The
// transform is taken to a 65536th of a pixel, so that the last bits that
// the move to a whole pixel leaves differently from one frame to the next
// count for nothing (the renderer decides on no finer grid).
std::uint64_t pixelDigest(const DrawEntry& e, const Affine& toPixels) {
  if (!e.wholePixels) return e.digest;
  const Affine m = pixelTransform(e, toPixels);
  std::uint64_t h = e.contentDigest;
  for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) {
    const double q = std::clamp(std::round(v * 65536), -9e15, 9e15);
    h = (h ^ static_cast<std::uint64_t>(static_cast<std::int64_t>(q))) * 0x100000001b3ull;
    h ^= h >> 29;
  }
  return h;
}

}  // namespace

void SdlBackend::Impl::dropLayer() {
  if (layer) SDL_DestroyTexture(layer);
  layer = nullptr;
  layerDigests.clear();
}

// How many of the frame's first entries the layer holds (0: none).
size_t SdlBackend::Impl::layerFor(const DrawList& frame) const {
  if (!layer || layerDigests.empty() || layerDigests.size() >= frame.size()) return 0;
  const auto entries = frame.entries();
  for (size_t i = 0; i < layerDigests.size(); ++i)
    if (entries[i].digest != layerDigests[i]) return 0;
  return layerDigests.size();
}

// Whether the frame's first entry paints every pixel of r: an opaque
// picture, upright and copied one to one, over all of r. Nothing need
// be cleared beneath it.
bool SdlBackend::Impl::firstCovers(const DrawList& frame, const Affine& toPixels, const SDL_Rect& r) const {
  if (frame.size() == 0) return false;
  const DrawEntry& e = frame.entries()[0];
  if (e.kind != DrawKind::Picture || e.blend != Blend::Opaque || e.missing || e.resolvedPath.empty()) return false;
  const Affine m = pixelTransform(e, toPixels);
  if (m.b != 0 || m.c != 0 || !prepared.copiesOneToOne(e, m)) return false;
  const Point p0 = m.apply({e.box.xMin, e.box.yMin}), p1 = m.apply({e.box.xMax, e.box.yMax});
  // The whole pixels a one-to-one copy of it takes.
  const double x0 = std::min(p0.x, p1.x), x1 = std::max(p0.x, p1.x), y0 = std::min(p0.y, p1.y),
               y1 = std::max(p0.y, p1.y);
  const long cx0 = std::lround(x0), cy0 = std::lround(y0);
  const long cx1 = cx0 + std::lround(x1 - x0), cy1 = cy0 + std::lround(y1 - y0);
  return cx0 <= r.x && cy0 <= r.y && cx1 >= r.x + r.w && cy1 >= r.y + r.h;
}

// Whether any part of the entry drawn under a clip comes out as the
// entry drawn whole has it there: true of copies one to one, of shapes
// and of turned pictures (SDL's triangles are set pixel by pixel, in
// whole numbers), not of what SDL stretches (texts, placeholders).
bool SdlBackend::Impl::partsAsWhole(const DrawEntry& e, const Affine& m) const {
  switch (e.kind) {
    case DrawKind::Rect:
    case DrawKind::RoundedRect: return true;
    case DrawKind::Text: return false;
    case DrawKind::Picture:
      if (e.missing || e.resolvedPath.empty()) return false;
      return !PreparedCopies::isUpright(m, e.box) || prepared.copiesOneToOne(e, m);
  }
  return false;
}

// The whole pixels an area of the logical screen touches, with a pixel
// more on each side, within the screen's area.
SDL_Rect SdlBackend::Impl::pixelsOf(const Bounds& b, const Affine& toPixels, const SDL_Rect& area) {
  const Point p0 = toPixels.apply({b.xMin, b.yMin}), p1 = toPixels.apply({b.xMax, b.yMax});
  constexpr double kFar = 1 << 24;
  const double x0 = std::clamp(std::floor(std::min(p0.x, p1.x)) - 1, -kFar, kFar);
  const double y0 = std::clamp(std::floor(std::min(p0.y, p1.y)) - 1, -kFar, kFar);
  const double x1 = std::clamp(std::ceil(std::max(p0.x, p1.x)) + 1, -kFar, kFar);
  const double y1 = std::clamp(std::ceil(std::max(p0.y, p1.y)) + 1, -kFar, kFar);
  const SDL_Rect r{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
  SDL_Rect out{0, 0, 0, 0};
  if (!SDL_IntersectRect(&r, &area, &out)) return SDL_Rect{0, 0, 0, 0};
  return out;
}

bool SdlBackend::Impl::contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Entries that paint their own opaque pixels over whatever lies beneath
// them, whatever it is: an opaque picture copied one to one (all of the
// pixels it takes), a see-through one copied one to one, untinted, from a
// kept copy cut in pieces (its opaque pieces: it copies them as they are,
// alone or as the picture of a composite, whose pixels there are its
// own). Only pieces large enough to spare some work count.
void SdlBackend::Impl::coversOf(const DrawEntry& e, const Affine& m, size_t i, const SDL_Rect& r,
                                std::vector<Cover>& out) const {
  constexpr long kLeast = 1024;  // pixels
  constexpr size_t kMost = 48;
  if (e.kind != DrawKind::Picture || e.missing || e.resolvedPath.empty() || m.b != 0 || m.c != 0) return;
  auto add = [&](const SDL_Rect& c) {
    SDL_Rect in{0, 0, 0, 0};
    if (out.size() < kMost && SDL_IntersectRect(&c, &r, &in) && static_cast<long>(in.w) * in.h >= kLeast)
      out.push_back(Cover{i, in});
  };
  if (e.blend == Blend::Opaque) {
    if (!prepared.copiesOneToOne(e, m)) return;
    const Point p0 = m.apply({e.box.xMin, e.box.yMin}), p1 = m.apply({e.box.xMax, e.box.yMax});
    const double x0 = std::min(p0.x, p1.x), x1 = std::max(p0.x, p1.x), y0 = std::min(p0.y, p1.y),
                 y1 = std::max(p0.y, p1.y);
    const long cx0 = std::lround(x0), cy0 = std::lround(y0);
    add(SDL_Rect{static_cast<int>(cx0), static_cast<int>(cy0), static_cast<int>(std::lround(x1 - x0)),
                 static_cast<int>(std::lround(y1 - y0))});
    return;
  }
  SDL_Rect at{0, 0, 0, 0};
  const std::vector<Piece>* pieces = prepared.keptPieces(e, m, vertexColor(e.tint, e.opacity), at);
  if (!pieces) return;
  for (const Piece& p : *pieces)
    if (p.opaque) add(SDL_Rect{at.x + p.src.x, at.y + p.src.y, p.src.w, p.src.h});
}

void SdlBackend::Impl::uncovered(const SDL_Rect& r, size_t from) {
  constexpr size_t kMostParts = 64;
  open.assign(1, r);
  for (const Cover& c : covers) {
    if (c.entry < from) continue;
    for (size_t k = 0; k < open.size() && open.size() < kMostParts;) {
      const SDL_Rect a = open[k];
      SDL_Rect in{0, 0, 0, 0};
      if (!SDL_IntersectRect(&a, &c.rect, &in)) {
        ++k;
        continue;
      }
      // What is left of a around it: above, below, to the left, to the right.
      const SDL_Rect parts[4] = {{a.x, a.y, a.w, in.y - a.y},
                                 {a.x, in.y + in.h, a.w, a.y + a.h - (in.y + in.h)},
                                 {a.x, in.y, in.x - a.x, in.h},
                                 {in.x + in.w, in.y, a.x + a.w - (in.x + in.w), in.h}};
      open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
      for (const SDL_Rect& part : parts)
        if (part.w > 0 && part.h > 0) open.insert(open.begin() + static_cast<std::ptrdiff_t>(k++), part);
    }
  }
}

// Joins the rectangles that overlap or touch, until none do.
void SdlBackend::Impl::merge(std::vector<SDL_Rect>& rs) {
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < rs.size(); ++i)
      for (size_t j = i + 1; j < rs.size(); ++j) {
        const SDL_Rect a = rs[i], b = rs[j];
        if (a.x > b.x + b.w || b.x > a.x + a.w || a.y > b.y + b.h || b.y > a.y + a.h) continue;
        SDL_UnionRect(&a, &b, &rs[i]);
        rs.erase(rs.begin() + static_cast<std::ptrdiff_t>(j));
        joined = true;
        --j;
      }
  }
}

// The rectangles of the window to draw the frame in, or nothing when it
// is to be drawn whole: after a redraw, on another renderer, when most
// of it changed. Each entry that must be drawn whole to look the same
// and reaches into a rectangle widens it to hold all of that entry.
bool SdlBackend::Impl::partialAreas(const DrawList& frame, const Affine& toPixels, const SDL_Rect& area) {
  constexpr size_t kMostAreas = 16;
  if (!software || plain || !wholeOnScreen || frame.changedAll()) return false;
  if (frame.changed().size() > 8 * kMostAreas) return false;
  dirty.clear();
  for (const Bounds& b : frame.changed()) {
    const SDL_Rect r = pixelsOf(b, toPixels, area);
    if (r.w > 0 && r.h > 0) dirty.push_back(r);
  }
  const double half = 0.5 * static_cast<double>(area.w) * area.h;
  for (;;) {
    merge(dirty);
    double covered = 0;
    for (const SDL_Rect& r : dirty) covered += static_cast<double>(r.w) * r.h;
    if (dirty.size() > kMostAreas || covered > half) return false;
    bool widened = false;
    for (const DrawEntry& e : frame.entries()) {
      const Affine m = pixelTransform(e, toPixels);
      const SDL_Rect whole = pixelsOf(e.reach, toPixels, area);
      if (whole.w <= 0 || whole.h <= 0) continue;
      for (SDL_Rect& r : dirty) {
        if (!SDL_HasIntersection(&whole, &r) || contains(r, whole) || partsAsWhole(e, m)) continue;
        const SDL_Rect before = r;
        SDL_UnionRect(&before, &whole, &r);
        widened = true;
      }
    }
    if (!widened) return true;
  }
}

void SdlBackend::draw(const DrawList& frame) {
  int w = 0, h = 0;
  if (impl_->renderer) SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  if (shown_) {
    w = std::min(w, shown_->first);
    h = std::min(h, shown_->second);
  }
  draw(frame, w, h);
}

void SdlBackend::draw(const DrawList& frame, int pixelW, int pixelH) {
  Impl& im = *impl_;
  if (!im.renderer) return;
  ++im.time.frame;
  im.time.now = im.clock();
  const ScreenFit fit = fitScreen(pixelW, pixelH, frame.screen());
  // A new window size: the texts are rendered afresh at its scale (so that
  // they stay crisp), and the pictures prepared for the old one are of no
  // more use.
  im.texts.setScale(fit.scale);
  // The screen's own area: black beneath the game, and nothing of the game
  // (a cup sliding in from beyond the edge) drawn into the margins.
  const SDL_Rect area{static_cast<int>(std::lround(fit.x)), static_cast<int>(std::lround(fit.y)),
                      static_cast<int>(std::lround(fit.x + fit.width())) - static_cast<int>(std::lround(fit.x)),
                      static_cast<int>(std::lround(fit.y + fit.height())) - static_cast<int>(std::lround(fit.y))};
  im.shapes.beginFrame(im.time.frame, area);
  if (pixelW != im.viewW || pixelH != im.viewH) {
    im.wholeOnScreen = false;
    im.dropLayer();
    im.shapes.release(true);
    im.prepared.clear();
    im.viewW = pixelW;
    im.viewH = pixelH;
  }
  im.texts.trim(im.time.frame);
  const Affine toPixels = Affine::translate(fit.x, fit.y) * Affine::scale(fit.scale, fit.scale);
  im.decodeNew(frame, toPixels);
  const auto entries = frame.entries();
  const bool margins = area.x > 0 || area.y > 0 || area.w < pixelW || area.h < pixelH;
  // The picture from its first entry up to entry `to`, on the margin
  // colour and black, into whatever the renderer draws into now.
  auto drawWhole = [&](size_t to) {
    // Nothing to clear beneath a picture that covers the whole window.
    if (margins || im.plain || !im.firstCovers(frame, toPixels, area)) {
      SDL_SetRenderDrawColor(im.renderer, channelByte(margin_.r), channelByte(margin_.g), channelByte(margin_.b), 255);
      SDL_RenderClear(im.renderer);
    }
    if (margins) {
      SDL_SetRenderDrawColor(im.renderer, 0, 0, 0, 255);
      SDL_RenderFillRect(im.renderer, &area);
      SDL_RenderSetClipRect(im.renderer, &area);
    }
    for (size_t i = 0; i < to;) i += im.drawAt(entries.first(to), i, toPixels);
    SDL_RenderSetClipRect(im.renderer, nullptr);
  };
  // A frame whose entries all paint what those of the frame on screen
  // paint (a title drawn at whole pixels that moved by less than one) is
  // not drawn at all.
  im.lastNothing = false;
  bool samePixels =
      !im.plain && im.wholeOnScreen && !frame.changedAll() && entries.size() == im.shownPixels.size();
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::uint64_t d = pixelDigest(entries[i], toPixels);
    if (samePixels && d != im.shownPixels[i]) samePixels = false;
    if (!samePixels) break;
  }
  if (samePixels) {
    for (const DrawEntry& e : entries) im.keep(e, pixelTransform(e, toPixels));
    im.dirty.clear();
    im.lastPartial = true;
    im.lastNothing = true;
    im.lastDigests.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) im.lastDigests[i] = entries[i].digest;
    for (const std::string& file : frame.held()) im.pictures.hold(file);
    im.releaseUnused();
    return;
  }
  im.shownPixels.resize(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) im.shownPixels[i] = pixelDigest(entries[i], toPixels);
  size_t base = im.plain ? 0 : im.layerFor(frame);
  if (im.partialAreas(frame, toPixels, area)) {
    // Only where the frame changed: each area on black (or the layer),
    // with the entries that reach into it; the rest of the picture stays
    // as it is.
    im.drawnThisFrame.assign(entries.size(), 0);
    for (const SDL_Rect& r : im.dirty) {
      // Beneath what entries above paint over anything (the cards of a
      // strip), the layer, the black and opaque pictures are drawn only
      // where they leave open.
      im.covers.clear();
      for (size_t i = base; i < entries.size(); ++i) {
        const SDL_Rect reach = Impl::pixelsOf(entries[i].reach, toPixels, area);
        if (SDL_HasIntersection(&reach, &r)) im.coversOf(entries[i], pixelTransform(entries[i], toPixels), i, r, im.covers);
      }
      auto inOpen = [&](size_t from, auto&& draw) {
        if (im.covers.empty() || im.covers.back().entry < from) {
          SDL_RenderSetClipRect(im.renderer, &r);
          draw(r);
          return;
        }
        im.uncovered(r, from);
        for (const SDL_Rect& part : im.open) {
          SDL_RenderSetClipRect(im.renderer, &part);
          draw(part);
        }
        SDL_RenderSetClipRect(im.renderer, &r);
      };
      SDL_RenderSetClipRect(im.renderer, &r);
      if (base > 0) {
        SDL_SetTextureBlendMode(im.layer, SDL_BLENDMODE_NONE);
        inOpen(base, [&](const SDL_Rect& part) { SDL_RenderCopy(im.renderer, im.layer, &part, &part); });
      } else if (!im.firstCovers(frame, toPixels, r)) {
        SDL_SetRenderDrawColor(im.renderer, 0, 0, 0, 255);
        inOpen(base, [&](const SDL_Rect& part) { SDL_RenderFillRect(im.renderer, &part); });
      }
      SDL_RenderSetClipRect(im.renderer, &r);
      for (size_t i = base; i < entries.size();) {
        const SDL_Rect reach = Impl::pixelsOf(entries[i].reach, toPixels, area);
        if (!SDL_HasIntersection(&reach, &r)) {
          ++i;
          continue;
        }
        const DrawEntry& e = entries[i];
        size_t n = 0;
        if (e.kind == DrawKind::Picture && e.blend == Blend::Opaque &&
            im.partsAsWhole(e, pixelTransform(e, toPixels))) {
          // Drawn alone (drawAt joins no other entry to an opaque picture).
          inOpen(i + 1, [&](const SDL_Rect&) { n = im.drawAt(entries, i, toPixels); });
          if (n == 0) {  // all of it covered here
            ++i;
            continue;
          }
        } else {
          n = im.drawAt(entries, i, toPixels);
        }
        for (size_t k = i; k < i + n; ++k) im.drawnThisFrame[k] = 1;
        i += n;
      }
    }
    SDL_RenderSetClipRect(im.renderer, nullptr);
    for (size_t i = 0; i < entries.size(); ++i)
      if (!im.drawnThisFrame[i]) im.keep(entries[i], pixelTransform(entries[i], toPixels));
    im.lastPartial = true;
  } else {
    if (im.targets && !im.plain && im.wholeOnScreen) {
      // The entries at the bottom that this frame and the one before share,
      // beneath some that changed: kept from now on, and kept afresh when
      // more of them than the layer holds have come to rest (the drawer's
      // backdrop over a button that was still springing back when the
      // layer was made).
      size_t same = 0;
      while (same < entries.size() && same < im.lastDigests.size() && entries[same].digest == im.lastDigests[same])
        ++same;
      // (Kept afresh every third frame at most: a screen coming to rest
      // bit by bit would have it made every frame.)
      const bool again = base == 0 || im.time.frame - im.layerMade >= 3;
      if (same >= 2 && same > base && same < entries.size() && again) {
        im.dropLayer();
        SDL_Window* win = SDL_RenderGetWindow(im.renderer);
        Uint32 format = win ? SDL_GetWindowPixelFormat(win) : Uint32{SDL_PIXELFORMAT_ARGB8888};
        if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_ARGB8888;
        im.layer = SDL_CreateTexture(im.renderer, format, SDL_TEXTUREACCESS_TARGET, pixelW, pixelH);
        if (im.layer && SDL_SetRenderTarget(im.renderer, im.layer) == 0) {
          drawWhole(same);
          SDL_SetRenderTarget(im.renderer, nullptr);
          for (size_t i = 0; i < same; ++i) im.layerDigests.push_back(entries[i].digest);
          base = same;
          im.layerMade = im.time.frame;
        } else {
          im.dropLayer();
        }
      }
    }
    if (base > 0) {
      // The layer holds the pixels drawn on; beyond them (a window shown
      // smaller than the renderer's output) the margin colour, as a frame
      // drawn whole has it.
      int outW = 0, outH = 0;
      SDL_GetRendererOutputSize(im.renderer, &outW, &outH);
      if (outW > pixelW || outH > pixelH) {
        SDL_SetRenderDrawColor(im.renderer, channelByte(margin_.r), channelByte(margin_.g), channelByte(margin_.b), 255);
        SDL_RenderClear(im.renderer);
      }
      const SDL_Rect all{0, 0, pixelW, pixelH};
      SDL_SetTextureBlendMode(im.layer, SDL_BLENDMODE_NONE);
      SDL_RenderCopy(im.renderer, im.layer, nullptr, &all);
      if (margins) SDL_RenderSetClipRect(im.renderer, &area);
      for (size_t i = 0; i < base; ++i) im.keep(entries[i], pixelTransform(entries[i], toPixels));
      for (size_t i = base; i < entries.size();) i += im.drawAt(entries, i, toPixels);
      SDL_RenderSetClipRect(im.renderer, nullptr);
    } else {
      drawWhole(entries.size());
    }
    im.lastPartial = false;
    im.wholeOnScreen = true;
  }
  if (base > 0) im.layerUsed = im.time.frame;
  im.lastDigests.resize(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) im.lastDigests[i] = entries[i].digest;
  for (const std::string& file : frame.held()) im.pictures.hold(file);
  im.releaseUnused();
}

void SdlBackend::setMarginColor(Color c) {
  margin_ = c;
  impl_->dropLayer();
  impl_->wholeOnScreen = false;
}

void SdlBackend::present() {
  Impl& im = *impl_;
  if (!im.renderer) return;
  SDL_Window* win = SDL_RenderGetWindow(im.renderer);
  if (!im.lastPartial) {
    SDL_RenderPresent(im.renderer);
    return;
  }
  // The software renderer's present puts the whole window surface on
  // screen; the areas drawn are enough.
  SDL_RenderFlush(im.renderer);
  if (win && !im.dirty.empty())
    SDL_UpdateWindowSurfaceRects(win, im.dirty.data(), static_cast<int>(im.dirty.size()));
}

void SdlBackend::setPlainDrawing(bool on) {
  impl_->plain = on;
  impl_->shapes.setCopies(!on);
  impl_->prepared.setPieces(!on);
  if (on) impl_->lastPartial = false;
}

std::span<const SDL_Rect> SdlBackend::lastAreas() const {
  if (!impl_->lastPartial) return {};
  return {impl_->dirty.data(), impl_->dirty.size()};
}

bool SdlBackend::lastDrawnWhole() const { return !impl_->lastPartial; }

bool SdlBackend::lastDrewNothing() const { return impl_->lastPartial && impl_->lastNothing; }

}  // namespace eng::sdl
