#pragma once
// The one console. Every diagnostic line of the game goes through print();
// the backend decides where it ends up (standard output, or a test's list).

#include <functional>
#include <sstream>
#include <string>
#include <type_traits>

#include "engine/props.h"

namespace eng {

using ConsoleSink = std::function<void(const std::string&)>;

// Replaces the sink; returns the previous one. With no sink, lines go to
// standard output.
ConsoleSink setConsoleSink(ConsoleSink sink);
// Writes one line; control characters in it (a NUL, a line break, an
// escape) are written as \xNN, so that one call is always one line.
void printLine(const std::string& line);
std::string escapeControls(const std::string& text);

namespace detail {
inline void append(std::string& out, const std::string& s) { out += s; }
inline void append(std::string& out, const char* s) { out += s; }
inline void append(std::string& out, bool b) { out += b ? "true" : "false"; }
template <class T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, int> = 0>
void append(std::string& out, T v) {
  out += formatNumber(static_cast<double>(v));
}
}  // namespace detail

// print("a", 1.5, 3) writes the line "a 1.5 3": the parts joined by spaces.
template <class... Args>
void print(const Args&... args) {
  std::string line;
  bool first = true;
  ((line += (first ? "" : " "), first = false, detail::append(line, args)), ...);
  printLine(line);
}

}  // namespace eng
