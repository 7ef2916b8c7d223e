#include "backends/watch/idle_watcher.h"

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "backends/session/end_signals.h"
#include "backends/session/run_refused.h"
#include "backends/watch/bus_link.h"
#include "backends/watch/idle_source.h"
#include "backends/watch/saver_process.h"
#include "platform/host.h"

namespace watch {

namespace {

constexpr int exitAnotherWatcher = 1;
constexpr int exitNoDisplay = 2;
// The longest sleep: settings changed by a configuration run, and a
// suspension that has ended, are noticed within it.
constexpr int longestWaitMs = 1000;
// How often the cover is looked for while the machine waits to sleep.
constexpr int coverPollMs = 50;

// A saver run that ends wakes the sleep, so that the next is timed from then.
void onChildEnded(int) {
    session::wakeSleeper();
}

bool installSignals() {
    if (!session::catchEndSignals()) {
        return false;
    }
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = onChildEnded;
    action.sa_flags = SA_NOCLDSTOP;
    ::sigaction(SIGCHLD, &action, nullptr);
    return true;
}

std::optional<unsigned long> msSince(std::optional<SaverProcess::Clock::time_point> moment) {
    if (!moment) {
        return std::nullopt;
    }
    const auto passed = SaverProcess::Clock::now() - *moment;
    return std::chrono::duration_cast<std::chrono::milliseconds>(passed).count();
}

// For tests: VANTELLE_WATCH_TRACE names a file that gets a line for each
// turn of the loop that starts no saver, so that a test can see the watcher
// pass the moment a saver was due, or read a timeout, without waiting out a
// time of its own; and one once an Unlock has been followed (stop() has
// waited for the saver's end), after which a saver that still runs has
// outlasted it.
using TraceFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

TraceFile openTrace() {
    const char* path = std::getenv("VANTELLE_WATCH_TRACE");
    return TraceFile(path != nullptr ? std::fopen(path, "ae") : nullptr, &std::fclose);
}

void trace(const TraceFile& file, const std::string& line) {
    if (file) {
        std::fprintf(file.get(), "%s\n", line.c_str());
        std::fflush(file.get());
    }
}

// Lock and sleep start the saver at once, whatever the idle time and the
// inhibitions; Unlock ends one that asks for no password.
void followRequests(const BusRequests& asked, SaverProcess& saver,
                    const std::vector<std::string>& arguments, const std::string& lockDisplayName) {
    if ((asked.lock || asked.sleep) && !saver.running() && readSaverSettings().installed &&
        !platform::host::saverLockHeld(lockDisplayName)) {
        saver.start(arguments);
    }
    if (asked.unlock && saver.running() && !saverAsksForPassword())
        saver.stop();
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
    // A run that ended without input (ended from outside) starts again
    // only after a whole timeout more.
    if (facts.msSinceLastRun) {
        const unsigned long pause = facts.lastRunRefused ? kRefusedRunRetryMs : needed;
        const unsigned long since = *facts.msSinceLastRun;
        due = std::max(due, since < pause ? pause - since : 0);
    }
    return due;
}

int runWatcher(const std::string& lockDisplayName, bool waylandAllowed) {
    std::string error;
    const std::unique_ptr<IdleSource> session = openIdleSource(waylandAllowed, error);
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
    const std::vector<std::string> arguments = platform::host::saverRunArguments();
    BusLink bus(*session);
    SaverProcess saver;
    bool saverWasRunning = false;
    bool refusalLogged = false;
    const TraceFile traceFile = openTrace();
    while (!session::endSignalled()) {
        int waitMs = longestWaitMs;
        bus.dispatch();
        const BusRequests asked = bus.takeRequests();
        followRequests(asked, saver, arguments, lockDisplayName);
        if (asked.unlock)
            trace(traceFile, "unlock followed");
        if (!saver.running()) {
            const bool refused = saver.lastExitCode() == session::kExitRefusedUnsafe;
            if (refused && !refusalLogged) {
                std::fprintf(stderr,
                             "vantelle: the saver run ended with exit status %d; trying again "
                             "every %lu seconds while the display stays idle\n",
                             session::kExitRefusedUnsafe, kRefusedRunRetryMs / 1000);
            }
            refusalLogged = refused;
            const IdleFacts facts{readSaverSettings(), session->idleMs(), msSince(saver.lastEnd()),
                                  refused};
            const std::optional<unsigned long> due = msUntilSaverDue(facts);
            if (due == 0UL) {
                if (!session->screenSaverSuspended() && !bus.inhibited() &&
                    !platform::host::saverLockHeld(lockDisplayName)) {
                    saver.start(arguments);
                } else {
                    trace(traceFile, "held back");
                }
            } else if (due) {
                trace(traceFile, "due in " + std::to_string(*due) + " ms");
                waitMs = static_cast<int>(std::min<unsigned long>(*due, longestWaitMs));
            }
        }
        const bool running = saver.running();
        if (running != saverWasRunning) {
            running ? bus.saverStarted(saverAsksForPassword()) : bus.saverEnded();
            saverWasRunning = running;
        }
        if (bus.sleepWaits()) {
            if (!running || session->coveredBy(saver.pid()))
                bus.letSleepCome();
            else
                waitMs = std::min(waitMs, coverPollMs);
        }
        session::sleepUntilWoken(bus.waitMs(waitMs), bus.pollFds());
    }
    saver.stop();
    if (saverWasRunning)
        bus.saverEnded();
    return 0;
}

}  // namespace watch
