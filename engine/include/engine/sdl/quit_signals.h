#pragma once
// SIGINT, SIGTERM and SIGHUP as a request to end the program. While a QuitSignals
// lives, the first of them only sets a flag, which the frame loop and the
// game's start-up read (SdlBackend::quitRequested); a second one ends the
// process at once, as if nothing had been installed. The previous handlers
// come back when it ends.

#include <csignal>

namespace eng::sdl {

class QuitSignals {
 public:
  // Clears the flag and installs the handlers.
  QuitSignals();
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // Whether a signal came since the latest QuitSignals was made.
  static bool raised();
  // The signal that came, 0 if none.
  static int which();

 private:
  struct sigaction oldInt_{}, oldTerm_{}, oldHup_{};
};

}  // namespace eng::sdl
