// org.freedesktop.ScreenSaver on the session bus, as desktops' screen
// savers answer it: players and browsers ask it to hold the saver off
// (Inhibit) until they let go (UnInhibit) or leave the bus.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <systemd/sd-bus.h>

#include "backends/session/bus_connection.h"

namespace session {

class ScreenSaverService {
  public:
    // What the service answers from and hands requests to.
    struct Saver {
        virtual ~Saver() = default;
        virtual bool active() = 0;
        virtual std::uint32_t activeSeconds() = 0;
        virtual std::uint32_t idleSeconds() = 0;
        virtual void userActivity() = 0;
        virtual void lock() = 0;
    };

    // Owns the name on that bus; null, with a one-line reason, when another
    // program already owns it or the bus refuses.
    static std::unique_ptr<ScreenSaverService> start(BusConnection& connection, Saver& saver,
                                                     std::string& why);
    ~ScreenSaverService();
    ScreenSaverService(const ScreenSaverService&) = delete;
    ScreenSaverService& operator=(const ScreenSaverService&) = delete;

    bool inhibited() const { return !inhibitions_.empty(); }
    // Sends ActiveChanged when the saver has started or ended.
    void announceActive(bool active);

  private:
    struct Caller {
        sd_bus_slot* leaving = nullptr;  // its NameOwnerChanged match
        int inhibitions = 0;
    };

    ScreenSaverService(BusConnection& connection, Saver& saver)
        : connection_(connection), saver_(saver) {}

    static int onInhibit(sd_bus_message* message, void* self, sd_bus_error* error);
    static int onUnInhibit(sd_bus_message* message, void* self, sd_bus_error* error);
    static int onGetActive(sd_bus_message* message, void* self, sd_bus_error* error);
    static int onGetActiveTime(sd_bus_message* message, void* self, sd_bus_error* error);
    static int onGetSessionIdleTime(sd_bus_message* message, void* self, sd_bus_error* error);
    static int onSimulateUserActivity(sd_bus_message* message, void* self, sd_bus_error* error);
    static int onLock(sd_bus_message* message, void* self, sd_bus_error* error);
    static int onNameOwnerChanged(sd_bus_message* message, void* self, sd_bus_error* error);

    bool watchCaller(const std::string& caller);
    void forgetCaller(const std::string& caller);

    BusConnection& connection_;
    Saver& saver_;
    sd_bus_slot* objects_[2] = {nullptr, nullptr};
    std::uint32_t lastCookie_ = 0;
    std::map<std::uint32_t, std::string> inhibitions_;  // cookie: the caller's unique name
    std::map<std::string, Caller> callers_;
};

}  // namespace session
