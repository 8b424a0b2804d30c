/*
 * Measures texts and turns text entries into SDL textures. Both jobs pick a font from the name's
 * chain and break lines with layout(); render() lays a text out at its own point size, then draws
 * those same lines at the window's scale. Opened fonts, the file chosen for a text and finished
 * textures are kept in maps, the textures until clear() or trim() destroys them. setScale() has to
 * come before texture(), because the point size in the texture's key is worked out from scale_,
 * which starts at 0.
 */
#include "texts.h"

#include <algorithm>
#include <cmath>


namespace eng::sdl {

namespace {

// An empty line, or one SDL_ttf cannot measure, counts as 0 wide, so it neither widens a layout
// nor forces a wrap.
int lineWidth(TTF_Font* font, const std::string& s) {
  int w = 0, h = 0;
  if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string s;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) s += '\n';
    s += lines[i];
  }
  return s;
}

// Whole points: 12.4 gives 12 and 12.5 gives 13. Whatever rounds below 1 gives 1, as happens while
// scale_ is still 0.
int pointSize(double size) { return std::max(1, static_cast<int>(std::lround(size))); }

// Whole numbers make the keys compare exactly: 14 and 14.0004 both give 14000 and share a texture.
long thousandths(double v) { return std::lround(v * 1000); }

}  // namespace

Texts::Texts(SDL_Renderer* renderer, FontTable fonts, const Console& console)
    : renderer_(renderer), fontTable_(std::move(fonts)), console_(console) {}

// Has to run while the renderer and SDL_ttf are still up, since textures and fonts are handed back
// to them here.
Texts::~Texts() {
  clear();
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
}

