#pragma once
// The console. Every diagnostic line goes through a Console: the engine
// owns one, made from the sink its configuration names (standard output
// when none), and hands copies of it to its parts. Copies share the sink.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>


namespace eng {

using ConsoleSink = std::function<void(const std::string&)>;

std::string escapeControls(const std::string& text);
// Formats a number the way console lines show it: whole numbers without a
// decimal point, others with up to six significant digits.
std::string formatNumber(double v);
// The same, added to the end of out.
void appendNumber(std::string& out, double v);

namespace detail {
inline void append(std::string& out, const std::string& s) { out += s; }
inline void append(std::string& out, const char* s) { out += s; }
inline void append(std::string& out, bool b) { out += b ? "true" : "false"; }
template <class T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, int> = 0>
void append(std::string& out, T v) {
  appendNumber(out, static_cast<double>(v));
}
}  // namespace detail

// ("a", 1.5, 3) gives "a 1.5 3": the parts joined by spaces.
template <class... Args>
std::string joinWords(const Args&... args) {
  std::string line;
  bool first = true;
  ((line += (first ? "" : " "), first = false, detail::append(line, args)), ...);
  return line;
}

class Console {
 public:
  // Lines go to standard output.
  Console() = default;
  explicit Console(ConsoleSink sink)
      : sink_(sink ? std::make_shared<const ConsoleSink>(std::move(sink)) : nullptr) {}

  // Writes one line; control characters in it (a NUL, a line break, an
  // escape) are written as \xNN, so that one call is always one line.
  void line(const std::string& raw) const;
  // print("a", 1.5, 3) writes the line "a 1.5 3".
  template <class... Args>
  void print(const Args&... args) const {
    line(joinWords(args...));
  }

 private:
  std::shared_ptr<const ConsoleSink> sink_;
};

}  // namespace eng
