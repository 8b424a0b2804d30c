/*
 * Turns the settings into JSON text and back, and keeps that text in one file. encode and decode
 * touch no files; Store adds the reading, writing and reporting around them. decode accepts a text
 * as a whole or not at all, and load gives the defaults when no settings come out of it. A new
 * setting needs its place in both encode and decode, or it is lost between runs.
 */
#include "utility/settings.h"

#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/user_files.h"

namespace settings {

namespace {
constexpr const char* kApp = "whirlyshake";
// decode takes this number alone, so raising it makes load set aside a file saved under the old
// one.
constexpr int kVersion = 1;
}  // namespace

std::string encode(const Settings& s) {
  nlohmann::json j = {{"app", kApp},
                      {"version", kVersion},
                      {"sound", s.sound},
                      {"music", s.music},
                      {"fullscreen", s.fullscreen},
                      {"stayInFullscreen", s.stayInFullscreen},
                      {"language", s.language}};
  return j.dump(2) + "\n";
}

std::optional<Settings> decode(std::string_view text, std::string& problem) {
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    problem = "not valid JSON";
    return std::nullopt;
  }
  // The object test comes first because value throws on any other kind of JSON.
  if (!j.is_object() || j.value("app", std::string()) != kApp) {
    problem = "not a settings file of this game";
    return std::nullopt;
  }
  const auto version = j.find("version");
  if (version == j.end() || !version->is_number_integer() || version->get<long long>() != kVersion) {
    problem = "of an unknown version";
    return std::nullopt;
  }
  Settings s;
  // Gives false just for a wrong kind: "sound": 1 is refused, while a missing "sound" stays true.
  auto flag = [&](const char* key, bool& into) {
    const auto it = j.find(key);
    if (it == j.end()) return true;  // a setting left out keeps its default
    if (!it->is_boolean()) return false;
    into = it->get<bool>();
    return true;
  };
  if (!flag("sound", s.sound) || !flag("music", s.music) || !flag("fullscreen", s.fullscreen) ||
      !flag("stayInFullscreen", s.stayInFullscreen)) {
    problem = "holding a setting of the wrong kind";
    return std::nullopt;
  }
  if (const auto it = j.find("language"); it != j.end()) {
    // The limit counts bytes, not letters: 32 pass and 33 do not.
    if (!it->is_string() || it->get_ref<const std::string&>().size() > 32) {
      problem = "holding a setting of the wrong kind";
      return std::nullopt;
    }
    s.language = it->get<std::string>();
  }
  return s;
}

Store::Store(std::string folder, eng::Console console) : folder_(std::move(folder)), console_(std::move(console)) {}

std::string Store::path() const {
  return folder_.empty() ? std::string() : (std::filesystem::path(folder_) / kFileName).string();
}

void Store::say(const std::string& line) {
  if (line == lastFault_) return;
  lastFault_ = line;
  console_.line(line);
}

Settings Store::load() {
  if (folder_.empty()) {
    say("settings: no configuration folder (neither XDG_CONFIG_HOME nor HOME is set); nothing is remembered");
    return {};
  }
  eng::ReadFault fault;
  const auto text = eng::readFileUpTo(path(), kMaxBytes, fault);
  // Before the first save there is no file yet, so this case prints nothing and renames nothing.
  if (!text && fault == eng::ReadFault::Missing) return {};
  std::string problem = text ? std::string() : eng::describe(fault);
  std::optional<Settings> s;
  if (text) s = decode(*text, problem);
  if (s) return *s;
  // Kept for a person to look at; the next save starts a fresh file.
  const std::string aside = path() + ".broken";
  std::error_code ec;
  // An earlier ".broken" file is replaced, so just the latest is kept. If the rename fails, the
  // defaults are still returned, and the line gives the reason instead of the new place.
  std::filesystem::rename(path(), aside, ec);
  say("settings: " + path() + " is " + problem + "; using the defaults" +
      (ec ? std::string(" (it could not be set aside: ") + ec.message() + ")" : "; it is kept as " + aside));
  return {};
}

bool Store::save(const Settings& s) {
  if (folder_.empty()) {
    say("settings: no configuration folder (neither XDG_CONFIG_HOME nor HOME is set); nothing is remembered");
    return false;
  }
  std::string error;
  if (eng::writeFileWhole(path(), encode(s), error)) {
    // After a success the same fault is printed again if it comes back.
    lastFault_.clear();
    return true;
  }
  say("settings: not saved (" + error + "); the game plays on");
  return false;
}

}  // namespace settings
