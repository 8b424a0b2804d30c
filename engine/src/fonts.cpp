#include "engine/fonts.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/console.h"

namespace eng {

namespace {

const char* const kDefaultFont = "Arial";

struct StandardFont {
  const char* name;
  const char* relative;  // in the resource folder
  // Debian's copies, tried in order when the resource folder lacks it.
  std::vector<const char*> system;
};

const std::vector<StandardFont>& standardList() {
  static const std::vector<StandardFont> list = {
      {"Arial",
       "fonts/LiberationSans-Regular.ttf",
       {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}},
      {"ArialBold",
       "fonts/LiberationSans-Bold.ttf",
       {"/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}},
      // Titles: without the bubbly face a bold one still stands out.
      {"CherryBomb",
       "fonts/CherryBomb-Regular.otf",
       {"/usr/share/fonts/opentype/cherrybomb/CherryBomb-Regular.otf",
        "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}},
  };
  return list;
}

bool isFile(const char* path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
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
    const char* fallback = nullptr;
    for (const char* path : f.system)
      if (isFile(path)) {
        fallback = path;
        break;
      }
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
