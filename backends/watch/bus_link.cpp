/*
 * Joins the two buses to the watcher's loop. Lock, unlock and sleep requests that arrive in
 * dispatch() only set flags, which takeRequests() hands over, so the loop itself starts and stops
 * the saver. In return the loop reports each run through saverStarted() and saverEnded(), from
 * which callers on the bus are answered. A null service_ or logind_ stands for a part that could
 * not be had or has gone, and the rest works on.
 */
#include "backends/watch/bus_link.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace watch {

namespace {

void sayWithout(const std::string& why, const char* without) {
    std::fprintf(stderr, "vantelle: %s; %s\n", why.c_str(), without);
}

}  // namespace

BusLink::BusLink(IdleSource& display) : display_(display) {
    std::string why;
    sessionBus_ = session::BusConnection::open(session::BusConnection::Kind::session, why);
    if (sessionBus_)
        service_ = session::ScreenSaverService::start(*sessionBus_, *this, why);
    if (!service_) {
        sayWithout(why, "the watcher does not see programs' requests to keep the saver off");
        // A connection without its service has no use, and pollFds() and waitMs() would still
        // count it.
        sessionBus_.reset();
    }
    systemBus_ = session::BusConnection::open(session::BusConnection::Kind::system, why);
    if (systemBus_)
        logind_ = session::LogindSession::open(*systemBus_, *this, why);
    if (!logind_) {
        sayWithout(why, "the watcher works without logind's lock, sleep and idle inhibitors");
        systemBus_.reset();
    }
}

// A bus that has gone (the session ended, the daemon restarted) is let go
// of, or its descriptor would wake every poll.
void BusLink::dispatch() {
    if (sessionBus_ && !sessionBus_->dispatch()) {
        // The service refers to the connection, so it goes first.
        service_.reset();
        sessionBus_.reset();
        sayWithout("the session bus has gone", "the watcher works on without it");
    }
    if (systemBus_ && !systemBus_->dispatch()) {
        logind_.reset();
        systemBus_.reset();
        sayWithout("the system bus has gone", "the watcher works on without logind");
    }
}

std::vector<pollfd> BusLink::pollFds() const {
    std::vector<pollfd> fds;
    for (auto* bus : {sessionBus_.get(), systemBus_.get()}) {
        if (bus != nullptr)
            fds.push_back(bus->pollFd());
    }
    return fds;
}

int BusLink::waitMs(int longestMs) const {
    int wait = longestMs;
    for (auto* bus : {sessionBus_.get(), systemBus_.get()}) {
        // A negative timeout is passed over as no deadline: with longestMs 1000 and buses at -1
        // and 200, the wait is 200.
        if (bus != nullptr && bus->timeoutMs() >= 0)
            wait = std::min(wait, bus->timeoutMs());
    }
    return wait;
}

bool BusLink::inhibited() {
    return (service_ && service_->inhibited()) || (logind_ && logind_->idleInhibited());
}

BusRequests BusLink::takeRequests() {
    // Reading also clears the flags, so that one request is followed once.
    return std::exchange(requests_, BusRequests{});
}

void BusLink::saverStarted(bool passwordProtected) {
    startedAt_ = Clock::now();
    if (service_)
        service_->announceActive(true);
    if (passwordProtected && logind_) {
        logind_->setLockedHint(true);
        lockedHint_ = true;
    }
}

void BusLink::saverEnded() {
    startedAt_.reset();
    if (service_)
        service_->announceActive(false);
    // Only a hint set by saverStarted() is taken back; a run without a password never touched it.
    if (lockedHint_ && logind_)
        logind_->setLockedHint(false);
    lockedHint_ = false;
}

// Without a held delay there is nothing to keep the machine awake, so a pending sleep alone does
// not count.
bool BusLink::sleepWaits() const {
    return sleepPending_ && logind_ && logind_->holdsSleepDelay();
}

void BusLink::letSleepCome() {
    sleepPending_ = false;
    if (logind_)
        logind_->releaseSleepDelay();
}

std::uint32_t BusLink::activeSeconds() {
    if (!startedAt_)
        return 0;
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - *startedAt_).count());
}

std::uint32_t BusLink::idleSeconds() {
    return static_cast<std::uint32_t>(display_.idleMs() / 1000);
}

void BusLink::userActivity() {
    display_.resetIdle();
}

}  // namespace watch
