#pragma once
// Reading files: the engine and the game read through the C library's
// streams here rather than through C++'s iostreams, whose locales and
// facets would weigh more in the browser's code than all its reading.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// A file opened for reading bytes, closed with the object.
class InFile {
 public:
  explicit InFile(const std::string& path);
  // Whether the file opened.
  explicit operator bool() const { return file_ != nullptr; }
  // Up to n bytes into to; fewer at the end of the file or on an error.
  std::size_t read(char* to, std::size_t n);
  // What is left of the file, up to most bytes (see failed() for whether
  // it ended on an error).
  std::string readUpTo(std::size_t most);
  // Whether a read failed (a folder, a device error), not merely ended.
  bool failed() const;
  // Whether nothing is left to read.
  bool atEnd();
  // Moves to offset bytes from the start.
  bool seek(std::uint64_t offset);
  // The offset of the file's end; nothing when it cannot be told.
  std::optional<std::uint64_t> size();

 private:
  struct Close {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Close> file_;
};

// The parts of text between the separators, as std::getline finds them:
// no part after a separator that ends the text, none at all in an empty one.
std::vector<std::string_view> splitAt(std::string_view text, char separator);

}  // namespace eng
