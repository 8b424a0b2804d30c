#pragma once
// The user's own files: the folders the desktop's rules give for settings,
// data and pictures, and reading and writing a file so that it is always
// whole. The game keeps nothing anywhere else.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Looks up an environment variable; nullptr when it is not set.
using EnvLookup = std::function<const char*(const char*)>;
// The process's own environment.
const char* processEnv(const char* name);

enum class UserFolder {
  Config,    // $XDG_CONFIG_HOME, or ~/.config
  Data,      // $XDG_DATA_HOME, or ~/.local/share
  Pictures,  // XDG_PICTURES_DIR of user-dirs.dirs, or ~/Pictures
};
// The folder, or nothing when neither its variable nor HOME gives an
// absolute path (relative values are ignored, as the rules say).
std::optional<std::string> userFolder(UserFolder which, const EnvLookup& env = processEnv);

// Writes bytes to fullPath whole or not at all: into a temporary file beside
// it, flushed to the disk, then renamed over the old one (and the folder
// flushed), so that a crash or a power cut at any moment leaves the old file
// or the new one. Makes the folder when it is missing. On failure the old
// file is untouched, no temporary file is left, and error says why.
bool writeFileWhole(const std::string& fullPath, std::string_view bytes, std::string& error);

// Why a file could not be read.
enum class ReadFault { Missing, Unreadable, TooLarge };
// "missing", "unreadable", "too large": the words of console lines.
const char* describe(ReadFault fault);

// Reads a whole file of at most maxBytes; on failure fault says why.
std::optional<std::string> readFileUpTo(const std::string& fullPath, std::size_t maxBytes, ReadFault& fault);

// Says that the user's files changed (written, removed). In a browser the
// page's storage is brought up to date with them; elsewhere the file
// system already is.
void userFilesChanged();

}  // namespace eng
