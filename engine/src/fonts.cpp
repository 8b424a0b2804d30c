#include "engine/fonts.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/console.h"

namespace eng {

namespace {

const char* const kDefaultFont = "Arial";

struct StandardFont {
  const char* name;
  const char* relative;  // in the resource folder
  // Debian's file of this very font (the build copies it from there).
  const char* debian;
  // Fonts the system may have instead, tried in order after Debian's copy
  // when the resource folder lacks it.
  std::vector<const char*> standIns;
};

const std::vector<StandardFont>& standardList() {
  static const std::vector<StandardFont> list = {
      {"Arial",
       "fonts/LiberationSans-Regular.ttf",
       "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
       {"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}},
      {"ArialBold",
       "fonts/LiberationSans-Bold.ttf",
       "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
       {"/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}},
      // Titles: without the bubbly face a bold one still stands out.
      {"CherryBomb",
       "fonts/CherryBomb-Regular.otf",
       "/usr/share/fonts/opentype/cherrybomb/CherryBomb-Regular.otf",
       {"/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}},
  };
  return list;
}

// The fallbacks: regular or bold, by the standard font they stand behind.
struct FallbackFont {
  const char* relative;
  const char* language;
  bool bold;
};
const std::vector<FallbackFont>& fallbackList() {
  static const std::vector<FallbackFont> list = {
      {"fonts/NotoSansArabic-Regular.subset.ttf", "", false},     {"fonts/NotoSansArabic-Bold.subset.ttf", "", true},
      {"fonts/NotoSansDevanagari-Regular.subset.ttf", "", false}, {"fonts/NotoSansDevanagari-Bold.subset.ttf", "", true},
      {"fonts/NotoSansCJKjp-Regular.subset.otf", "ja", false},    {"fonts/NotoSansCJKjp-Bold.subset.otf", "ja", true},
      {"fonts/NotoSansCJKsc-Regular.subset.otf", "zh", false},    {"fonts/NotoSansCJKsc-Bold.subset.otf", "zh", true},
  };
  return list;
}

bool isFile(const char* path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// An installed game's resource folder holds links to Debian's font files
// instead of copies of them (the package depends on the font packages).
// Such a link leads out of the folder, which the resource folder refuses;
// it is taken here when it leads to that very font's Debian file, and to
// nothing else.
std::optional<std::string> linkToDebianFile(const Resources& resources, const StandardFont& f) {
  namespace fs = std::filesystem;
  if (resources.resourceDir().empty()) return std::nullopt;
  const fs::path link = fs::path(resources.resourceDir()) / f.relative;
  std::error_code ec;
  if (!fs::is_symlink(link, ec)) return std::nullopt;
  const fs::path target = fs::canonical(link, ec);
  if (ec) return std::nullopt;
  const fs::path debian = fs::canonical(f.debian, ec);
  if (ec || target != debian || !fs::is_regular_file(target, ec)) return std::nullopt;
  return target.string();
}

}  // namespace

Size roughTextSize(const std::string& text, double size, double boxWidth) {
  size_t chars = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++chars;  // UTF-8: each character once
  const double lineW = 0.5 * size * static_cast<double>(chars);
  if (boxWidth <= 0) return {lineW, 1.2 * size};
  return {boxWidth, 1.2 * size * std::max(1.0, std::ceil(lineW / boxWidth))};
}

void FontTable::addFallback(const std::string& name, std::string file, std::string language) {
  fallbacks_[name].push_back({std::move(file), std::move(language)});
}

std::vector<std::string> FontTable::chainFor(const std::string& name, const std::string& preferredLanguage) const {
  std::vector<std::string> chain;
  const std::string own = fileFor(name);
  if (own.empty()) return chain;
  chain.push_back(own);
  // The name as fileFor resolves it: an unknown one is Arial.
  std::string resolved = name.empty() || name == "default" ? std::string(kDefaultFont) : name;
  if (!files_.count(resolved)) resolved = kDefaultFont;
  auto it = fallbacks_.find(resolved);
  if (it == fallbacks_.end()) return chain;
  const std::string base = preferredLanguage.substr(0, preferredLanguage.find('_'));
  auto preferred = [&](const Fallback& f) {
    return !f.language.empty() && (f.language == preferredLanguage || f.language == base);
  };
  for (const Fallback& f : it->second)
    if (preferred(f)) chain.push_back(f.file);
  for (const Fallback& f : it->second)
    if (!preferred(f)) chain.push_back(f.file);
  return chain;
}

std::vector<char32_t> codePoints(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    char32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      ok = (cc & 0xC0) == 0x80;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (ok && (cp < kLeast[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)) ok = false;
    out.push_back(ok ? cp : U'\uFFFD');
    i += ok ? static_cast<size_t>(len) : 1;
  }
  return out;
}

TextScript scriptOf(std::string_view utf8) {
  for (char32_t c : codePoints(utf8)) {
    if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
        (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
      return {"Arab", true};
    if (c >= 0x0590 && c <= 0x05FF) return {"Hebr", true};
    if (c >= 0x0900 && c <= 0x097F) return {"Deva", false};
    if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF))
      return {"Hani", false};
  }
  return {};
}

std::string FontTable::fileFor(const std::string& name) const {
  auto it = files_.find(name.empty() || name == "default" ? std::string(kDefaultFont) : name);
  if (it == files_.end()) it = files_.find(kDefaultFont);
  return it == files_.end() ? std::string() : it->second;
}

FontTable standardFonts(const Resources& resources, const Console& console) {
  FontTable table;
  for (const StandardFont& f : standardList()) {
    if (auto full = resources.pathFor(f.relative)) {
      table.set(f.name, *full);
      continue;
    }
    if (auto linked = linkToDebianFile(resources, f)) {
      table.set(f.name, *linked);
      continue;
    }
    const char* fallback = isFile(f.debian) ? f.debian : nullptr;
    for (const char* path : f.standIns)
      if (!fallback && isFile(path)) fallback = path;
    if (fallback) {
      console.print("font missing:", f.relative, "- using", fallback);
      table.set(f.name, fallback);
    } else {
      console.print("font missing:", f.relative, "- no system font to use instead");
    }
  }
  if (auto cyrillic = resources.pathFor("fonts/LiberationSans-Bold.ttf")) table.addFallback("CherryBomb", *cyrillic);
  for (const FallbackFont& f : fallbackList()) {
    auto full = resources.pathFor(f.relative);
    if (!full) continue;
    for (const StandardFont& s : standardList()) {
      // The title font is bold; it lacks Cyrillic, which the bold sans has.
      const bool bold = std::string(s.name) != "Arial";
      if (bold == f.bold) table.addFallback(s.name, *full, f.language);
    }
  }
  return table;
}

}  // namespace eng
