#pragma once
// SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1 and SIGUSR2 as a request to stop at the next frame, for runs that have no window
// to post a quit (the window backend's own handlers turn them into a closed window).
namespace thimble {
void stopOnSignals();  // installs the handlers; SDL keeps a handler it finds in place
int stopSignal();      // the signal that asked to stop, or 0
}  // namespace thimble
