#pragma once
// The photos of the child's milkshakes: ordinary PNG files in the user's
// data folder ("whirlyshake/photos" under $XDG_DATA_HOME or
// ~/.local/share; in the browser, the page's persistent storage), the
// newest kKeep kept. The shelf is read from the folder itself, so there is
// no index to lose. Each photo is written under a temporary name and
// renamed, so a kill at any moment leaves every earlier photo intact and
// the new one whole or absent. A broken or foreign file in the folder is
// skipped with one console line.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/console.h"

namespace photoStore {

inline constexpr std::size_t kKeep = 60;
// Larger than any photo the game takes.
inline constexpr std::size_t kMaxPhotoBytes = 32 * 1024 * 1024;

struct Photo {
  std::string name;  // the file's name, which sorts by the time it was taken
  std::string path;  // its full path
};

// Whether bytes are a whole PNG: its signature, a readable header and the
// closing chunk at the end.
bool isWholePng(std::string_view bytes);

class Store {
 public:
  // folder: where the photos live; empty when the user has no data folder
  // (then nothing is kept, with one line). now gives the wall-clock time in
  // seconds since 1970 (the system's when empty).
  Store(std::string folder, eng::Console console, std::function<std::int64_t()> now = {});

  // Keeps a PNG as the newest photo and lets the oldest go past kKeep.
  // Nothing, with one line, when it could not be written (a full disk, a
  // read-only folder) or is not a whole PNG.
  std::optional<Photo> add(std::string_view png);
  // Newest first; broken or foreign files are skipped, each named once.
  std::vector<Photo> list();
  std::optional<std::string> read(const Photo& p);
  bool remove(const Photo& p);
  // Removes every photo; the number removed.
  std::size_t removeAll();
  // Copies every photo into folder (made if missing), keeping what is there
  // already; the number copied, with one line for a failure.
  std::size_t copyTo(const std::string& folder);

  const std::string& folder() const { return folder_; }

 private:
  void say(const std::string& line);
  std::string folder_;
  eng::Console console_;
  std::function<std::int64_t()> now_;
  std::vector<std::string> named_;  // broken files already reported
  std::string lastFault_;
};

}  // namespace photoStore
