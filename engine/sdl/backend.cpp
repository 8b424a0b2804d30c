#include "engine/sdl/backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/draw_list.h"
#include "engine/fonts.h"
#include "engine/screen.h"
#include "engine/sdl/quit_signals.h"
#include "pictures.h"
#include "prepared.h"
#include "shapes.h"
#include "texts.h"

namespace eng::sdl {

struct SdlBackend::Impl {
  // Faults go to console, the backend's own (which follows the engine's).
  Impl(SDL_Renderer* r, FontTable fonts, const Console& console)
      : renderer(r),
        texts(r, std::move(fonts), console),
        pictures(r, time, console),
        prepared(r, time, pictures),
        shapes(r) {}

  SDL_Renderer* renderer;
  std::function<double()> clock = [] { return static_cast<double>(SDL_GetTicks64()); };
  FrameTime time;
  int viewW = 0, viewH = 0;  // the pixels of the window drawn last
  Texts texts;
  Pictures pictures;
  PreparedCopies prepared;
  Shapes shapes;

  void releaseUnused() {
    pictures.release();
    prepared.release();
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

  void drawText(const DrawEntry& e, const Affine& m) {
    const Texts::Texture* t = texts.texture(e, time.frame);
    if (!t || t->h <= 0) return;
    const SDL_Color c = vertexColor(e.tint, e.opacity);
    const Bounds& b = e.box;
    SDL_SetTextureBlendMode(t->texture, blendMode(e.blend));
    if (e.align == TextAlign::Fill) {
      shapes.quad(t->texture, m, b.xMin, b.yMin, b.xMax, b.yMax, c);
      return;
    }
    // The lines at the top, centred across.
    const double h = t->layoutHeight;
    const double w = t->w * h / t->h;
    const double cx = (b.xMin + b.xMax) / 2;
    shapes.quad(t->texture, m, cx - w / 2, b.yMin, cx + w / 2, b.yMin + h, c);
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
  if (pixelW != im.viewW || pixelH != im.viewH) {
    im.prepared.clear();
    im.viewW = pixelW;
    im.viewH = pixelH;
  }
  im.texts.trim(im.time.frame);
  SDL_SetRenderDrawColor(im.renderer, channelByte(margin_.r), channelByte(margin_.g), channelByte(margin_.b), 255);
  SDL_RenderClear(im.renderer);
  // The screen's own area: black beneath the game, and nothing of the game
  // (a cup sliding in from beyond the edge) drawn into the margins.
  const SDL_Rect area{static_cast<int>(std::lround(fit.x)), static_cast<int>(std::lround(fit.y)),
                      static_cast<int>(std::lround(fit.x + fit.width())) - static_cast<int>(std::lround(fit.x)),
                      static_cast<int>(std::lround(fit.y + fit.height())) - static_cast<int>(std::lround(fit.y))};
  const bool margins = area.x > 0 || area.y > 0 || area.w < pixelW || area.h < pixelH;
  if (margins) {
    SDL_SetRenderDrawColor(im.renderer, 0, 0, 0, 255);
    SDL_RenderFillRect(im.renderer, &area);
    SDL_RenderSetClipRect(im.renderer, &area);
  }
  const Affine toPixels = Affine::translate(fit.x, fit.y) * Affine::scale(fit.scale, fit.scale);
  for (const DrawEntry& e : frame.entries()) {
    const Affine m = toPixels * e.transform;
    switch (e.kind) {
      case DrawKind::Picture: im.drawPicture(e, m); break;
      case DrawKind::Rect:
      case DrawKind::RoundedRect: im.shapes.draw(e, m); break;
      case DrawKind::Text: im.drawText(e, m); break;
    }
  }
  if (margins) SDL_RenderSetClipRect(im.renderer, nullptr);
  for (const std::string& file : frame.held()) im.pictures.hold(file);
  im.releaseUnused();
}

void SdlBackend::releaseUnused() {
  impl_->time.now = impl_->clock();
  impl_->releaseUnused();
}

void SdlBackend::preload(const std::vector<Ahead>& pictures) { impl_->pictures.preload(pictures); }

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
