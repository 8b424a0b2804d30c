/*
 * Reads binary files through a stdio handle and cuts text into pieces at a separator. A failed
 * open leaves the handle null, which the methods test before using it, so reads then give 0 bytes.
 * Reading, seeking and measuring share one file position.
 */
#include "engine/in_file.h"

#include <algorithm>

namespace eng {

InFile::InFile(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {}

std::size_t InFile::read(char* to, std::size_t n) { return file_ && n ? std::fread(to, 1, n, file_.get()) : 0; }

std::string InFile::readUpTo(std::size_t most) {
  std::string out;
  char buf[1 << 16];
  while (out.size() < most) {
    // Asking for no more than what is left keeps the result within most. A count of 0 means the
    // end or an error; failed() tells them apart.
    const std::size_t n = read(buf, std::min(sizeof buf, most - out.size()));
    if (n == 0) break;
    out.append(buf, n);
  }
  return out;
}

bool InFile::failed() const { return !file_ || std::ferror(file_.get()) != 0; }

bool InFile::atEnd() {
  if (!file_) return true;
  // The end shows only once a read meets it, so one byte is read and put back. A read error also
  // gives true.
  const int c = std::fgetc(file_.get());
  if (c == EOF) return true;
  std::ungetc(c, file_.get());
  return false;
}

bool InFile::seek(std::uint64_t offset) {
  // Checked before the cast, as a larger offset would not fit the signed type.
  return file_ && offset <= static_cast<std::uint64_t>(INT64_MAX) &&
         fseeko(file_.get(), static_cast<off_t>(offset), SEEK_SET) == 0;
}

std::optional<std::uint64_t> InFile::size() {
  if (!file_) return std::nullopt;
  const off_t here = ftello(file_.get());
  if (here < 0 || fseeko(file_.get(), 0, SEEK_END) != 0) return std::nullopt;
  const off_t end = ftello(file_.get());
  // The old position is restored before end is judged, so a failed ftello does not leave the file
  // at its end.
  if (fseeko(file_.get(), here, SEEK_SET) != 0 || end < 0) return std::nullopt;
  return static_cast<std::uint64_t>(end);
}

// The parts are views into text, which must outlive them. "a,,b" gives "a", "" and "b", but "a,"
// gives only "a", and empty text gives nothing.
std::vector<std::string_view> splitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t at = text.find(separator, from);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(from));
      break;
    }
    parts.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  return parts;
}

}  // namespace eng
