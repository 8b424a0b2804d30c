#include "engine/sdl/quit_signals.h"

namespace eng::sdl {

namespace {

volatile std::sig_atomic_t quitSignal = 0;

void onQuitSignal(int) { quitSignal = 1; }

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
}

QuitSignals::~QuitSignals() {
  sigaction(SIGINT, &oldInt_, nullptr);
  sigaction(SIGTERM, &oldTerm_, nullptr);
}

bool QuitSignals::raised() { return quitSignal != 0; }

}  // namespace eng::sdl
