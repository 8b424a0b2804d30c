/*
 * Keeps photos as PNG files whose names sort by age. list scans and checks the folder afresh at
 * each call, and add, removeAll and copyTo work from its result. add checks the bytes, picks a
 * name newer than those listed, writes the file, and only then prunes. Two memories limit the
 * console lines: named_ for broken files and lastFault_ for repeated faults.
 */
#include "utility/photoStore.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/in_file.h"
#include "engine/media_info.h"
#include "engine/user_files.h"

namespace fs = std::filesystem;

namespace photoStore {

namespace {
constexpr const char* kPrefix = "milkshake-";
constexpr const char* kSuffix = ".png";

bool ourName(const std::string& name) {
  // Something must stand between prefix and suffix, so "milkshake-.png" is refused.
  return name.rfind(kPrefix, 0) == 0 && name.size() > std::string(kPrefix).size() + 4 &&
         name.compare(name.size() - 4, 4, kSuffix) == 0;
}

// "milkshake-20261225-063012-01.png": the time taken (UTC), and a number
// that keeps photos of one second apart and in order.
std::string nameFor(std::int64_t seconds, int seq) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[64];
  // Zero-padded fields of fixed width make text order equal time order: -02 sorts before -10,
  // where -2 would not.
  std::snprintf(buf, sizeof buf, "%s%04d%02d%02d-%02d%02d%02d-%02d%s", kPrefix, tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, seq, kSuffix);
  return buf;
}
}  // namespace

namespace {
constexpr unsigned char kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
constexpr std::size_t kHead = 8 + 25;  // the signature and the header chunk

bool endsAsPng(std::string_view tail) {
  // Both sides are compared as unsigned: where char is signed, 0xAE would read as -82 and never
  // equal 174.
  return tail.size() == sizeof kEnd && std::equal(std::begin(kEnd), std::end(kEnd), tail.begin(), [](unsigned char a, char b) {
           return a == static_cast<unsigned char>(b);
         });
}

// The same test as isWholePng, reading only the file's head and tail.
bool wholePngFile(const std::string& path, std::string& problem) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) {
    problem = "unreadable";
    return false;
  }
  if (size > kMaxPhotoBytes) {
    problem = "too large";
    return false;
  }
  // Set ahead for every failure below; on success list ignores it.
  problem = "not a whole PNG";
  // Without this, size - sizeof kEnd could wrap round for a tiny file. The least size let through
  // is 33 + 12 = 45 bytes.
  if (size < kHead + sizeof kEnd) return false;
  eng::InFile in(path);
  std::string head(kHead, '\0'), tail(sizeof kEnd, '\0');
  if (in.read(head.data(), kHead) != kHead) return false;
  if (!in.seek(size - sizeof kEnd) || in.read(tail.data(), sizeof kEnd) != sizeof kEnd) return false;
  return eng::pngSizeOf(head) && endsAsPng(tail);
}
}  // namespace

bool isWholePng(std::string_view bytes) {
  if (bytes.size() < kHead + sizeof kEnd || !eng::pngSizeOf(bytes)) return false;
  return endsAsPng(bytes.substr(bytes.size() - sizeof kEnd));
}

Store::Store(std::string folder, eng::Console console, std::function<std::int64_t()> now)
    : folder_(std::move(folder)), console_(std::move(console)), now_(std::move(now)) {
  if (!now_)
    now_ = [] {
      return static_cast<std::int64_t>(
          std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
              .count());
    };
}

void Store::say(const std::string& line) {
  // Only a repeat of the last line is dropped; a different fault in between lets the first print
  // again.
  if (line == lastFault_) return;
  lastFault_ = line;
  console_.line(line);
}

std::optional<Photo> Store::add(std::string_view png) {
  if (folder_.empty()) {
    say("photos: no data folder (neither XDG_DATA_HOME nor HOME is set); the photo is not kept");
    return std::nullopt;
  }
  if (!isWholePng(png) || png.size() > kMaxPhotoBytes) {
    say("photos: the picture taken is not a whole PNG; not kept");
    return std::nullopt;
  }
  const std::int64_t t = now_();
  std::error_code ec;
  std::string name;
  for (int seq = 0; seq < 100; ++seq) {
    name = nameFor(t, seq);
    if (!fs::exists(fs::path(folder_) / name, ec)) break;
  }
  // Newer than every photo already there, even if the clock went back.
  const auto existing = list();
  // This also happens with a steady clock, when -00 was removed while -01 of the same second
  // remains: the free name -00 would sort as older, so the photo becomes -01~, as '~' sorts after
  // the '.' of ".png".
  if (!existing.empty() && name <= existing.front().name) {
    name = existing.front().name;
    name.insert(name.size() - 4, "~");  // sorts after every name it extends
  }
  Photo p{name, (fs::path(folder_) / name).string()};
  std::string error;
  if (!eng::writeFileWhole(p.path, png, error)) {
    say("photos: not kept (" + error + ")");
    return std::nullopt;
  }
  lastFault_.clear();
  auto all = list();
  // The list is newest first, so index 60 onward holds the oldest, and the photo just written is
  // at the front. Broken files are not listed, so they neither count towards kKeep nor get
  // removed.
  for (size_t i = kKeep; i < all.size(); ++i) remove(all[i]);
  return p;
}

std::vector<Photo> Store::list() {
  std::vector<Photo> out;
  if (folder_.empty()) return out;
  std::error_code ec;
  fs::directory_iterator it(folder_, ec), end;
  if (ec) return out;  // no photos yet
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    if (!ourName(name)) continue;  // temporary files and whatever else lives there
    std::string problem;
    if (!wholePngFile(it->path().string(), problem)) {
      if (std::find(named_.begin(), named_.end(), name) == named_.end()) {
        named_.push_back(name);
        console_.line("photos: " + it->path().string() + " is " + problem + "; skipped");
      }
      continue;
    }
    out.push_back({name, it->path().string()});
  }
  std::sort(out.begin(), out.end(), [](const Photo& a, const Photo& b) { return a.name > b.name; });
  return out;
}

std::optional<std::string> Store::read(const Photo& p) {
  eng::ReadFault fault;
  auto bytes = eng::readFileUpTo(p.path, kMaxPhotoBytes, fault);
  // Checked again because the file may have changed since list saw it.
  if (!bytes || !isWholePng(*bytes)) return std::nullopt;
  return bytes;
}

bool Store::remove(const Photo& p) {
  std::error_code ec;
  // A file already gone gives false with no error, so nothing is printed and removeAll does not
  // count it.
  const bool gone = fs::remove(p.path, ec);
  if (ec) say("photos: cannot remove " + p.path + ": " + ec.message());
  return gone;
}

std::size_t Store::removeAll() {
  std::size_t n = 0;
  for (const Photo& p : list())
    if (remove(p)) ++n;
  return n;
}

std::size_t Store::copyTo(const std::string& folder) {
  std::size_t n = 0;
  for (const Photo& p : list()) {
    const auto bytes = read(p);
    if (!bytes) continue;
    const std::string to = (fs::path(folder) / p.name).string();
    std::error_code ec;
    // Goes by the name alone, so a second copy into the same folder adds just the photos it lacks.
    if (fs::exists(to, ec)) continue;  // copied before
    std::string error;
    if (!eng::writeFileWhole(to, *bytes, error)) {
      say("photos: not copied (" + error + ")");
      // The first failed write ends the copying; n still counts the newer photos already copied.
      break;
    }
    ++n;
  }
  return n;
}

}  // namespace photoStore
