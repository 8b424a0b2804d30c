#include "engine/sdl/backend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <deque>
#include <map>
#include <optional>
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

// Whether every pixel of an ARGB8888 surface is fully opaque.
bool allOpaque(const SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] >> 24) != 0xFF) return false;
  }
  return true;
}

// How a picture lies on screen when it is drawn upright or at a right
// angle: the whole pixels it covers, and how its own axes run there.
struct Upright {
  SDL_Rect rect{};
  bool swap = false;  // its width runs down the screen (a quarter turn)
  bool flipU = false, flipV = false;  // its width (height) runs against the screen's axis
  int turn() const { return (swap ? 4 : 0) | (flipU ? 2 : 0) | (flipV ? 1 : 0); }
};

// Further off an axis than this many pixels, from one end of the picture
// to the other, is a turn that needs the general path.
constexpr double kAxisSlack = 0.02;

std::optional<Upright> upright(const Affine& m, const Bounds& b) {
  const Point o = m.apply({b.xMin, b.yMin}), pu = m.apply({b.xMax, b.yMin}), pv = m.apply({b.xMin, b.yMax});
  const double ux = pu.x - o.x, uy = pu.y - o.y, vx = pv.x - o.x, vy = pv.y - o.y;
  Upright u;
  if (std::fabs(uy) <= kAxisSlack && std::fabs(vx) <= kAxisSlack) {
    u.flipU = ux < 0;
    u.flipV = vy < 0;
  } else if (std::fabs(ux) <= kAxisSlack && std::fabs(vy) <= kAxisSlack) {
    u.swap = true;
    u.flipU = uy < 0;
    u.flipV = vx < 0;
  } else {
    return std::nullopt;
  }
  const double x0 = o.x + std::min(0.0, ux) + std::min(0.0, vx), x1 = o.x + std::max(0.0, ux) + std::max(0.0, vx);
  const double y0 = o.y + std::min(0.0, uy) + std::min(0.0, vy), y1 = o.y + std::max(0.0, uy) + std::max(0.0, vy);
  constexpr double kFar = 1 << 24;  // beyond any window: the general path clips it
  if (!(std::fabs(x0) < kFar && std::fabs(x1) < kFar && std::fabs(y0) < kFar && std::fabs(y1) < kFar))
    return std::nullopt;
  // The size alone decides how many pixels it takes, wherever it stands,
  // so that copies of one picture at one size share one prepared copy.
  u.rect = {static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
            static_cast<int>(std::lround(x1 - x0)), static_cast<int>(std::lround(y1 - y0))};
  return u;
}

// A 64-bit FNV-1a hash, fed field by field.
class Signature {
 public:
  void add(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      h_ ^= (v >> (8 * i)) & 0xFF;
      h_ *= 0x100000001b3ull;
    }
  }
  // (memcpy, not std::bit_cast: the browser build's library lacks it.)
  void add(double v) {
    const double d = v == 0 ? 0.0 : v;
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    add(bits);
  }
  void add(bool v) { add(static_cast<std::uint64_t>(v ? 1 : 0)); }
  void add(const Color& c) {
    for (float f : {c.r, c.g, c.b, c.a}) add(static_cast<double>(f));
  }
  void add(std::string_view s) {
    add(static_cast<std::uint64_t>(s.size()));
    for (unsigned char ch : s) {
      h_ ^= ch;
      h_ *= 0x100000001b3ull;
    }
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

// Everything of an object that its drawing depends on.
void addObject(Signature& sig, const DisplayObject& o) {
  sig.add(static_cast<std::uint64_t>(o.kind()));
  const bool shown = o.isVisible && o.alpha > 0 && o.drawn;
  sig.add(shown);
  if (!shown) return;  // nothing of it is drawn, whatever else it holds
  sig.add(o.alpha);
  for (double v : {o.x, o.y, o.rotation, o.xScale, o.yScale, o.anchorX, o.anchorY, o.width, o.height}) sig.add(v);
  sig.add(o.tint);
  switch (o.kind()) {
    case Kind::Group: {
      const auto& kids = static_cast<const Group&>(o).children();
      sig.add(static_cast<std::uint64_t>(kids.size()));
      for (const auto& child : kids) addObject(sig, *child);
      break;
    }
    case Kind::Image: {
      const auto& img = static_cast<const Image&>(o);
      sig.add(img.resolvedPath);
      sig.add(img.missing);
      break;
    }
    case Kind::Rect:
    case Kind::RoundedRect: {
      const auto& sh = static_cast<const Shape&>(o);
      sig.add(sh.cornerRadius);
      sig.add(sh.strokeColor);
      sig.add(sh.strokeWidth);
      break;
    }
    case Kind::Text: {
      const auto& t = static_cast<const Text&>(o);
      sig.add(t.text);
      sig.add(t.font);
      for (double v : {t.fontSize, t.boxWidth, t.boxHeight}) sig.add(v);
      break;
    }
  }
}

// Drawn at all: visible, at non-zero opacity and drawn, and so are the
// groups holding it.
bool drawnWithGroups(const DisplayObject& o) {
  if (!o.isEffectivelyVisible()) return false;
  for (const DisplayObject* p = &o; p; p = p->parent())
    if (!p->drawn) return false;
  return true;
}

}  // namespace

