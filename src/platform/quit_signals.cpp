#include "platform/quit_signals.h"

#include <signal.h>

#include <initializer_list>

namespace tromml::platform {

namespace {

volatile sig_atomic_t signalled = 0;

void onQuitSignal(int signal) {
  if (signalled != 0) {
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    return;
  }
  signalled = 1;
}

}  // namespace

void catchQuitSignals() {
  struct sigaction action {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a sleep or a wait ends early, the frame sees the signal
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

bool quitSignalled() { return signalled != 0; }

void askToQuit() { signalled = 1; }

void forgetQuitRequest() { signalled = 0; }

}  // namespace tromml::platform
