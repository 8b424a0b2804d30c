#pragma once
// The few options a grown-up may give the game when starting it from a
// terminal, and where the game finds its resource folder.

#include <string>
#include <vector>

#include "engine/console.h"

namespace commandLine {

struct Options {
  bool fullscreen = false;  // --fullscreen; --window undoes it (the last one wins)
  bool window = false;      // --window came last: a window even where full screen was chosen in the game
  bool mute = false;        // --mute
};

enum class Action { Run, Help, Version, Error };

struct Parsed {
  Action action = Action::Run;
  Options options;
  std::string error;  // for Action::Error: what was wrong, in one line
};

// Reads the arguments after the program's name. An argument that is not
// an option of the help text is an error; --help and --version win over
// anything else, wherever they stand.
Parsed parse(const std::vector<std::string>& args);

// The help text (ends with a newline).
std::string helpText();
// "whirlyshake VERSION" and a newline.
std::string versionText(const std::string& version);

// Exit codes: 0 after --help or --version, 2 for a bad command line.
inline constexpr int kBadCommandLine = 2;

// The resource folder, found from the folder that holds the executable:
// "resources" beside it (the build folder), else "../share/whirlyshake"
// (an installed copy: bin/ and share/ under one prefix, wherever that
// prefix is). A folder counts when it holds the layout files. When neither
// does, the first is given and console names both places.
std::string findResourceDir(const std::string& executableDir, const eng::Console& console);

}  // namespace commandLine
