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
  return table;
}

}  // namespace eng
