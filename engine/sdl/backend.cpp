#include "engine/sdl/backend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/log.h"
#include "engine/media_info.h"
#include "engine/sdl/quit_signals.h"

namespace eng::sdl {

namespace {

Uint8 channel(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

SDL_Color vertexColor(const Color& c, double alpha) {
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a * alpha)};
}

// Lines of a text as laid out in one font: split at line breaks and, in a
// box, wrapped at spaces so that no line is wider than the box (a word
// wider than the box keeps a line of its own).
struct Layout {
  std::vector<std::string> lines;
  int width = 0;   // the widest line, in the font's pixels
  int height = 0;  // of all the lines
};

int lineWidth(TTF_Font* font, const std::string& s) {
  int w = 0, h = 0;
  if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

Layout layoutText(TTF_Font* font, const std::string& text, double boxWidth) {
  Layout out;
  size_t start = 0;
  while (true) {
    const size_t nl = text.find('\n', start);
    const std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (boxWidth <= 0) {
      out.lines.push_back(para);
    } else {
      std::string line;
      size_t p = 0;
      bool any = false;
      while (p <= para.size()) {
        size_t sp = para.find(' ', p);
        if (sp == std::string::npos) sp = para.size();
        const std::string word = para.substr(p, sp - p);
        const std::string candidate = any ? line + " " + word : word;
        if (any && lineWidth(font, candidate) > boxWidth) {
          out.lines.push_back(line);
          line = word;
        } else {
          line = candidate;
        }
        any = true;
        p = sp + 1;
      }
      out.lines.push_back(line);
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  for (auto& l : out.lines) out.width = std::max(out.width, lineWidth(font, l));
  const int n = static_cast<int>(out.lines.size());
  out.height = TTF_FontHeight(font) + (n - 1) * TTF_FontLineSkip(font);
  return out;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string s;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) s += '\n';
    s += lines[i];
  }
  return s;
}

int pointSize(double size) { return std::max(1, static_cast<int>(std::lround(size))); }

long thousandths(double v) { return std::lround(v * 1000); }

// A text's texture is found by what it shows: its characters, its font's
// name, the point size it is rendered at and the sizes it was laid out for.
// Looking one up with a TextKeyView copies nothing.
struct TextKey {
  std::string text, font;
  int pt;
  long size, box;  // font size and box width, in thousandths of a unit
};
struct TextKeyView {
  std::string_view text, font;
  int pt;
  long size, box;
};
struct TextKeyLess {
  using is_transparent = void;
  template <class K>
  static auto tied(const K& k) {
    return std::make_tuple(k.pt, k.size, k.box, std::string_view(k.font), std::string_view(k.text));
  }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return tied(a) < tied(b);
  }
};

}  // namespace

struct SdlBackend::Impl {
  SDL_Renderer* renderer = nullptr;

  // Images: one texture per file for the whole run, made when first drawn.
  std::map<std::string, SDL_Texture*> images;  // null: could not be drawn
  std::set<std::string> tooLarge;               // reported once
  SDL_Texture* placeholder = nullptr;

  // Fonts by name, then by file and point size.
  FontTable fontTable;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts;
  std::set<std::string> badFonts, unknownNames, namesWithoutFile;  // reported once