struct SdlBackend::Impl {
  const SdlBackend* self = nullptr;  // its faults go to self's console
  SDL_Renderer* renderer = nullptr;
  std::function<double()> clock = [] { return static_cast<double>(SDL_GetTicks64()); };

  // The draw under way (or the last one): its number, its time, and the
  // pixels of its window.
  long frame = 0;
  double now = 0;
  int viewW = 0, viewH = 0;

  // Pictures: decoded when first drawn, and let go once no draw has met
  // them for kIdleMs. Their decoded pixels go sooner, once only prepared
  // copies have been drawn for kIdleMs, and are decoded again when a new
  // size needs them. Those that cannot be drawn are kept, to be reported
  // once.
  struct Picture {
    SDL_Surface* pixels = nullptr;   // ARGB8888, while needed
    SDL_Texture* texture = nullptr;  // at the file's size, for turned draws; made when one comes
    bool opaque = false;             // no pixel is less than fully opaque
    bool failed = false;             // it cannot be drawn
    bool textureFailed = false;
    long lastDraw = 0;
    double lastMs = 0;
    double pixelsMs = 0;  // when its pixels or its texture were last used
  };
  std::map<std::string, Picture> pictures;  // by full path
  std::deque<std::string> ahead;            // to decode before they are drawn
  std::set<std::string> heldAhead;          // decoded ahead, not drawn yet
  std::set<std::string> tooLarge;           // reported once
  SDL_Texture* placeholder = nullptr;

  // Pictures made ready at the pixel size and the quarter turn or mirroring
  // they are drawn at, to be copied one to one: SDL's software renderer
  // otherwise stretches every picture on every frame through a temporary
  // surface. One is kept from the second draw in a row that asks for it,
  // so that a size in the middle of a tween keeps none.
  struct PreparedKey {
    std::string path;
    int w, h, turn;
    // Spelled out: the browser build's library has no <=> for strings.
    bool operator<(const PreparedKey& o) const {
      return std::tie(path, w, h, turn) < std::tie(o.path, o.w, o.h, o.turn);
    }
  };
  struct Prepared {
    SDL_Texture* texture = nullptr;  // null: asked for once so far, or it could not be made
    bool failed = false;
    size_t bytes = 0;
    long lastDraw = 0;
    double lastMs = 0;
  };
  std::map<PreparedKey, Prepared> prepared;
  size_t preparedBytes = 0;
  Uint32 opaqueFormat = 0;  // for opaque pictures: the window's own, when the renderer takes it
  bool formatKnown = false;
  // SDL's software renderer stretches a picture on the processor: a copy
  // made for one draw costs what its stretching would. Other renderers
  // stretch on the graphics card.
  bool software = false;

