/*
 * Turns end signals into a flag and a byte in a pipe. The byte stays there until read, so a signal
 * that comes just before the poll still ends the sleep. catchEndSignals has to run first, as it
 * makes the pipe.
 */
#include "backends/session/end_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace session {

namespace {

volatile std::sig_atomic_t signalled = 0;
int wakePipe[2] = {-1, -1};

extern "C" void noteEndSignal(int) {
    signalled = 1;
    wakeSleeper();
}

}  // namespace

bool catchEndSignals() {
    // Non-blocking, so that draining stops at an empty pipe and a handler cannot hang on a full
    // one.
    const bool piped = ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) == 0;
    struct sigaction action {};
    action.sa_handler = noteEndSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
    return piped;
}

bool endSignalled() {
    return signalled != 0;
}

void sleepUntilWoken(int ms) {
    sleepUntilWoken(ms, {});
}

void sleepUntilWoken(int ms, std::vector<pollfd> alsoReady) {
    // Added last, where back() finds it after the poll.
    alsoReady.push_back(pollfd{wakePipe[0], POLLIN, 0});
    if (::poll(alsoReady.data(), alsoReady.size(), ms) > 0 && alsoReady.back().revents != 0) {
        char bytes[64];
        while (::read(wakePipe[0], bytes, sizeof bytes) > 0) {
        }
    }
}

// Only async-signal-safe calls, and errno as it was: it runs in handlers.
void wakeSleeper() {
    const int saved = errno;
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &byte, 1);
    errno = saved;
}

}  // namespace session
