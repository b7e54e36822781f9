/*
 * Records the last SIGTERM or SIGINT in a variable that the program polls through stopSignal.
 */
#include "app/stop_signals.h"

#include <csignal>

namespace thimble {

namespace {
volatile std::sig_atomic_t received = 0;
// Storing into a volatile sig_atomic_t is among the few things a signal handler may do.
extern "C" void onStopSignal(int signal) { received = signal; }
}  // namespace

void stopOnSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int stopSignal() { return received; }

}  // namespace thimble
