/*
 * Finds the user's folders from environment variables, and reads and writes whole files in a way
 * that reports failure instead of handing over partial content. Folder lookup prefers an absolute
 * XDG setting and falls back to a path under HOME; the pictures folder also consults a small
 * settings file, read through the same size-limited reader that callers use. Writing goes to a
 * temporary file that replaces the target only once its bytes are flushed.
 */
#include "engine/user_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/in_file.h"

namespace fs = std::filesystem;

namespace eng {

const char* processEnv(const char* name) { return std::getenv(name); }

namespace {

std::optional<std::string> absolute(const char* value) {
  // Unset, empty and relative values all count as not set, so no result depends on the current
  // directory.
  if (!value || value[0] != '/') return std::nullopt;
  return std::string(value);
}

std::optional<std::string> underHome(const EnvLookup& env, const char* rest) {
  auto home = absolute(env("HOME"));
  if (!home) return std::nullopt;
  return (fs::path(*home) / rest).string();
}

// XDG_PICTURES_DIR="$HOME/Pictures" from user-dirs.dirs: only the two forms
// the file may hold, "$HOME/…" and an absolute path.
std::optional<std::string> picturesFromUserDirs(const std::string& configDir, const EnvLookup& env) {
  ReadFault fault;
  // A missing, unreadable or oversized settings file just means no answer, and the caller falls
  // back to Pictures under HOME.
  auto text = readFileUpTo((fs::path(configDir) / "user-dirs.dirs").string(), 64 * 1024, fault);
  if (!text) return std::nullopt;
  const std::string_view key = "XDG_PICTURES_DIR=\"";
  for (const std::string_view line : splitAt(*text, '\n')) {
    // The key must open the line, which passes over commented-out entries. The first line that
    // matches decides; later ones are not looked at.
    if (line.rfind(key, 0) != 0) continue;
    const size_t end = line.find('"', key.size());
    if (end == std::string::npos) return std::nullopt;
    std::string value(line.substr(key.size(), end - key.size()));
    if (value.rfind("$HOME", 0) == 0) {
      auto home = absolute(env("HOME"));
      if (!home) return std::nullopt;
      // Drops the five characters of "$HOME": with HOME=/home/ann, "$HOME/Photos" becomes
      // "/home/ann/Photos".
      value = *home + value.substr(5);
    }
    if (value.empty() || value[0] != '/') return std::nullopt;
    // "$HOME/" alone means the home folder itself: no pictures folder.
    auto bare = [](std::string p) {
      while (p.size() > 1 && p.back() == '/') p.pop_back();
      return fs::path(p).lexically_normal();
    };
    // Trailing slashes are stripped on both sides first, so "/home/ann/" still equals "/home/ann".
    if (auto home = absolute(env("HOME")); home && bare(value) == bare(*home)) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

std::string errnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

std::optional<std::string> userFolder(UserFolder which, const EnvLookup& env) {
  switch (which) {
    case UserFolder::Config:
      if (auto v = absolute(env("XDG_CONFIG_HOME"))) return v;
      return underHome(env, ".config");
    case UserFolder::Data:
      if (auto v = absolute(env("XDG_DATA_HOME"))) return v;
      return underHome(env, ".local/share");
    case UserFolder::Pictures: {
      // The settings file lives in the config folder, so that is looked up first, by this same
      // function. Without either, the plain default below applies.
      if (auto config = userFolder(UserFolder::Config, env))
        if (auto v = picturesFromUserDirs(*config, env)) return v;
      return underHome(env, "Pictures");
    }
  }
  return std::nullopt;
}

// On false, error holds the reason and the old target is left as it was, since nothing touches it
// before the rename. Empty bytes make an empty file.
bool writeFileWhole(const std::string& fullPath, std::string_view bytes, std::string& error) {
  const fs::path target(fullPath);
  // A bare file name has no parent path; the current folder stands in for it.
  const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    error = "cannot make the folder " + dir.string() + ": " + ec.message();
    return false;
  }
  // The temporary file sits beside the target because a rename cannot cross file systems. The
  // process id keeps two running programs apart: process 812 writing save.json uses
  // ".save.json.part-812".
  const std::string temp = (dir / ("." + target.filename().string() + ".part-" + std::to_string(::getpid()))).string();
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = errnoText(("cannot write in " + dir.string()).c_str());
    return false;
  }
  size_t done = 0;
  bool ok = true;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A signal interrupted the call before anything was written: try again. A short write is no
    // error either; the loop carries on from done.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = errnoText(("cannot write " + fullPath).c_str());
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // Flushed before the rename, so that a power cut cannot leave the target's name on data that
  // never reached the disk.
  if (ok && ::fsync(fd) != 0) {
    error = errnoText(("cannot flush " + fullPath).c_str());
    ok = false;
  }
  // The descriptor is closed on every path, but a failure here does not overwrite an earlier
  // error.
  if (::close(fd) != 0 && ok) {
    error = errnoText(("cannot write " + fullPath).c_str());
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), fullPath.c_str()) != 0) {
    error = errnoText(("cannot replace " + fullPath).c_str());
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder.
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // By now the new file is in place, so failing to open or flush the folder does not turn the
  // result into a failure.
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

const char* describe(ReadFault fault) {
  switch (fault) {
    case ReadFault::Missing:
      return "missing";
    case ReadFault::Unreadable:
      return "unreadable";
    default:
      return "too large";
  }
}

// fault is set only when nothing is returned; after a success it keeps whatever value it had.
std::optional<std::string> readFileUpTo(const std::string& fullPath, std::size_t maxBytes, ReadFault& fault) {
  std::error_code ec;
  const auto status = fs::status(fullPath, ec);
  if (ec || !fs::exists(status)) {
    fault = ReadFault::Missing;
    return std::nullopt;
  }
  // Folders, pipes and devices are turned away before opening, as reading a pipe could block and
  // their sizes mean nothing.
  if (!fs::is_regular_file(status)) {
    fault = ReadFault::Unreadable;
    return std::nullopt;
  }
  const auto size = fs::file_size(fullPath, ec);
  if (ec) {
    fault = ReadFault::Unreadable;
    return std::nullopt;
  }
  // Checked before the buffer is allocated, so maxBytes also bounds the memory used. A file of
  // exactly maxBytes is accepted.
  if (size > maxBytes) {
    fault = ReadFault::TooLarge;
    return std::nullopt;
  }
  InFile in(fullPath);
  if (!in) {
    fault = ReadFault::Unreadable;
    return std::nullopt;
  }
  std::string out(size, '\0');
  const std::size_t got = in.read(out.data(), size);
  // The file may have changed since its size was taken. With a size of 100, getting 80 bytes is
  // Unreadable, while 100 bytes with more to follow is TooLarge.
  if (got != size || !in.atEnd()) {
    fault = got < size ? ReadFault::Unreadable : ReadFault::TooLarge;
    return std::nullopt;
  }
  return out;
}

#ifdef __EMSCRIPTEN__
// web/library.js: copies the page's folders of user files to its storage.
extern "C" void ws_keep_user_files();
void userFilesChanged() { ws_keep_user_files(); }
#else
void userFilesChanged() {}
#endif

}  // namespace eng