  static constexpr double kIdleMs = 3000;
  // Prepared pictures beyond this many bytes are not kept (they are drawn
  // as they would be before a copy is kept); a single one beyond a quarter
  // of it neither.
  static constexpr size_t kPreparedBudget = size_t{64} << 20;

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
  size_t layouts = 0;

  std::vector<SDL_Vertex> verts;
  std::vector<int> indices;

  ~Impl() {
    clearPrepared();
    for (auto& [k, p] : pictures) freePicture(p);
    if (placeholder) SDL_DestroyTexture(placeholder);
    clearTexts();
    for (auto& [k, f] : fonts) TTF_CloseFont(f);
  }

  static void freePicture(Picture& p) {
    if (p.texture) SDL_DestroyTexture(p.texture);
    if (p.pixels) SDL_FreeSurface(p.pixels);
    p.texture = nullptr;
    p.pixels = nullptr;
  }

  void clearPrepared() {
    for (auto& [k, e] : prepared)
      if (e.texture) SDL_DestroyTexture(e.texture);
    prepared.clear();
    preparedBytes = 0;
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
      self->console().print("unknown font:", name, "- using Arial");
    const std::string file = fontTable.fileFor(name);
    if (file.empty()) {
      if (namesWithoutFile.insert(name).second)
        self->console().print("no font file for", name.empty() ? "the default font" : name, "- texts in it are not drawn");
      return nullptr;
    }
    auto key = std::make_pair(file, pt);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    if (badFonts.count(file)) return nullptr;
    TTF_Font* f = TTF_OpenFont(file.c_str(), pt);
    if (!f) {
      badFonts.insert(file);
      self->console().print("font missing or unreadable:", file);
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
    if (!overImageLimit(s)) return false;
    if (tooLarge.insert(path).second) self->console().line(tooLargeLine(path, s));
    return true;
  }

  // The size a picture's header claims; nothing for an unreadable one or
  // one too large to decode.
  std::optional<Size> headerSize(const std::string& path) {
    const ImageHeader h = readImageHeader(path);
    if (!h.size || refuseTooLarge(path, *h.size)) return std::nullopt;
    return h.size;
  }

  // The picture of an image (null when it cannot be drawn), decoded on
  // the first draw that shows it.
  Picture* picture(const Image& img) {
    if (img.missing || img.resolvedPath.empty()) return nullptr;
    auto it = pictures.find(img.resolvedPath);
    if (it == pictures.end()) {
      it = pictures.emplace(img.resolvedPath, Picture{}).first;
      decode(it->second, img);
    }
    Picture& p = it->second;
    if (!heldAhead.empty()) heldAhead.erase(img.resolvedPath);
    if (p.failed) return nullptr;
    p.lastDraw = frame;
    p.lastMs = now;
    return &p;
  }

  void preload(const std::vector<std::string>& fullPaths) {
    ahead.assign(fullPaths.begin(), fullPaths.end());
    heldAhead.clear();
  }

  bool decodeAhead() {
    while (!ahead.empty()) {
      const std::string full = ahead.front();
      ahead.pop_front();
      if (pictures.count(full)) continue;  // decoded already
      Image img;
      img.path = full;
      img.resolvedPath = full;
      auto it = pictures.emplace(full, Picture{}).first;
      decode(it->second, img);
      it->second.lastDraw = frame;
      it->second.lastMs = now;
      heldAhead.insert(full);
      return true;
    }
    return false;
  }

  // Decodes the file into p.pixels; on failure p is marked failed, with
  // one line.
  void decode(Picture& p, const Image& img) {
    p.pixelsMs = now;
    // Only a header that promises a picture of a sane size is decoded, and
    // what it decodes to is checked again.
    if (headerSize(img.resolvedPath)) {
      if (SDL_Surface* s = IMG_Load(img.resolvedPath.c_str())) {
        if (!refuseTooLarge(img.resolvedPath, Size{static_cast<double>(s->w), static_cast<double>(s->h)})) {
          p.pixels = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
          if (p.pixels)
            p.opaque = allOpaque(p.pixels);
          else
            self->console().print("image could not be drawn:", img.path, SDL_GetError());
        }
        SDL_FreeSurface(s);
      } else {
        self->console().print("image could not be drawn:", img.path, IMG_GetError());
      }
    } else if (!tooLarge.count(img.resolvedPath)) {
      self->console().print("image could not be drawn:", img.path, "(not a readable PNG or JPEG)");
    }
    p.failed = p.pixels == nullptr;
  }

  // The decoded pixels, decoded again if they were let go.
  SDL_Surface* pixelsOf(Picture& p, const Image& img) {
    if (!p.pixels && !p.failed) decode(p, img);
    p.pixelsMs = now;
    return p.pixels;
  }

  // A picture that belongs to what is on screen without being drawn now
  // (outside the window, or hidden for the moment) stays in use.
  void hold(const Image& img) {
    if (img.resolvedPath.empty()) return;
    auto it = pictures.find(img.resolvedPath);
    if (it == pictures.end()) return;
    it->second.lastDraw = frame;
    it->second.lastMs = now;
  }

  void holdAll(const DisplayObject& o) {
    if (!o.drawn) return;
    if (o.kind() == Kind::Image) hold(static_cast<const Image&>(o));
    if (o.isGroup())
      for (const auto& child : static_cast<const Group&>(o).children()) holdAll(*child);
  }

  // The picture at the file's own size, for the general path.
  SDL_Texture* fullTexture(Picture& p, const Image& img) {
    p.pixelsMs = now;
    if (p.texture || p.textureFailed) return p.texture;
    SDL_Surface* px = pixelsOf(p, img);
    if (!px) return nullptr;
    p.texture = SDL_CreateTextureFromSurface(renderer, px);
    if (!p.texture) {
      p.textureFailed = true;
      self->console().print("image could not be drawn:", img.path, SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
    return p.texture;
  }

  Uint32 formatForOpaque() {
    if (formatKnown) return opaqueFormat;
    formatKnown = true;
    opaqueFormat = SDL_PIXELFORMAT_ARGB8888;
    SDL_Window* win = SDL_RenderGetWindow(renderer);
    SDL_RendererInfo info;
    if (!win || SDL_GetRendererInfo(renderer, &info) != 0) return opaqueFormat;
    const Uint32 want = SDL_GetWindowPixelFormat(win);
    if (SDL_BYTESPERPIXEL(want) != 4 || SDL_ISPIXELFORMAT_ALPHA(want) || SDL_ISPIXELFORMAT_FOURCC(want))
      return opaqueFormat;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
      if (info.texture_formats[i] == want) opaqueFormat = want;
    return opaqueFormat;
  }

  // The picture stretched (linearly, as the renderer would) to the pixels
  // it covers, turned and mirrored as it lies there.
  SDL_Texture* prepare(Picture& p, const Image& img, const Upright& u, size_t& bytes) {
    SDL_Surface* px = pixelsOf(p, img);
    if (!px) return nullptr;
    const int w = u.rect.w, h = u.rect.h;
    const int sw = u.swap ? h : w, sh = u.swap ? w : h;  // in the picture's own orientation
    SDL_Surface* stretched = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!stretched) return nullptr;
    int rc = 0;
    if (sw == px->w && sh == px->h) {
      SDL_SetSurfaceBlendMode(px, SDL_BLENDMODE_NONE);
      rc = SDL_BlitSurface(px, nullptr, stretched, nullptr);
    } else {
      rc = SDL_SoftStretchLinear(px, nullptr, stretched, nullptr);
    }
    SDL_Surface* out = stretched;
    if (rc == 0 && u.turn() != 0) {
      out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
      if (out) {
        const auto* src = static_cast<const Uint8*>(stretched->pixels);
        for (int y = 0; y < h; ++y) {
          auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
          for (int x = 0; x < w; ++x) {
            int s = u.swap ? y : x, t = u.swap ? x : y;
            if (u.flipU) s = sw - 1 - s;
            if (u.flipV) t = sh - 1 - t;
            row[x] = reinterpret_cast<const Uint32*>(src + t * stretched->pitch)[s];
          }
        }
      }
      SDL_FreeSurface(stretched);
    }
    if (!out || rc != 0) {
      if (out) SDL_FreeSurface(out);
      return nullptr;
    }
    const Uint32 format = p.opaque ? formatForOpaque() : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* t = nullptr;
    if (format != out->format->format) {
      if (SDL_Surface* conv = SDL_ConvertSurfaceFormat(out, format, 0)) {
        SDL_FreeSurface(out);
        out = conv;
      }
    }
    t = SDL_CreateTexture(renderer, out->format->format, SDL_TEXTUREACCESS_STATIC, w, h);
    if (t && SDL_UpdateTexture(t, nullptr, out->pixels, out->pitch) != 0) {
      SDL_DestroyTexture(t);
      t = nullptr;
    }
    SDL_FreeSurface(out);
    if (t) bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    return t;
  }

  // Draws an upright (or right-angled) picture one to one from a prepared
  // copy; false when it takes the general path.
  bool drawPrepared(const Image& img, Picture& p, const Affine& m, const Bounds& b, SDL_Color c, bool opaque) {
    const std::optional<Upright> u = upright(m, b);
    if (!u) return false;
    if (u->rect.w <= 0 || u->rect.h <= 0) return true;  // covers no whole pixel
    const size_t bytes = static_cast<size_t>(u->rect.w) * static_cast<size_t>(u->rect.h) * 4;
    if (bytes > kPreparedBudget / 4) return false;
    auto [it, fresh] = prepared.try_emplace(PreparedKey{img.resolvedPath, u->rect.w, u->rect.h, u->turn()});
    Prepared& e = it->second;
    const bool askedLastDraw = !fresh && e.lastDraw == frame - 1;
    e.lastDraw = frame;
    e.lastMs = now;
    if (e.failed) return false;  // the general path draws it from now on
    if (!e.texture && askedLastDraw && preparedBytes + bytes <= kPreparedBudget) {
      e.texture = prepare(p, img, *u, e.bytes);
      if (!e.texture) {
        e.failed = true;
        return false;
      }
      preparedBytes += e.bytes;
    }
    if (e.texture) {
      copy(e.texture, u->rect, c, opaque);
      return true;
    }
    // Not kept (yet): on the software renderer a copy made for this draw
    // alone costs what stretching it would, and needs no texture at the
    // file's size. (That renderer also draws a quarter turn that is
    // mirrored as a half turn.)
    if (!software) return false;
    size_t onceBytes = 0;
    SDL_Texture* once = prepare(p, img, *u, onceBytes);
    if (!once) return false;
    copy(once, u->rect, c, opaque);
    SDL_DestroyTexture(once);
    return true;
  }

  void copy(SDL_Texture* t, const SDL_Rect& rect, SDL_Color c, bool opaque) {
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer, t, nullptr, &rect);
  }

  // Gives back what no draw has met for kIdleMs, decoded pixels that only
  // prepared copies have used for kIdleMs, and prepared sizes asked for
  // once and not again.
  void releaseUnused() {
    for (auto it = pictures.begin(); it != pictures.end();) {
      Picture& p = it->second;
      if (heldAhead.count(it->first)) {  // waits for the screen it was decoded for
        ++it;
        continue;
      }
      if (!p.failed && p.lastDraw != frame && now - p.lastMs >= kIdleMs) {
        freePicture(p);
        it = pictures.erase(it);
        continue;
      }
      if (now - p.pixelsMs >= kIdleMs) freePicture(p);
      ++it;
    }
    for (auto it = prepared.begin(); it != prepared.end();) {
      Prepared& e = it->second;
      const bool stale = e.texture ? e.lastDraw != frame && now - e.lastMs >= kIdleMs : e.lastDraw < frame - 1;
      if (stale) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        preparedBytes -= e.bytes;
        it = prepared.erase(it);
      } else {
        ++it;
      }
    }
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

  // Whether a box, transformed by m, lies wholly outside the window.
  bool offScreen(const Affine& m, double x0, double y0, double x1, double y1) const {
    Bounds s;
    for (const Point p : {Point{x0, y0}, Point{x1, y0}, Point{x0, y1}, Point{x1, y1}}) s.add(m.apply(p));
    return s.xMax <= 0 || s.yMax <= 0 || s.xMin >= viewW || s.yMin >= viewH;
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

  // Unblended where the colour is fully opaque: the same pixels, cheaper.
  void shapeBlend(SDL_Color c) {
    SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  }

  void drawShape(const Shape& s, const Affine& m, double alpha) {
    const Bounds b = s.localBox();
    const double out = std::max(s.strokeWidth, 0.0) / 2;
    if (offScreen(m, b.xMin - out, b.yMin - out, b.xMax + out, b.yMax + out)) return;
    const double hw = b.width() / 2, hh = b.height() / 2;
    const Point c{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    double r = s.kind() == Kind::RoundedRect ? std::clamp(s.cornerRadius, 0.0, std::min(hw, hh)) : 0;
    // Enough corner points for a smooth curve at the drawn size.
    const double pxScale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    const double rPx = (r + s.strokeWidth / 2) * pxScale;
    const int seg = r > 0 ? std::clamp(static_cast<int>(std::ceil(rPx / 3)) + 2, 3, 24) : 0;
    const SDL_Color fill = vertexColor(s.tint, alpha);
    if (fill.a > 0) {
      shapeBlend(fill);
      fillPolygon(m, outline(c.x, c.y, hw, hh, r, 0, seg), c, fill);
    }
    if (s.strokeWidth > 0) {
      const SDL_Color stroke = vertexColor(s.strokeColor, alpha);
      if (stroke.a > 0) {
        const double h = s.strokeWidth / 2;
        shapeBlend(stroke);
        ring(m, outline(c.x, c.y, hw, hh, r, h, seg),
             outline(c.x, c.y, std::max(hw - h, 0.0) + h, std::max(hh - h, 0.0) + h, r, -h, seg), stroke);
      }
    }
  }

  void drawImage(const Image& img, const Affine& m, double alpha) {
    const Bounds b = img.localBox();
    const SDL_Color c = vertexColor(img.tint, alpha);
    if (c.a == 0 || offScreen(m, b.xMin, b.yMin, b.xMax, b.yMax)) {
      hold(img);
      return;
    }
    if (Picture* p = picture(img)) {
      // A picture without a transparent pixel, drawn at full opacity,
      // covers what lies beneath: no blending.
      const bool opaque = p->opaque && c.a == 255;
      if (drawPrepared(img, *p, m, b, c, opaque)) return;
      if (SDL_Texture* t = fullTexture(*p, img)) {
        SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        quad(t, m, b.xMin, b.yMin, b.xMax, b.yMax, c);
        return;
      }
    }
    if (!placeholder) placeholder = makePlaceholder();
    if (placeholder) quad(placeholder, m, b.xMin, b.yMin, b.xMax, b.yMax, vertexColor(Color{}, alpha));
  }

  void drawText(const Text& txt, const Affine& m, double alpha) {
    if (txt.text.empty()) return;
    const Bounds b = txt.localBox();
    // One line outside the window is not even rendered; a box's lines may
    // run below it, and are known once they are laid out.
    if (txt.boxWidth <= 0 && offScreen(m, b.xMin, b.yMin, b.xMax, b.yMax)) return;
    const TextEntry* e = textTexture(txt);
    if (!e || e->h <= 0) return;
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
    if (offScreen(m, cx - w / 2, b.yMin, cx + w / 2, b.yMin + h)) return;
    quad(e->texture, m, cx - w / 2, b.yMin, cx + w / 2, b.yMin + h, c);
  }

  void drawObject(const DisplayObject& o, const Affine& m, double alpha) {
    switch (o.kind()) {
      case Kind::Group:
        for (const auto& child : static_cast<const Group&>(o).children()) {
          if (!child->drawn) continue;
          if (!child->isVisible || child->alpha <= 0) {
            holdAll(*child);  // hidden for now, still part of the screen
            continue;
          }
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
  impl_->self = this;
  impl_->renderer = renderer;
  impl_->fontTable = std::move(fonts);
  SDL_RendererInfo info;
  if (renderer && SDL_GetRendererInfo(renderer, &info) == 0)
    impl_->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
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
  if (!f) return roughTextSize(text, size, boxWidth);  // no font to measure with
  const Layout l = impl_->layout(f, text, boxWidth);
  return {boxWidth > 0 ? boxWidth : static_cast<double>(l.width), static_cast<double>(l.height)};
}

bool SdlBackend::openURL(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

void SdlBackend::draw(const DisplayObject& root, const Viewport& view) {
  Impl& im = *impl_;
  if (!im.renderer) return;
  ++im.frame;
  im.now = im.clock();
  if (view.textScale() != im.textScale) {
    // A new window size: the texts are rendered afresh at its scale.
    im.clearTexts();
    im.textScale = view.textScale();
  }
  if (view.pixelW != im.viewW || view.pixelH != im.viewH) {
    // and the pictures prepared for the old one are of no more use.
    im.clearPrepared();
    im.viewW = view.pixelW;
    im.viewH = view.pixelH;
  }
  im.trimTexts();
  if (drawnWithGroups(root)) {
    const Affine m = Affine::scale(view.sx(), view.sy()) * root.worldTransform();
    im.drawObject(root, m, std::clamp(root.effectiveAlpha(), 0.0, 1.0));
  }
  im.releaseUnused();
}

void SdlBackend::releaseUnused() {
  impl_->now = impl_->clock();
  impl_->releaseUnused();
}

void SdlBackend::preload(const std::vector<std::string>& fullPaths) { impl_->preload(fullPaths); }

bool SdlBackend::decodeAhead() {
  impl_->now = impl_->clock();
  return impl_->decodeAhead();
}

size_t SdlBackend::heldAheadCount() const { return impl_->heldAhead.size(); }

void SdlBackend::setClock(std::function<double()> ms) { impl_->clock = std::move(ms); }

size_t SdlBackend::imageTextureCount() const {
  size_t n = 0;
  for (auto& [k, p] : impl_->pictures)
    if (!p.failed) ++n;
  return n;
}

size_t SdlBackend::preparedTextureCount() const {
  size_t n = 0;
  for (auto& [k, e] : impl_->prepared)
    if (e.texture) ++n;
  return n;
}

size_t SdlBackend::imageBytes() const {
  size_t n = impl_->preparedBytes;
  for (auto& [k, p] : impl_->pictures) {
    int w = 0, h = 0;
    if (p.pixels) n += static_cast<size_t>(p.pixels->w) * static_cast<size_t>(p.pixels->h) * 4;
    if (p.texture && SDL_QueryTexture(p.texture, nullptr, nullptr, &w, &h) == 0)
      n += static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  }
  return n;
}

size_t SdlBackend::textTextureCount() const {
  size_t n = 0;
  for (auto& [k, e] : impl_->texts)
    if (e.texture) ++n;
  return n;
}

std::uint64_t drawSignature(const DisplayObject& root, const Viewport& view) {
  Signature sig;
  for (double v : {view.logicalW, view.logicalH}) sig.add(v);
  sig.add(static_cast<std::uint64_t>(view.pixelW));
  sig.add(static_cast<std::uint64_t>(view.pixelH));
  const bool drawn = drawnWithGroups(root);
  sig.add(drawn);
  if (drawn) {
    const Affine m = root.worldTransform();
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty, root.effectiveAlpha()}) sig.add(v);
    addObject(sig, root);
  }
  return sig.value();
}

size_t SdlBackend::textLayoutCount() const { return impl_->layouts; }

}  // namespace eng::sdl
