#include "engine/sdl/backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "engine/draw_list.h"
#include "engine/fonts.h"
#include "engine/media_info.h"
#include "engine/png_write.h"
#include "engine/screen.h"
#include "engine/sdl/quit_signals.h"
#include "pictures.h"
#include "prepared.h"
#include "shapes.h"
#include "texts.h"

namespace eng::sdl {

namespace {

// From an entry's local units to the window's pixels: the screen's fit
// after its own transform, and for an entry drawn at whole pixels (it, or
// a group around it, is so marked) the little move that puts that
// object's origin on a whole step of pixels.
Affine pixelTransform(const DrawEntry& e, const Affine& toPixels) {
  const Affine m = toPixels * e.transform;
  if (!e.wholePixels) return m;
  const Point o = toPixels.apply(e.pixelOrigin);
  constexpr double kFar = 1 << 24;
  if (!(std::fabs(o.x) < kFar && std::fabs(o.y) < kFar)) return m;
  const double step = std::max(1, e.pixelStep);
  return Affine::translate(std::round(o.x / step) * step - o.x, std::round(o.y / step) * step - o.y) * m;
}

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

struct SdlBackend::Impl {
  // Faults go to console, the backend's own (which follows the engine's).
  Impl(SDL_Renderer* r, FontTable fonts, const Console& console)
      : renderer(r),
        texts(r, std::move(fonts), console),
        pictures(r, time, console),
        prepared(r, time, pictures),
        shapes(r) {
    SDL_RendererInfo info;
    software = r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    targets = software && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
  }
  ~Impl() { dropLayer(); }

  SDL_Renderer* renderer;
  std::function<double()> clock = [] { return static_cast<double>(SDL_GetTicks64()); };
  FrameTime time;
  int viewW = 0, viewH = 0;  // the pixels of the window drawn last
  Texts texts;
  Pictures pictures;
  PreparedCopies prepared;
  Shapes shapes;
  // SDL's software renderer draws into a surface that keeps its pixels
  // from frame to frame (the window's own, or the one it was made on), so
  // a frame can be drawn where it changed alone; the others' output is
  // undefined after a present and is drawn whole.
  bool software = false;
  bool plain = false;  // every frame whole, every shape through the triangles
  bool wholeOnScreen = false;  // the output holds a whole frame at viewW x viewH
  bool lastPartial = false;    // the last draw drew only the areas in dirty
  bool lastNothing = false;    // and those were none: its pixels were on screen
  std::vector<std::uint64_t> shownPixels;  // the pixel digests of the frame on screen
  std::vector<SDL_Rect> dirty;
  std::vector<char> drawnThisFrame;
  // The bottom of the picture, kept: the first entries of a frame drawn
  // into a texture of the window's size and pixel format, from the second
  // frame in a row that draws them unchanged beneath something that
  // changed (the screen under an open drawer that scrolls). Frames that
  // begin with the same entries copy it in place of drawing them.
  bool targets = false;
  SDL_Texture* layer = nullptr;
  std::vector<std::uint64_t> layerDigests;  // the entries it holds, bottom first
  std::vector<std::uint64_t> lastDigests;   // the frame drawn last
  long layerUsed = 0;
  long layerMade = 0;  // the frame that made it

  void dropLayer() {
    if (layer) SDL_DestroyTexture(layer);
    layer = nullptr;
    layerDigests.clear();
  }

  // How many of the frame's first entries the layer holds (0: none).
  size_t layerFor(const DrawList& frame) const {
    if (!layer || layerDigests.empty() || layerDigests.size() >= frame.size()) return 0;
    const auto entries = frame.entries();
    for (size_t i = 0; i < layerDigests.size(); ++i)
      if (entries[i].digest != layerDigests[i]) return 0;
    return layerDigests.size();
  }

  void releaseUnused() {
    pictures.release();
    prepared.release();
    shapes.release(false);
    // A layer no frame has copied for a second goes.
    if (layer && time.frame - layerUsed > 30) dropLayer();
  }

