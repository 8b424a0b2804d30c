#include "engine/props.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/display.h"
#include "engine/console.h"

namespace eng {

void appendNumber(std::string& out, double v) {
  if (std::isnan(v)) {
    out += "nan";
    return;
  }
  if (std::isinf(v)) {
    out += v > 0 ? "inf" : "-inf";
    return;
  }
  // As printf's "%.0f" for whole numbers and "%.6g" for the others.
  char buf[32];
  const bool whole = std::fabs(v) < 1e15 && v == std::floor(v);
  if (whole && v == 0) {
    out += '0';  // and never "-0"
    return;
  }
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  // std::to_chars gives the same characters, without the locale and the
  // format parsing that made printf the larger part of every touch's
  // console line.
  const std::to_chars_result r = whole ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 0)
                                       : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
  out.append(buf, r.ptr);
#else
  // (A standard library without floating-point std::to_chars: the browser's.)
  const int n = std::snprintf(buf, sizeof buf, whole ? "%.0f" : "%.6g", v);
  out.append(buf, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof buf) - 1)));
#endif
}

std::string formatNumber(double v) {
  std::string out;
  appendNumber(out, v);
  return out;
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