void Texts::clear() {
  for (auto& [k, e] : textures_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  textures_.clear();
}

// The font a name stands for, at a point size; null (reported once) when
// the table has no file for it or the file cannot be read.
TTF_Font* Texts::font(const std::string& name, int pt) {
  // The insert comes last in the condition, so a name enters the set only when it is about to be
  // reported.
  if (!name.empty() && name != "default" && !fontTable_.all().count(name) && unknownNames_.insert(name).second)
    console_.print("unknown font:", name, "- using Arial");
  const std::string file = fontTable_.fileFor(name);
  if (file.empty()) {
    if (namesWithoutFile_.insert(name).second)
      console_.print("no font file for", name.empty() ? "the default font" : name, "- texts in it are not drawn");
    return nullptr;
  }
  return open(file, pt);
}

TTF_Font* Texts::open(const std::string& file, int pt) {
  auto key = std::make_pair(file, pt);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  // A file that failed at one size is not tried again at another; sizes opened earlier were
  // already found above.
  if (badFonts_.count(file)) return nullptr;
  TTF_Font* f = TTF_OpenFont(file.c_str(), pt);
  if (!f) {
    badFonts_.insert(file);
    console_.print("font missing or unreadable:", file);
    return nullptr;
  }
  fonts_[key] = f;
  return f;
}

// A text is drawn in one font: the first of its name's chain that has all
// of its characters, else the one that has the most (the name's own first).
std::string Texts::chooseFile(const std::string& name, const std::string& text, int pt) {
  // An empty result stands for the name's own font, the front of the chain.
  const std::vector<std::string> chain = fontTable_.chainFor(name, language_);
  if (chain.size() < 2) return {};
  std::vector<char32_t> wanted;
  // Spaces, control characters and zero-width marks draw nothing, so a font is not passed over for
  // lacking them. A text of nothing else takes the first font that opens.
  for (char32_t c : codePoints(text))
    if (c > 0x20 && c != 0xA0 && !(c >= 0x200B && c <= 0x200F) && c != 0x2060 && c != 0xFEFF) wanted.push_back(c);
  std::string best;
  size_t bestCount = 0;
  for (const std::string& file : chain) {
    TTF_Font* f = open(file, pt);
    if (!f) continue;
    size_t n = 0;
    for (char32_t c : wanted) n += TTF_GlyphIsProvided32(f, c) ? 1 : 0;
    if (n == wanted.size()) return file == chain.front() ? std::string() : file;
    // Strictly more, so a tie keeps the earlier file: counts of 3, 5 and 5 choose the second.
    if (n > bestCount) {
      bestCount = n;
      best = file == chain.front() ? std::string() : file;
    }
  }
  return best;
}

// The choice is remembered without the point size, so the size asked for first decides for the
// others. Direction and script are set on a TTF_Font that other texts share, hence on every call;
// use the result before asking for another text's font.
TTF_Font* Texts::font(const std::string& name, const std::string& text, int pt) {
  TTF_Font* own = font(name, pt);
  if (!own) return nullptr;
  auto key = std::make_pair(name, text);
  auto it = chosen_.find(key);
  if (it == chosen_.end()) it = chosen_.emplace(key, chooseFile(name, text, pt)).first;
  TTF_Font* f = it->second.empty() ? own : open(it->second, pt);
  if (!f) f = own;
  // Shaping: Arabic joined and laid right to left, Devanagari's signs
  // placed ("Zzzz": nothing special, HarfBuzz's default).
  const TextScript script = scriptOf(text);
  TTF_SetFontDirection(f, script.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(f, script.script.empty() ? "Zzzz" : script.script.c_str());
  return f;
}

void Texts::setLanguage(const std::string& language) {
  if (language == language_) return;
  language_ = language;
  // The choices depend on the language and the textures on the choices, so both go; the opened
  // fonts stay.
  chosen_.clear();
  clear();
}

Texts::Layout Texts::layout(TTF_Font* font, const std::string& text, double boxWidth) {
  ++layouts_;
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
      // With <=, an empty paragraph runs once and keeps its blank line, and "a " yields the words
      // "a" and "", which preserves the trailing space.
      while (p <= para.size()) {
        size_t sp = para.find(' ', p);
        if (sp == std::string::npos) sp = para.size();
        const std::string word = para.substr(p, sp - p);
        const std::string candidate = any ? line + " " + word : word;
        // In a box of 100, a candidate of 110 pushes the line so far and starts a new one with the
        // word; exactly 100 still fits. Testing any first keeps a wide first word from leaving an
        // empty line above it.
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
  // Only the lines after the first add the line skip: height 20, skip 24 and three lines make 20 +
  // 2 * 24 = 68.
  out.height = TTF_FontHeight(font) + (n - 1) * TTF_FontLineSkip(font);
  return out;
}

std::optional<Size> Texts::measure(const std::string& text, const std::string& fontName, double size,
                                   double boxWidth) {
  TTF_Font* f = font(fontName, text, pointSize(size));
  if (!f) return std::nullopt;
  const Layout l = layout(f, text, boxWidth);
  const double widest = static_cast<double>(l.width);
  // A word of 80 in a box of 50 reports 80.
  return Size{boxWidth > 0 ? std::max(boxWidth, widest) : widest, static_cast<double>(l.height)};
}

void Texts::setScale(double pixelsPerUnit) {
  if (pixelsPerUnit == scale_) return;
  clear();
  scale_ = pixelsPerUnit;
}

// A failed render is stored too, with a null texture, so it is not retried each frame. The pointer
// returned leads into the map and holds until clear() or trim() erases the entry.
const Texts::Texture* Texts::texture(const DrawEntry& e, long frame) {
  const KeyView key{e.text, e.font, pointSize(e.fontSize * scale_), thousandths(e.fontSize), thousandths(e.boxWidth)};
  auto it = textures_.find(key);
  if (it == textures_.end())
    it = textures_.emplace(Key{e.text, e.font, key.pt, key.size, key.box}, render(e, key.pt)).first;
  it->second.lastUsed = frame;
  return it->second.texture ? &it->second : nullptr;
}

void Texts::keep(const DrawEntry& e, long frame) {
  const KeyView key{e.text, e.font, pointSize(e.fontSize * scale_), thousandths(e.fontSize), thousandths(e.boxWidth)};
  auto it = textures_.find(key);
  if (it != textures_.end()) it->second.lastUsed = frame;
}

Texts::Texture Texts::render(const DrawEntry& e, int pt) {
  Texture out;
  TTF_Font* logicalFont = font(e.font, e.text, pointSize(e.fontSize));
  if (!logicalFont) return out;
  const Layout logical = layout(logicalFont, e.text, e.boxWidth);
  TTF_Font* f = font(e.font, e.text, pt);
  if (!f) return out;
  out.layoutHeight = logical.height;
  TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
  const std::string joined = joinLines(logical.lines);
  // Wrap width 0 makes SDL_ttf break only at the newlines joined in above, not wrap again at this
  // size.
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, joined.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!s) return out;
  out.texture = SDL_CreateTextureFromSurface(renderer_, s);
  out.w = s->w;
  out.h = s->h;
  SDL_FreeSurface(s);
  if (out.texture) {
    SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
  }
  return out;
}

// Nothing goes while 256 entries or fewer are held. Beyond that, one idle for 300 frames stays and
// one idle for 301 goes.
void Texts::trim(long frame) {
  constexpr size_t kKeep = 256;
  constexpr long kIdleFrames = 300;
  if (textures_.size() <= kKeep) return;
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame - it->second.lastUsed > kIdleFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

size_t Texts::textureCount() const {
  size_t n = 0;
  for (auto& [k, e] : textures_)
    if (e.texture) ++n;
  return n;
}

}  // namespace eng::sdl
