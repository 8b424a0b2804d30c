#include "engine/console.h"

#include <algorithm>
#include <cstdio>

namespace eng {

namespace {
bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }
}  // namespace

std::string escapeControls(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (isControl(c)) {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void Console::line(const std::string& raw) const {
  // Lines quote names from files: a NUL or a line break in one never
  // reaches the console as such. Most lines hold none, and are written
  // as they are, without a copy.
  const bool clean = std::none_of(raw.begin(), raw.end(), [](unsigned char c) { return isControl(c); });
  std::string escaped;
  if (!clean) escaped = escapeControls(raw);
  const std::string& text = clean ? raw : escaped;
  if (sink_) {
    (*sink_)(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace eng
