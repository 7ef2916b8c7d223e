// The idle watcher on D-Bus: org.freedesktop.ScreenSaver on the session bus
// (when no one else answers it) and logind on the system bus. Each part
// that cannot be had is said once on stderr, and the watcher works on
// without it.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "backends/session/bus_connection.h"
#include "backends/session/logind_session.h"
#include "backends/session/screen_saver_service.h"
#include "backends/watch/idle_source.h"

namespace watch {

// What was asked of the watcher since it last looked.
struct BusRequests {
    bool lock = false;    // start the saver now (logind's Lock, the service's Lock)
    bool unlock = false;  // end a saver that asks for no password
    bool sleep = false;   // the machine is about to sleep: start the saver now
};

class BusLink : session::ScreenSaverService::Saver, session::LogindSession::Requests {
  public:
    explicit BusLink(IdleSource& display);
    BusLink(const BusLink&) = delete;
    BusLink& operator=(const BusLink&) = delete;

    // Handles every message that has come; a bus that has gone is said once
    // and done without.
    void dispatch();
    std::vector<pollfd> pollFds() const;
    // longestMs, or less when a bus wants to run sooner.
    int waitMs(int longestMs) const;

    // Whether a program asked for the saver to stay off: an inhibition of
    // the service, or a logind idle inhibitor.
    bool inhibited();
    BusRequests takeRequests();

    // The run the watcher started has begun or ended.
    void saverStarted(bool passwordProtected);
    void saverEnded();
    // Whether the machine waits for the saver's cover before it sleeps; let
    // it go once the cover is up, or there is no saver to wait for.
    bool sleepWaits() const;
    void letSleepCome();

  private:
    using Clock = std::chrono::steady_clock;

    bool active() override { return startedAt_.has_value(); }
    std::uint32_t activeSeconds() override;
    std::uint32_t idleSeconds() override;
    void userActivity() override;
    void lock() override { requests_.lock = true; }
    void unlock() override { requests_.unlock = true; }
    void sleepComing() override { requests_.sleep = sleepPending_ = true; }

    IdleSource& display_;
    std::unique_ptr<session::BusConnection> sessionBus_;
    std::unique_ptr<session::ScreenSaverService> service_;
    std::unique_ptr<session::BusConnection> systemBus_;
    std::unique_ptr<session::LogindSession> logind_;
    BusRequests requests_;
    std::optional<Clock::time_point> startedAt_;
    bool lockedHint_ = false;
    bool sleepPending_ = false;  // PrepareForSleep(true) came, the delay not let go yet
};

}  // namespace watch