  // Each text's texture keeps the layout it was made from.
  struct TextEntry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    double layoutHeight = 0;  // of the lines, at the text's own size
    long lastUsed = 0;
  };
  std::map<TextKey, TextEntry, TextKeyLess> texts;
  double textScale = 0;
  long frame = 0;
  size_t layouts = 0;

  std::vector<SDL_Vertex> verts;
  std::vector<int> indices;

  ~Impl() {
    for (auto& [k, t] : images)
      if (t) SDL_DestroyTexture(t);
    if (placeholder) SDL_DestroyTexture(placeholder);
    clearTexts();
    for (auto& [k, f] : fonts) TTF_CloseFont(f);
  }

  void clearTexts() {
    for (auto& [k, e] : texts)
      if (e.texture) SDL_DestroyTexture(e.texture);
    texts.clear();
  }

  // The font a name stands for, at a point size; null (reported once) when
  // the table has no file for it or the file cannot be read.
  TTF_Font* font(const std::string& name, int pt) {
    if (!name.empty() && name != "default" && !fontTable.all().count(name) && unknownNames.insert(name).second)
      print("unknown font:", name, "- using Arial");
    const std::string file = fontTable.fileFor(name);
    if (file.empty()) {
      if (namesWithoutFile.insert(name).second)
        print("no font file for", name.empty() ? "the default font" : name, "- texts in it are not drawn");
      return nullptr;
    }
    auto key = std::make_pair(file, pt);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    if (badFonts.count(file)) return nullptr;
    TTF_Font* f = TTF_OpenFont(file.c_str(), pt);
    if (!f) {
      badFonts.insert(file);
      print("font missing or unreadable:", file);
      return nullptr;
    }
    fonts[key] = f;
    return f;
  }

  SDL_Texture* makePlaceholder() {
    // A magenta and white checker crossed by two dark diagonals: nobody
    // takes it for a real picture.
    constexpr int n = 32;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* px = static_cast<Uint32*>(s->pixels);
    const int pitch = s->pitch / 4;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        Uint32 c = ((x / 8 + y / 8) % 2) ? 0xFFFFFFFFu : 0xFFFF00FFu;
        if (std::abs(x - y) <= 1 || std::abs(x + y - (n - 1)) <= 1) c = 0xFF282828u;
        px[y * pitch + x] = c;
      }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (t) {
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    }
    return t;
  }

  Layout layout(TTF_Font* f, const std::string& text, double boxWidth) {
    ++layouts;
    return layoutText(f, text, boxWidth);
  }

  bool refuseTooLarge(const std::string& path, const Size& s) {
    if (s.width <= kMaxImageSide && s.height <= kMaxImageSide) return false;
    if (tooLarge.insert(path).second)
      print("picture too large:", path, "claims", s.width, "x", s.height, "pixels, at most", kMaxImageSide,
            "a side");
    return true;
  }

  // The size a picture's header claims; nothing for an unreadable one or
  // one too large to decode.
  std::optional<Size> headerSize(const std::string& path) {
    const ImageHeader h = readImageHeader(path);
    if (!h.size || refuseTooLarge(path, *h.size)) return std::nullopt;
    return h.size;
  }

  SDL_Texture* imageTexture(const Image& img) {
    if (img.missing || img.resolvedPath.empty()) return nullptr;
    auto it = images.find(img.resolvedPath);
    if (it != images.end()) return it->second;
    SDL_Texture* t = nullptr;
    // Only a header that promises a picture of a sane size is decoded, and
    // what it decodes to is checked again.
    if (headerSize(img.resolvedPath)) {
      if (SDL_Surface* s = IMG_Load(img.resolvedPath.c_str())) {
        if (!refuseTooLarge(img.resolvedPath, Size{static_cast<double>(s->w), static_cast<double>(s->h)})) {
          t = SDL_CreateTextureFromSurface(renderer, s);
          if (!t) print("image could not be drawn:", img.path, SDL_GetError());
        }
        SDL_FreeSurface(s);
      } else {
        print("image could not be drawn:", img.path, IMG_GetError());
      }
    } else if (!tooLarge.count(img.resolvedPath)) {
      print("image could not be drawn:", img.path, "(not a readable PNG or JPEG)");
    }
    if (t) {
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    images[img.resolvedPath] = t;
    return t;
  }

  // The texture showing a text as it now is (null when it cannot be
  // drawn), made on the first frame that draws it.
  const TextEntry* textTexture(const Text& txt) {
    const TextKeyView key{txt.text, txt.font, pointSize(txt.fontSize * textScale), thousandths(txt.fontSize),
                          thousandths(txt.boxWidth)};
    auto it = texts.find(key);
    if (it == texts.end())
      it = texts.emplace(TextKey{txt.text, txt.font, key.pt, key.size, key.box}, renderText(txt, key.pt)).first;
    it->second.lastUsed = frame;
    return it->second.texture ? &it->second : nullptr;
  }

  TextEntry renderText(const Text& txt, int pt) {
    TextEntry e;
    TTF_Font* logicalFont = font(txt.font, pointSize(txt.fontSize));
    TTF_Font* f = logicalFont ? font(txt.font, pt) : nullptr;
    if (!f) return e;
    // The lines are those measured at the text's own size, so the picture
    // breaks where the measure did.
    const Layout logical = layout(logicalFont, txt.text, txt.boxWidth);
    e.layoutHeight = logical.height;
    TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
    const std::string joined = joinLines(logical.lines);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, joined.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!s) return e;
    e.texture = SDL_CreateTextureFromSurface(renderer, s);
    e.w = s->w;
    e.h = s->h;
    SDL_FreeSurface(s);
    if (e.texture) {
      SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    }
    return e;
  }

  // Texts not drawn for ten seconds give their textures back once many
  // have piled up.
  void trimTexts() {
    constexpr size_t kKeep = 256;
    constexpr long kIdleFrames = 300;
    if (texts.size() <= kKeep) return;
    for (auto it = texts.begin(); it != texts.end();) {
      if (frame - it->second.lastUsed > kIdleFrames) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = texts.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Geometry -------------------------------------------------------------

  SDL_Vertex vertex(const Affine& m, double x, double y, SDL_Color c, float u = 0, float v = 0) const {
    const Point p = m.apply({x, y});
    SDL_Vertex out;
    out.position = {static_cast<float>(p.x), static_cast<float>(p.y)};
    out.color = c;
    out.tex_coord = {u, v};
    return out;
  }

  void quad(SDL_Texture* tex, const Affine& m, double x0, double y0, double x1, double y1, SDL_Color c) {
    const SDL_Vertex v[4] = {vertex(m, x0, y0, c, 0, 0), vertex(m, x1, y0, c, 1, 0), vertex(m, x1, y1, c, 1, 1),
                             vertex(m, x0, y1, c, 0, 1)};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, tex, v, 4, idx, 6);
  }

  // The outline of a box with rounded corners, offset outwards by off (an
  // exact offset: corners of radius r + off, sharp once that reaches 0).
  // Each corner has seg + 1 points whatever the offset, so an inner and an
  // outer outline pair up point by point.
  static std::vector<Point> outline(double cx, double cy, double hw, double hh, double r, double off, int seg) {
    std::vector<Point> pts;
    const double sx[4] = {1, 1, -1, -1}, sy[4] = {-1, 1, 1, -1};
    const double start[4] = {-90, 0, 90, 180};
    for (int k = 0; k < 4; ++k) {
      const double ccx = cx + sx[k] * (hw - r), ccy = cy + sy[k] * (hh - r);
      const double rr = r + off;
      for (int i = 0; i <= seg; ++i) {
        if (r <= 0 || rr <= 0) {
          pts.push_back({ccx + sx[k] * rr, ccy + sy[k] * rr});
        } else {
          const double a = (start[k] + 90.0 * i / seg) * M_PI / 180.0;
          pts.push_back({ccx + rr * std::cos(a), ccy + rr * std::sin(a)});
        }
      }
    }
    return pts;
  }

  void fillPolygon(const Affine& m, const std::vector<Point>& pts, Point centre, SDL_Color c) {
    verts.clear();
    indices.clear();
    verts.push_back(vertex(m, centre.x, centre.y, c));
    for (auto& p : pts) verts.push_back(vertex(m, p.x, p.y, c));
    const int n = static_cast<int>(pts.size());
    for (int i = 0; i < n; ++i) {
      indices.push_back(0);
      indices.push_back(1 + i);
      indices.push_back(1 + (i + 1) % n);
    }
    SDL_RenderGeometry(renderer, nullptr, verts.data(), static_cast<int>(verts.size()), indices.data(),
                       static_cast<int>(indices.size()));
  }

  void ring(const Affine& m, const std::vector<Point>& outer, const std::vector<Point>& inner, SDL_Color c) {
    // The two triangles of each piece are not sent one after the other:
    // SDL's software renderer draws such a pair, when it makes an upright
    // rectangle, as a filled rectangle whose rounding leaves a seam beside
    // the triangles next to it.
    verts.clear();
    indices.clear();
    const int n = static_cast<int>(outer.size());
    for (int i = 0; i < n; ++i) {
      verts.push_back(vertex(m, outer[i].x, outer[i].y, c));
      verts.push_back(vertex(m, inner[i].x, inner[i].y, c));
    }
    for (int half = 0; half < 2; ++half)
      for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const int o0 = 2 * i, i0 = 2 * i + 1, o1 = 2 * j, i1 = 2 * j + 1;
        if (half == 0)
          indices.insert(indices.end(), {o0, o1, i1});
        else
          indices.insert(indices.end(), {o0, i1, i0});
      }
    SDL_RenderGeometry(renderer, nullptr, verts.data(), static_cast<int>(verts.size()), indices.data(),
                       static_cast<int>(indices.size()));
  }

  void drawShape(const Shape& s, const Affine& m, double alpha) {
    const Bounds b = s.localBox();
    const double hw = b.width() / 2, hh = b.height() / 2;
    const Point c{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    double r = s.kind() == Kind::RoundedRect ? std::clamp(s.cornerRadius, 0.0, std::min(hw, hh)) : 0;
    // Enough corner points for a smooth curve at the drawn size.
    const double pxScale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    const double rPx = (r + s.strokeWidth / 2) * pxScale;
    const int seg = r > 0 ? std::clamp(static_cast<int>(std::ceil(rPx / 3)) + 2, 3, 24) : 0;
    const SDL_Color fill = vertexColor(s.tint, alpha);
    if (fill.a > 0) fillPolygon(m, outline(c.x, c.y, hw, hh, r, 0, seg), c, fill);
    if (s.strokeWidth > 0) {
      const SDL_Color stroke = vertexColor(s.strokeColor, alpha);
      if (stroke.a > 0) {
        const double h = s.strokeWidth / 2;
        ring(m, outline(c.x, c.y, hw, hh, r, h, seg),
             outline(c.x, c.y, std::max(hw - h, 0.0) + h, std::max(hh - h, 0.0) + h, r, -h, seg), stroke);
      }
    }
  }

  void drawImage(const Image& img, const Affine& m, double alpha) {
    const Bounds b = img.localBox();
    if (SDL_Texture* t = imageTexture(img)) {
      quad(t, m, b.xMin, b.yMin, b.xMax, b.yMax, vertexColor(img.tint, alpha));
      return;
    }
    if (!placeholder) placeholder = makePlaceholder();
    if (placeholder) quad(placeholder, m, b.xMin, b.yMin, b.xMax, b.yMax, vertexColor(Color{}, alpha));
  }

  void drawText(const Text& txt, const Affine& m, double alpha) {
    if (txt.text.empty()) return;
    const TextEntry* e = textTexture(txt);
    if (!e || e->h <= 0) return;
    const Bounds b = txt.localBox();
    const SDL_Color c = vertexColor(txt.tint, alpha);
    if (txt.boxWidth <= 0) {
      // One line fills the box that was measured for it.
      quad(e->texture, m, b.xMin, b.yMin, b.xMax, b.yMax, c);
      return;
    }
    // In a box: the lines at the top, centred across.
    const double h = e->layoutHeight;
    const double w = e->w * h / e->h;
    const double cx = (b.xMin + b.xMax) / 2;
    quad(e->texture, m, cx - w / 2, b.yMin, cx + w / 2, b.yMin + h, c);
  }

  void drawObject(const DisplayObject& o, const Affine& m, double alpha) {
    switch (o.kind()) {
      case Kind::Group:
        for (const auto& child : static_cast<const Group&>(o).children()) {
          if (!child->isVisible || child->alpha <= 0) continue;
          drawObject(*child, m * child->localTransform(), alpha * child->alpha);
        }
        break;
      case Kind::Image:
        drawImage(static_cast<const Image&>(o), m, alpha);
        break;
      case Kind::Rect:
      case Kind::RoundedRect:
        drawShape(static_cast<const Shape&>(o), m, alpha);
        break;
      case Kind::Text:
        drawText(static_cast<const Text&>(o), m, alpha);
        break;
    }
  }
};

