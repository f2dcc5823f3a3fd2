#include "platform/termination_signals.h"

#include <csignal>
#include <initializer_list>

namespace corvid {

namespace {

volatile std::sig_atomic_t requested = 0;

void onSignal(int) { requested = 1; }

}  // namespace

void watchTerminationSignals() {
  struct sigaction action = {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // reads and writes under way go on; the pump acts on the flag
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool terminationRequested() { return requested != 0; }

}  // namespace corvid
