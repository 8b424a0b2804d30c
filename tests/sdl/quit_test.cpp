// Ending by signal, in a real process on SDL's offscreen driver: SIGTERM,
// SIGINT or SIGHUP during start-up or while frames run ends the program
// cleanly, without waiting for start-up to finish loading, with the exit
// code 128 + the signal's number that a launcher expects.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "test_files.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A child process whose standard output is read line by line.
class Child {
 public:
  explicit Child(const std::vector<std::string>& argv) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fds[0];
    fcntl(out_, F_SETFL, O_NONBLOCK);
  }
  ~Child() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  bool started() const { return pid_ > 0; }
  // Whether the process catches sig now (its handler is installed), from
  // the mask Linux shows in /proc.
  bool catches(int sig) const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1)) & 1;
    return false;
  }

  // Reads until a line equal to or starting with prefix arrives; false
  // when the time runs out or the output ends first.
  bool waitForLine(const std::string& prefix, milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (true) {
      if (hasLine(prefix)) return true;
      const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now()).count();
      if (left <= 0) return false;
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      if (!readSome()) return hasLine(prefix);
    }
  }
  bool hasLine(const std::string& prefix) const {
    for (const auto& l : lines_)
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }
  std::string line(const std::string& prefix) const {
    for (const auto& l : lines_)
      if (l.rfind(prefix, 0) == 0) return l;
    return "";
  }

  void signal(int sig) { kill(pid_, sig); }

  // The exit status once the process ended within limit; -1 if it did not.
  int waitForExit(milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
      readSome();
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        while (readSome()) {
        }
        return status;
      }
      std::this_thread::sleep_for(milliseconds(20));
    }
    return -1;
  }

 private:
  // Takes what is waiting in the pipe; false at its end.
  bool readSome() {
    char buf[4096];
    while (true) {
      const ssize_t n = read(out_, buf, sizeof buf);
      if (n == 0) return false;
      if (n < 0) return true;  // nothing more for now
      partial_.append(buf, static_cast<size_t>(n));
      size_t nl;
      while ((nl = partial_.find('\n')) != std::string::npos) {
        lines_.push_back(partial_.substr(0, nl));
        partial_.erase(0, nl + 1);
      }
    }
  }

  pid_t pid_ = -1;
  int out_ = -1;
  bool ended_ = false;
  std::string partial_;
  std::vector<std::string> lines_;
};

struct QuitCase {
  const char* name;
  bool game;            // the game itself, else the probe
  const char* mode;     // the probe's: "slow-start" or "idle"
  const char* waitFor;  // the line after which the signal is sent
  int sig;
};

void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

class QuitSignalTest : public ::testing::TestWithParam<QuitCase> {};

TEST_P(QuitSignalTest, EndsCleanlyAndSoon) {
  const QuitCase& c = GetParam();
  sdltest::useOffscreenSdl();
  std::vector<std::string> argv;
  if (c.game) {
#ifdef WS_GAME_PATH
    if (!std::filesystem::exists(WS_GAME_PATH)) GTEST_SKIP() << "the game is not built";
    argv = {WS_GAME_PATH};
#else
    GTEST_SKIP() << "the game is not part of this build";
#endif
  } else {
    argv = {WS_QUIT_PROBE_PATH, c.mode, WS_RESOURCE_DIR};
  }
  Child child(argv);
  ASSERT_TRUE(child.started());
  // Generous bounds throughout: start-up under the sanitizers is slow, and
  // the slow start-up alone would take a minute.
  if (c.waitFor[0]) {
    ASSERT_TRUE(child.waitForLine(c.waitFor, milliseconds(30000))) << "no \"" << c.waitFor << "\" line";
  } else {
    // Early, yet not before the program can take the signal as a request:
    // under the sanitizers on a loaded machine it may take long to get there.
    const auto until = Clock::now() + milliseconds(30000);
    while (!child.catches(c.sig) && Clock::now() < until) std::this_thread::sleep_for(milliseconds(5));
    ASSERT_TRUE(child.catches(c.sig)) << "the program never took the signal";
  }
  child.signal(c.sig);
  const int status = child.waitForExit(milliseconds(20000));
  ASSERT_NE(status, -1) << "still running 20 s after the signal";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 128 + c.sig);
  if (!c.game && std::string(c.mode) == "slow-start") {
    // Start-up stopped loading at the request, and no frame ran after it.
    EXPECT_TRUE(child.hasLine("loaded "));
    EXPECT_NE(child.line("loaded "), "loaded 1200 of 1200");
    EXPECT_FALSE(child.hasLine("running"));
  }
}

INSTANTIATE_TEST_SUITE_P(Sdl, QuitSignalTest,
                         ::testing::Values(QuitCase{"TermDuringStartUp", false, "slow-start", "loading", SIGTERM},
                                           QuitCase{"InterruptDuringStartUp", false, "slow-start", "loading", SIGINT},
                                           QuitCase{"TermWhileRunning", false, "idle", "running", SIGTERM},
                                           QuitCase{"InterruptWhileRunning", false, "idle", "running", SIGINT},
                                           QuitCase{"HangUpWhileRunning", false, "idle", "running", SIGHUP},
                                           QuitCase{"TermEarlyInTheGame", true, "", "", SIGTERM}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
