#pragma once
// The grown-ups' settings, kept between runs in one small file of the
// user's configuration folder ("whirlyshake/settings.json" under
// $XDG_CONFIG_HOME or ~/.config; in the browser, the page's own storage).
// The file is written whole or not at all. A missing file gives the
// defaults; a broken, unreadable, huge or foreign one gives one console
// line and the defaults, and is set aside (renamed to "settings.json.broken")
// so that the next save does not overwrite what a person may want to look
// at. A folder that cannot be written gives one line, and the game plays on.

#include <optional>
#include <string>
#include <string_view>

#include "engine/console.h"

namespace settings {

struct Settings {
  bool sound = true;             // the effects switch
  bool music = true;             // the music switch
  bool fullscreen = false;
  bool stayInFullscreen = false;  // F11 and every other key leave nothing
  std::string language;           // empty: the system's
  bool operator==(const Settings&) const = default;
};

inline constexpr const char* kFileName = "settings.json";
// Far more than the file ever holds; a larger file is not ours.
inline constexpr std::size_t kMaxBytes = 64 * 1024;

// The file's text, and the settings in a text (nothing, with problem set,
// for text that is not a settings file of this game).
std::string encode(const Settings& s);
std::optional<Settings> decode(std::string_view text, std::string& problem);

class Store {
 public:
  // folder: where the file lives; empty when the user has no configuration
  // folder (then nothing is kept, with one line at the first load or save).
  Store(std::string folder, eng::Console console);

  Settings load();
  // False, with one line (once for each distinct fault), when the file
  // could not be written; the old file then stays as it was.
  bool save(const Settings& s);
  std::string path() const;

 private:
  void say(const std::string& line);
  std::string folder_;
  eng::Console console_;
  std::string lastFault_;
};

}  // namespace settings
