#include "engine/log.h"

#include <cstdio>

namespace eng {
namespace {
ConsoleSink& sink() {
  static ConsoleSink s;
  return s;
}
}  // namespace

ConsoleSink setConsoleSink(ConsoleSink s) {
  ConsoleSink old = std::move(sink());
  sink() = std::move(s);
  return old;
}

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

void printLine(const std::string& raw) {
  // Lines quote names from files: a NUL or a line break in one never
  // reaches the console as such.
  const std::string line = escapeControls(raw);
  if (sink()) {
    sink()(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace eng