  // Whether the frame's first entry paints every pixel of r: an opaque
  // picture, upright and copied one to one, over all of r. Nothing need
  // be cleared beneath it.
  bool firstCovers(const DrawList& frame, const Affine& toPixels, const SDL_Rect& r) const {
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

  void drawPicture(const DrawEntry& e, const Affine& m) {
    const SDL_Color c = vertexColor(e.tint, e.opacity);
    const Bounds& b = e.box;
    if (Picture* p = pictures.picture(e)) {
      if (prepared.draw(e, *p, m, c)) return;
      SDL_Texture* once = nullptr;
      SDL_Texture* t = prepared.turned(e, *p, m, once);
      if (!t) t = pictures.fullTexture(*p);
      if (t) {
        SDL_SetTextureBlendMode(t, blendMode(e.blend));
        shapes.quad(t, m, b.xMin, b.yMin, b.xMax, b.yMax, c);
        if (once) SDL_DestroyTexture(once);
        return;
      }
    }
    // The placeholder, untinted.
    if (SDL_Texture* t = pictures.placeholder()) {
      SDL_SetTextureBlendMode(t, blendMode(e.blend));
      shapes.quad(t, m, b.xMin, b.yMin, b.xMax, b.yMax, vertexColor(Color{}, e.opacity));
    }
  }

  // The box a text's texture is drawn over, in its local units.
  static Bounds textBox(const DrawEntry& e, const Texts::Texture& t) {
    const Bounds& b = e.box;
    if (e.align == TextAlign::Fill) return b;
    // The lines at the top, centred across.
    const double h = t.layoutHeight;
    const double w = t.w * h / t.h;
    const double cx = (b.xMin + b.xMax) / 2;
    return Bounds{cx - w / 2, b.yMin, cx + w / 2, b.yMin + h, true};
  }

  void drawText(const DrawEntry& e, const Affine& m) {
    const Texts::Texture* t = texts.texture(e, time.frame);
    if (!t || t->h <= 0) return;
    const Bounds b = textBox(e, *t);
    SDL_SetTextureBlendMode(t->texture, blendMode(e.blend));
    shapes.quad(t->texture, m, b.xMin, b.yMin, b.xMax, b.yMax, vertexColor(e.tint, e.opacity));
  }

  // A see-through picture at entries[0] and the texts after it, which lie
  // on it (a card with its name), out of one picture of them all; false
  // when they are to be drawn one by one.
  bool drawWithTexts(std::span<const DrawEntry> entries, const Affine& toPixels) {
    const DrawEntry& e = entries[0];
    if (!pictures.find(e.resolvedPath)) return false;
    Shapes::OnTile pic;
    const std::vector<Piece>* pieces = nullptr;
    pic.texture = prepared.kept(e, pixelTransform(e, toPixels), vertexColor(e.tint, e.opacity), pic.rect, pic.key,
                                &pieces);
    if (!pic.texture || !pieces || pieces->empty()) return false;
    textsOn.clear();
    for (const DrawEntry& t : entries.subspan(1)) {
      const Texts::Texture* tt = texts.texture(t, time.frame);
      if (!tt || tt->h <= 0) return false;
      const Bounds b = textBox(t, *tt);
      textsOn.push_back({tt->texture, pixelTransform(t, toPixels), b.xMin, b.yMin, b.xMax, b.yMax,
                         vertexColor(t.tint, t.opacity), blendMode(t.blend), t.contentDigest});
    }
    if (!shapes.drawWithTexts(pic, *pieces, textsOn)) return false;
    pictures.hold(e.resolvedPath);
    return true;
  }
  std::vector<Shapes::TextOn> textsOn;

  // A new screen's first frame: its new pictures decoded side by side
  // before it is drawn, and with them, on the same threads, the copies
  // that its draws would otherwise make for themselves one after another
  // (of the pictures decoded before too).
  void decodeNew(const DrawList& frame, const Affine& toPixels) {
    const auto entries = frame.entries();
    const auto isNew = [&](const DrawEntry& e) {
      return e.kind == DrawKind::Picture && !e.missing && !e.resolvedPath.empty() && !pictures.find(e.resolvedPath);
    };
    if (std::none_of(entries.begin(), entries.end(), isNew)) return;
    std::vector<PreparedCopies::Wanted> wants;
    std::map<PreparedCopies::Key, size_t> byKey;  // into wants
    std::set<size_t> mixed;  // asked for both opaque and blended: each draw makes its own
    std::map<std::string, std::vector<size_t>> byFile;
    size_t pending = 0;
    for (const DrawEntry& e : entries) {
      if (e.kind != DrawKind::Picture || e.missing || e.resolvedPath.empty()) continue;
      std::optional<PreparedCopies::Wanted> w = prepared.wanted(e, toPixels * e.transform, pending);
      if (!w) continue;
      if (auto it = byKey.find(w->key); it != byKey.end()) {
        if (wants[it->second].format != w->format) mixed.insert(it->second);
        continue;
      }
      pending += static_cast<size_t>(w->upright.rect.w) * static_cast<size_t>(w->upright.rect.h) * 4;
      byKey.emplace(w->key, wants.size());
      byFile[e.resolvedPath].push_back(wants.size());
      wants.push_back(std::move(*w));
    }
    std::vector<SDL_Surface*> made(wants.size(), nullptr);
    std::set<std::string> files;
    for (const auto& [file, list] : byFile) files.insert(file);
    pictures.decodeNew(frame, files, [&](const std::string& file, SDL_Surface* pixels) {
      auto it = byFile.find(file);
      if (it == byFile.end()) return;
      for (size_t i : it->second) {
        if (mixed.count(i)) continue;
        const PreparedCopies::Wanted& w = wants[i];
        if (w.upright.turn() == 0)
          made[i] = pictures.takeEarlyCopy(file, w.upright.rect.w, w.upright.rect.h, w.format);
        if (!made[i]) made[i] = PreparedCopies::make(pixels, w);
      }
    });
    for (size_t i = 0; i < wants.size(); ++i) prepared.adopt(wants[i], made[i]);
  }

  void drawEntry(const DrawEntry& e, const Affine& m) {
    switch (e.kind) {
      case DrawKind::Picture: drawPicture(e, m); break;
      case DrawKind::Rect:
      case DrawKind::RoundedRect: shapes.draw(e, m); break;
      case DrawKind::Text: drawText(e, m); break;
    }
  }

  // Entry i, or entries i and i + 1 together: a tile and the picture
  // that lies on it (a drawer's cell) come out of one picture of the two.
  // How many were drawn.
  size_t drawAt(std::span<const DrawEntry> entries, size_t i, const Affine& toPixels) {
    const DrawEntry& e = entries[i];
    const Affine m = pixelTransform(e, toPixels);
    if (!plain && e.kind == DrawKind::RoundedRect && i + 1 < entries.size() &&
        entries[i + 1].kind == DrawKind::Picture && !entries[i + 1].missing) {
      const DrawEntry& on = entries[i + 1];
      const Affine mo = pixelTransform(on, toPixels);
      Shapes::OnTile pic;
      if (pictures.find(on.resolvedPath)) {
        pic.texture = prepared.kept(on, mo, vertexColor(on.tint, on.opacity), pic.rect, pic.key);
        const int drawn = pic.texture ? shapes.drawWithPicture(e, m, pic) : 0;
        if (drawn == 2) {
          pictures.hold(on.resolvedPath);
          return 2;
        }
        if (drawn == 1) {
          drawEntry(on, mo);
          return 2;
        }
      }
    }
    if (!plain && e.kind == DrawKind::Picture && !e.missing && e.blend == Blend::Blended) {
      constexpr size_t kMostTexts = 4;
      size_t n = 1;
      while (n <= kMostTexts && i + n < entries.size() && entries[i + n].kind == DrawKind::Text) ++n;
      if (n > 1 && drawWithTexts(entries.subspan(i, n), toPixels)) return n;
    }
    drawEntry(e, m);
    return 1;
  }

  // An entry left as it is on screen: what it is drawn from stays in use.
  void keep(const DrawEntry& e, const Affine& m) {
    switch (e.kind) {
      case DrawKind::Picture:
        if (e.missing || e.resolvedPath.empty()) break;
        if (const Picture* p = pictures.find(e.resolvedPath)) {
          pictures.hold(e.resolvedPath);
          prepared.keep(e, *p, m);
        }
        break;
      case DrawKind::Text: texts.keep(e, time.frame); break;
      default: break;
    }
  }

  // Whether any part of the entry drawn under a clip comes out as the
  // entry drawn whole has it there: true of copies one to one, of shapes
  // and of turned pictures (SDL's triangles are set pixel by pixel, in
  // whole numbers), not of what SDL stretches (texts, placeholders).
  bool partsAsWhole(const DrawEntry& e, const Affine& m) const {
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
  static SDL_Rect pixelsOf(const Bounds& b, const Affine& toPixels, const SDL_Rect& area) {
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

  static bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
  }

  // Joins the rectangles that overlap or touch, until none do.
  static void merge(std::vector<SDL_Rect>& rs) {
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
  bool partialAreas(const DrawList& frame, const Affine& toPixels, const SDL_Rect& area) {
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
};

SdlBackend::SdlBackend(SDL_Renderer* renderer, std::unique_ptr<Audio> audio, FontTable fonts)
    : audio_(std::move(audio)), impl_(std::make_unique<Impl>(renderer, std::move(fonts), console())) {}

SdlBackend::~SdlBackend() = default;

std::optional<Size> SdlBackend::imageSize(const std::string& fullPath) {
  return impl_->pictures.headerSize(fullPath);
}

bool SdlBackend::quitRequested() const {
  if (quit_ || QuitSignals::raised()) return true;
  if (fullscreenLocked_) return false;  // a close waiting in the queue will be refused
  // While the game starts up nothing takes events from the queue: a window
  // closed meanwhile waits there.
  SDL_PumpEvents();
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

Size SdlBackend::measureText(const std::string& text, const std::string& font, double size, double boxWidth) {
  if (const std::optional<Size> s = impl_->texts.measure(text, font, size, boxWidth)) return *s;
  return roughTextSize(text, size, boxWidth);  // no font to measure with
}

void SdlBackend::setTextLanguage(const std::string& language) { impl_->texts.setLanguage(language); }

bool SdlBackend::openURL(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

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
      SDL_RenderSetClipRect(im.renderer, &r);
      if (base > 0) {
        SDL_SetTextureBlendMode(im.layer, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(im.renderer, im.layer, &r, &r);
      } else if (!im.firstCovers(frame, toPixels, r)) {
        SDL_SetRenderDrawColor(im.renderer, 0, 0, 0, 255);
        SDL_RenderFillRect(im.renderer, &r);
      }
      for (size_t i = base; i < entries.size();) {
        const SDL_Rect reach = Impl::pixelsOf(entries[i].reach, toPixels, area);
        if (!SDL_HasIntersection(&reach, &r)) {
          ++i;
          continue;
        }
        const size_t n = im.drawAt(entries, i, toPixels);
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

void SdlBackend::setFullscreen(bool on) {
  if (!window_) return;
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_SetWindowKeyboardGrab(window_, on ? SDL_TRUE : SDL_FALSE);
}

bool SdlBackend::fullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

std::optional<std::string> SdlBackend::snapshot(const DrawList& frame, const Bounds& area) {
  Impl& im = *impl_;
  SDL_Renderer* r = im.renderer;
  if (!r || !area.valid) return std::nullopt;
  // Drawn at the size the window is drawn at, so that nothing prepared for
  // it has to be made again; then scaled to one pixel a unit.
  int w = im.viewW, h = im.viewH;
  if (w <= 0 || h <= 0) SDL_GetRendererOutputSize(r, &w, &h);
  if (w <= 0 || h <= 0) return std::nullopt;
  const ScreenFit fit = fitScreen(w, h, frame.screen());
  const int outW = static_cast<int>(std::lround(area.xMax - area.xMin));
  const int outH = static_cast<int>(std::lround(area.yMax - area.yMin));
  SDL_Rect rect{static_cast<int>(std::floor(fit.x + area.xMin * fit.scale)),
                static_cast<int>(std::floor(fit.y + area.yMin * fit.scale)), 0, 0};
  rect.x = std::clamp(rect.x, 0, w);
  rect.y = std::clamp(rect.y, 0, h);
  rect.w = std::clamp(static_cast<int>(std::ceil(fit.x + area.xMax * fit.scale)), rect.x, w) - rect.x;
  rect.h = std::clamp(static_cast<int>(std::ceil(fit.y + area.yMax * fit.scale)), rect.y, h) - rect.y;
  if (rect.w <= 0 || rect.h <= 0 || outW <= 0 || outH <= 0) return std::nullopt;
  SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target) {
    console().print("cannot take a picture of the screen:", SDL_GetError());
    return std::nullopt;
  }
  SDL_Texture* before = SDL_GetRenderTarget(r);
  const bool wasPlain = im.plain;
  // Whole, into a picture of its own: the window keeps what it shows.
  setPlainDrawing(true);
  SDL_SetRenderTarget(r, target);
  draw(frame, w, h);
  std::vector<std::uint8_t> shot(static_cast<size_t>(rect.w) * rect.h * 3);
  std::optional<std::string> png;
  if (SDL_RenderReadPixels(r, &rect, SDL_PIXELFORMAT_RGB24, shot.data(), rect.w * 3) == 0) {
    // Each pixel of the photo the nearest of the window's.
    std::vector<std::uint8_t> rgb(static_cast<size_t>(outW) * outH * 3);
    for (int y = 0; y < outH; ++y) {
      const int sy = std::min(rect.h - 1, static_cast<int>((y + 0.5) * rect.h / outH));
      for (int x = 0; x < outW; ++x) {
        const int sx = std::min(rect.w - 1, static_cast<int>((x + 0.5) * rect.w / outW));
        const std::uint8_t* from = &shot[(static_cast<size_t>(sy) * rect.w + sx) * 3];
        std::uint8_t* to = &rgb[(static_cast<size_t>(y) * outW + x) * 3];
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
      }
    }
    png = encodePng(outW, outH, rgb.data(), static_cast<size_t>(outW) * 3);
  }
  if (!png) console().print("cannot take a picture of the screen:", SDL_GetError());
  SDL_SetRenderTarget(r, before);
  SDL_DestroyTexture(target);
  setPlainDrawing(wasPlain);
  // What the window shows is not what was drawn last: the next frame is
  // drawn whole.
  im.wholeOnScreen = false;
  return png;
}

void SdlBackend::releaseUnused() {
  impl_->time.now = impl_->clock();
  impl_->releaseUnused();
}

void SdlBackend::preload(const std::vector<Ahead>& pictures) { impl_->pictures.preload(pictures); }

void SdlBackend::expectPictures(std::unique_ptr<EarlyPictures> early) {
  Impl& im = *impl_;
  Pictures::CopyMaker maker;
  int w = 0, h = 0;
  if (im.renderer && im.prepared.makesAhead() && SDL_GetRendererOutputSize(im.renderer, &w, &h) == 0 && w > 0 &&
      h > 0) {
    // The copy of each picture at its own size on the screen as the
    // window shows it now (the size a screen's pictures are mostly drawn
    // at): the first frame takes the ones it draws at that size, upright.
    const double scale = fitScreen(w, h).scale;
    const Uint32 opaque = im.prepared.opaqueFormat();
    maker = [scale, opaque](SDL_Surface* px, const std::string& file) {
      PreparedCopies::Wanted want;
      want.upright.rect = {0, 0, static_cast<int>(std::lround(px->w * scale)),
                           static_cast<int>(std::lround(px->h * scale))};
      want.format = readImageHeader(file).opaque ? opaque : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
      if (want.upright.rect.w <= 0 || want.upright.rect.h <= 0) return Pictures::EarlyCopy{};
      return Pictures::EarlyCopy{PreparedCopies::make(px, want), want.upright.rect.w, want.upright.rect.h,
                                 want.format};
    };
  }
  im.pictures.expect(std::move(early), std::move(maker));
}

bool SdlBackend::decodeAhead() {
  impl_->time.now = impl_->clock();
  return impl_->pictures.decodeAhead();
}

size_t SdlBackend::heldAheadCount() const { return impl_->pictures.heldAheadCount(); }

void SdlBackend::setClock(std::function<double()> ms) { impl_->clock = std::move(ms); }

size_t SdlBackend::imageTextureCount() const { return impl_->pictures.count(); }

size_t SdlBackend::preparedTextureCount() const { return impl_->prepared.count(); }

size_t SdlBackend::imageBytes() const { return impl_->pictures.bytes() + impl_->prepared.bytes(); }

size_t SdlBackend::textTextureCount() const { return impl_->texts.textureCount(); }

size_t SdlBackend::textLayoutCount() const { return impl_->texts.layoutCount(); }

}  // namespace eng::sdl
