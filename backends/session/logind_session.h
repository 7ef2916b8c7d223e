// What the idle watcher has of logind on the system bus: the session's Lock
// and Unlock requests, the coming of sleep (held off by a delay inhibitor
// until the saver covers the screen), idle inhibitors, and the session's
// LockedHint.
#pragma once

#include <memory>
#include <string>

#include <systemd/sd-bus.h>

#include "backends/session/bus_connection.h"

namespace session {

class LogindSession {
  public:
    struct Requests {
        virtual ~Requests() = default;
        virtual void lock() = 0;
        virtual void unlock() = 0;
        // The machine goes to sleep as soon as the sleep delay is let go of.
        virtual void sleepComing() = 0;
    };

    // This process's session ($XDG_SESSION_ID, else logind's own choice);
    // null, with a one-line reason, when logind or the session is not there.
    static std::unique_ptr<LogindSession> open(BusConnection& system, Requests& requests,
                                               std::string& why);
    ~LogindSession();
    LogindSession(const LogindSession&) = delete;
    LogindSession& operator=(const LogindSession&) = delete;

    // Whether a program holds an idle inhibitor (systemd-inhibit --what=idle).
    bool idleInhibited();
    void setLockedHint(bool locked);
    bool holdsSleepDelay() const { return sleepDelay_ >= 0; }
    void releaseSleepDelay();

  private:
    LogindSession(BusConnection& system, Requests& requests)
        : connection_(system), requests_(requests) {}

    static int onLock(sd_bus_message* message, void* self, sd_bus_error* error);
    static int onUnlock(sd_bus_message* message, void* self, sd_bus_error* error);
    static int onPrepareForSleep(sd_bus_message* message, void* self, sd_bus_error* error);

    void takeSleepDelay();

    BusConnection& connection_;
    Requests& requests_;
    std::string sessionPath_;
    sd_bus_slot* matches_[3] = {nullptr, nullptr, nullptr};
    int sleepDelay_ = -1;
};

}  // namespace session
