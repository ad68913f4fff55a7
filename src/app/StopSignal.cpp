/*
 * The handler only sets a flag, which callers poll through Raised, and nothing here clears it
 * again.
 */
#include "app/StopSignal.h"

#include <csignal>

namespace app {
namespace {

// This type can be written whole from inside a handler.
volatile std::sig_atomic_t gRaised = 0;

void OnStopSignal(int) {
  gRaised = 1;
}

}  // namespace

void StopSignal::Install() {
  struct sigaction action {};
  action.sa_handler = &OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool StopSignal::Raised() {
  return gRaised != 0;
}

}  // namespace app
