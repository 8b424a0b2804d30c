#include "engine/sdl/backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "backend_impl.h"
#include "engine/draw_list.h"
#include "engine/fonts.h"
#include "engine/media_info.h"
#include "engine/screen.h"
#include "engine/sdl/quit_signals.h"

namespace eng::sdl {

Affine pixelTransform(const DrawEntry& e, const Affine& toPixels) {
  const Affine m = toPixels * e.transform;
  if (!e.wholePixels) return m;
  const Point o = toPixels.apply(e.pixelOrigin);
  constexpr double kFar = 1 << 24;
  if (!(std::fabs(o.x) < kFar && std::fabs(o.y) < kFar)) return m;
  const double step = std::max(1, e.pixelStep);
  return Affine::translate(std::round(o.x / step) * step - o.x, std::round(o.y / step) * step - o.y) * m;
}

void SdlBackend::Impl::releaseUnused() {
  pictures.release();
  prepared.release();
  shapes.release(false);
  // A layer no frame has copied for a second goes.
  if (layer && time.frame - layerUsed > 30) dropLayer();
}

void SdlBackend::Impl::drawPicture(const DrawEntry& e, const Affine& m) {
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
Bounds SdlBackend::Impl::textBox(const DrawEntry& e, const Texts::Texture& t) {
  const Bounds& b = e.box;
  if (e.align == TextAlign::Fill) return b;
  // The lines at the top, centred across.
  const double h = t.layoutHeight;
  const double w = t.w * h / t.h;
  const double cx = (b.xMin + b.xMax) / 2;
  return Bounds{cx - w / 2, b.yMin, cx + w / 2, b.yMin + h, true};
}

void SdlBackend::Impl::drawText(const DrawEntry& e, const Affine& m) {
  const Texts::Texture* t = texts.texture(e, time.frame);
  if (!t || t->h <= 0) return;
  const Bounds b = textBox(e, *t);
  SDL_SetTextureBlendMode(t->texture, blendMode(e.blend));
  shapes.quad(t->texture, m, b.xMin, b.yMin, b.xMax, b.yMax, vertexColor(e.tint, e.opacity));
}

// A see-through picture at entries[0] and the texts after it, which lie
// on it (a card with its name), out of one picture of them all; false
// when they are to be drawn one by one.
bool SdlBackend::Impl::drawWithTexts(std::span<const DrawEntry> entries, const Affine& toPixels) {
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

// A new screen's first frame: its new pictures decoded side by side
// before it is drawn, and with them, on the same threads, the copies
// that its draws would otherwise make for themselves one after another
// (of the pictures decoded before too).
void SdlBackend::Impl::decodeNew(const DrawList& frame, const Affine& toPixels) {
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

void SdlBackend::Impl::drawEntry(const DrawEntry& e, const Affine& m) {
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
size_t SdlBackend::Impl::drawAt(std::span<const DrawEntry> entries, size_t i, const Affine& toPixels) {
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
void SdlBackend::Impl::keep(const DrawEntry& e, const Affine& m) {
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

SdlBackend::SdlBackend(SDL_Renderer* renderer, std::unique_ptr<Audio> audio, FontTable fonts)
    : audio_(std::move(audio)), impl_(std::make_unique<Impl>(renderer, std::move(fonts), console())) {}

SdlBackend::~SdlBackend() = default;

std::optional<Size> SdlBackend::imageSize(const std::string& fullPath) {
  return impl_->pictures.headerSize(fullPath);
}

bool SdlBackend::quitSeen() const { return quit_ || QuitSignals::raised(); }

bool SdlBackend::quitRequested() const {
  if (quitSeen()) return true;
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

void SdlBackend::setFullscreen(bool on) {
  if (!window_) return;
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_SetWindowKeyboardGrab(window_, on ? SDL_TRUE : SDL_FALSE);
}

bool SdlBackend::fullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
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
