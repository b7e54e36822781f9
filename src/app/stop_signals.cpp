#include "app/stop_signals.h"

#include <csignal>
#include <initializer_list>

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
    // Every signal that would end the process at once and can be caught, so the run still
    // returns through main and removes its temporary folder.
    for (int number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2}) sigaction(number, &action, nullptr);
}

int stopSignal() { return received; }

}  // namespace thimble
