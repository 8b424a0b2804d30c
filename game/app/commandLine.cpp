/*
 * Turns the arguments into a Parsed record, supplies the help and version texts, and looks for the
 * resource folder. Parsing prints nothing itself: errors go back in the record, and only the
 * folder search writes to the console.
 */
#include "app/commandLine.h"

#include <filesystem>
#include <system_error>

#include "engine/console.h"

namespace commandLine {

Parsed parse(const std::vector<std::string>& args) {
  Parsed p;
  // A pass of its own, so that "--bogus --help" gives Help although the second loop would stop at
  // "--bogus".
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") return {Action::Help, {}, {}};
    if (a == "--version") return {Action::Version, {}, {}};
  }
  for (const std::string& a : args) {
    if (a == "--fullscreen") {
      // Both flags change together, so at most one is true, whatever the order or repeats.
      p.options.fullscreen = true;
      p.options.window = false;
    } else if (a == "--window") {
      p.options.fullscreen = false;
      p.options.window = true;
    } else if (a == "--mute") {
      p.options.mute = true;
    } else {
      p.action = Action::Error;
      // rfind from position 0 tests only the start: "-x" is an unknown option, "x" or an empty
      // argument an unexpected one.
      p.error = (a.rfind('-', 0) == 0 ? "unknown option: " : "unexpected argument: ") + a;
      return p;
    }
  }
  return p;
}

std::string helpText() {
  return "Usage: whirlyshake [OPTION]...\n"
         "Whirly Shake: make a milkshake. A touch game for children of two to six.\n"
         "\n"
         "  --fullscreen  start in full screen\n"
         "  --window      start in a window (the default)\n"
         "  --mute        play without sound\n"
         "  --help        show this help and end\n"
         "  --version     show the version and end\n"
         "\n"
         "F11 turns full screen on and off; no other key does anything.\n"
         "Close the window to end the game.\n";
}

std::string versionText(const std::string& version) { return "whirlyshake " + version + "\n"; }

namespace {

bool holdsLayouts(const std::filesystem::path& dir) {
  std::error_code ec;
  // With an error code, a missing folder gives false instead of an exception.
  return std::filesystem::is_directory(dir / "assetData", ec);
}

}  // namespace

std::string findResourceDir(const std::string& executableDir, const eng::Console& console) {
  const std::filesystem::path exe(executableDir);
  const std::filesystem::path beside = exe / "resources";
  // The ".." is resolved in the text alone: "/opt/bin" gives "/opt/share/whirlyshake".
  const std::filesystem::path installed = (exe / ".." / "share" / "whirlyshake").lexically_normal();
  if (holdsLayouts(beside)) return beside.string();
  if (holdsLayouts(installed)) return installed.string();
  console.print("no resource folder: neither", beside.string(), "nor", installed.string(), "holds assetData");
  return beside.string();
}

}  // namespace commandLine
