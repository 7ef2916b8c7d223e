#include "backends/session/end_signals.h"

#include <csignal>
#include <initializer_list>

namespace session {

namespace {

volatile std::sig_atomic_t signalled = 0;

extern "C" void noteEndSignal(int) {
    signalled = 1;
}

}  // namespace

void catchEndSignals() {
    struct sigaction action {};
    action.sa_handler = noteEndSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

bool endSignalled() {
    return signalled != 0;
}

}  // namespace session
