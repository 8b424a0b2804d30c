#include "engine/console.h"

#include <cstdio>

namespace eng {

std::string escapeControls(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) {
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
  // reaches the console as such.
  const std::string text = escapeControls(raw);
  if (sink_) {
    (*sink_)(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace eng
