#include "engine/sdl/quit_signals.h"

namespace eng::sdl {

namespace {

// The one piece of process-wide state the engine has: signals are the
// process's own, and a handler can only set a flag.
volatile std::sig_atomic_t quitSignal = 0;

void onQuitSignal(int sig) { quitSignal = sig; }

}  // namespace

QuitSignals::QuitSignals() {
  quitSignal = 0;
  struct sigaction sa {};
  sa.sa_handler = onQuitSignal;
  sigemptyset(&sa.sa_mask);
  // A blocking call under way goes on; the flag is read between steps.
  // The handler lasts for one signal: a second one takes the default way.
  sa.sa_flags = SA_RESTART | SA_RESETHAND;
  sigaction(SIGINT, &sa, &oldInt_);
  sigaction(SIGTERM, &sa, &oldTerm_);
  sigaction(SIGHUP, &sa, &oldHup_);
}

QuitSignals::~QuitSignals() {
  sigaction(SIGINT, &oldInt_, nullptr);
  sigaction(SIGTERM, &oldTerm_, nullptr);
  sigaction(SIGHUP, &oldHup_, nullptr);
}

bool QuitSignals::raised() { return quitSignal != 0; }

int QuitSignals::which() { return quitSignal; }

}  // namespace eng::sdl
