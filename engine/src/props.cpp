#include "engine/props.h"

#include <cmath>
#include <cstdio>

#include "engine/display.h"
#include "engine/console.h"

namespace eng {

std::string formatNumber(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  if (std::fabs(v) < 1e15 && v == std::floor(v)) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf[0] == '-' && v == 0 ? std::string("0") : std::string(buf);
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

void Props::wrongType(const std::string& key, const char* what) const {
  console_.line("field \"" + key + "\" holds " + describe(key) + ", not " + what + "; its default is used");
}

std::string Props::describe(const std::string& key) const {
  auto it = m_.find(key);
  if (it == m_.end()) return "nil";
  const std::any& a = it->second;
  if (auto s = std::any_cast<std::string>(&a)) return *s;
  if (auto d = std::any_cast<double>(&a)) return formatNumber(*d);
  if (auto b = std::any_cast<bool>(&a)) return *b ? "true" : "false";
  if (auto o = std::any_cast<std::shared_ptr<DisplayObject>>(&a)) {
    if (!*o) return "nil";
    return "object " + ((*o)->name.empty() ? std::string("(unnamed)") : (*o)->name);
  }
  return std::string("value of type ") + a.type().name();
}

}  // namespace eng