SdlBackend::SdlBackend(SDL_Renderer* renderer, std::unique_ptr<Audio> audio, FontTable fonts)
    : audio_(std::move(audio)), impl_(std::make_unique<Impl>()) {
  impl_->renderer = renderer;
  impl_->fontTable = std::move(fonts);
}

SdlBackend::~SdlBackend() = default;

std::optional<Size> SdlBackend::imageSize(const std::string& fullPath) { return impl_->headerSize(fullPath); }

bool SdlBackend::quitRequested() const {
  if (quit_ || QuitSignals::raised()) return true;
  // While the game starts up nothing takes events from the queue: a window
  // closed meanwhile waits there.
  SDL_PumpEvents();
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

Size SdlBackend::measureText(const std::string& text, const std::string& font, double size, double boxWidth) {
  TTF_Font* f = impl_->font(font, pointSize(size));
  if (!f) {
    // No font to measure with: about half an em a character.
    size_t chars = 0;
    for (unsigned char c : text)
      if ((c & 0xC0) != 0x80) ++chars;
    const double w = 0.5 * size * static_cast<double>(chars);
    if (boxWidth <= 0) return {w, 1.2 * size};
    return {boxWidth, 1.2 * size * std::max(1.0, std::ceil(w / boxWidth))};
  }
  const Layout l = impl_->layout(f, text, boxWidth);
  return {boxWidth > 0 ? boxWidth : static_cast<double>(l.width), static_cast<double>(l.height)};
}

bool SdlBackend::openURL(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

void SdlBackend::draw(const DisplayObject& root, const Viewport& view) {
  Impl& im = *impl_;
  if (!im.renderer) return;
  ++im.frame;
  if (view.textScale() != im.textScale) {
    // A new window size: the texts are rendered afresh at its scale.
    im.clearTexts();
    im.textScale = view.textScale();
  }
  im.trimTexts();
  if (!root.isEffectivelyVisible()) return;
  SDL_SetRenderDrawBlendMode(im.renderer, SDL_BLENDMODE_BLEND);
  const Affine m = Affine::scale(view.sx(), view.sy()) * root.worldTransform();
  im.drawObject(root, m, std::clamp(root.effectiveAlpha(), 0.0, 1.0));
}

size_t SdlBackend::imageTextureCount() const {
  size_t n = 0;
  for (auto& [k, t] : impl_->images)
    if (t) ++n;
  return n;
}

size_t SdlBackend::textTextureCount() const {
  size_t n = 0;
  for (auto& [k, e] : impl_->texts)
    if (e.texture) ++n;
  return n;
}

size_t SdlBackend::textLayoutCount() const { return impl_->layouts; }

}  // namespace eng::sdl
