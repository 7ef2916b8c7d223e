#include "backends/watch/idle_watcher.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "backends/watch/saver_process.h"
#include "backends/watch/x_session.h"
#include "platform/kernel/instance_lock.h"
#include "platform/kernel/relaunch.h"

namespace watch {

namespace {

constexpr int exitAnotherWatcher = 1;
constexpr int exitNoDisplay = 2;
// The longest sleep: settings changed by a configuration run, and a
// suspension that has ended, are noticed within it.
constexpr int longestWaitMs = 1000;

int wakePipe[2] = {-1, -1};
volatile sig_atomic_t stopRequested = 0;

void wake() {
    const int saved = errno;
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &byte, 1);
    errno = saved;
}

void onStopSignal(int) {
    stopRequested = 1;
    wake();
}

void onChildEnded(int) {
    wake();
}

bool installSignals() {
    if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return false;
    }
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = onStopSignal;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(signal, &action, nullptr);
    }
    action.sa_handler = onChildEnded;
    action.sa_flags = SA_NOCLDSTOP;
    ::sigaction(SIGCHLD, &action, nullptr);
    return true;
}

// Sleeps until a signal comes or ms have passed.
void sleepUntilWoken(int ms) {
    pollfd woken{wakePipe[0], POLLIN, 0};
    if (::poll(&woken, 1, ms) > 0) {
        char bytes[64];
        while (::read(wakePipe[0], bytes, sizeof bytes) > 0) {
        }
    }
}

std::optional<unsigned long> msSince(std::optional<SaverProcess::Clock::time_point> moment) {
    if (!moment) {
        return std::nullopt;
    }
    const auto passed = SaverProcess::Clock::now() - *moment;
    return std::chrono::duration_cast<std::chrono::milliseconds>(passed).count();
}

std::vector<std::string> saverRunArguments() {
    return kernel::relaunchArguments((kernel::ownProgramFile() + " /s").c_str()).value();
}

}  // namespace

std::optional<unsigned long> msUntilSaverDue(const IdleFacts& facts) {
    if (!facts.settings.installed || facts.settings.timeoutSeconds <= 0) {
        return std::nullopt;
    }
    const unsigned long needed = facts.settings.timeoutSeconds * 1000UL;
    const auto left = [needed](unsigned long passed) {
        return passed < needed ? needed - passed : 0;
    };
    unsigned long due = left(facts.idleMs);
    // A run that ended without input (refused, or ended from outside)
    // starts again only after a whole timeout more.
    if (facts.msSinceLastRun) {
        due = std::max(due, left(*facts.msSinceLastRun));
    }
    return due;
}

int runWatcher(const std::string& lockDisplayName) {
    std::string error;
    const std::unique_ptr<XSession> session = XSession::open(error);
    if (!session) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return exitNoDisplay;
    }
    if (!session->claimWatcher()) {
        std::fprintf(stderr, "vantelle: a watcher already runs on the display '%s'\n",
                     session->displayName().c_str());
        return exitAnotherWatcher;
    }
    if (!installSignals()) {
        std::fprintf(stderr, "vantelle: cannot watch for signals\n");
        return exitNoDisplay;
    }
    const std::vector<std::string> arguments = saverRunArguments();
    SaverProcess saver;
    while (!stopRequested) {
        int waitMs = longestWaitMs;
        if (!saver.running()) {
            const IdleFacts facts{readSaverSettings(), session->idleMs(), msSince(saver.lastEnd())};
            const std::optional<unsigned long> due = msUntilSaverDue(facts);
            if (due == 0UL) {
                if (!session->screenSaverSuspended() && !kernel::saverLockHeld(lockDisplayName)) {
                    saver.start(arguments);
                }
            } else if (due) {
                waitMs = static_cast<int>(std::min<unsigned long>(*due, longestWaitMs));
            }
        }
        sleepUntilWoken(waitMs);
    }
    saver.stop();
    return 0;
}

}  // namespace watch
