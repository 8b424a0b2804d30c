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

void printLine(const std::string& line) {
  if (sink()) {
    sink()(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace eng
