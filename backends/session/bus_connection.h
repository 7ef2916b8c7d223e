// A connection to a D-Bus bus through sd-bus, for the parts that live on the
// session bus or talk to logind: who opens it decides what it serves; the
// idle watcher polls its descriptor beside its own.
#pragma once

#include <poll.h>

#include <memory>
#include <string>

struct sd_bus;

namespace session {

// Whether the user has a session bus: $DBUS_SESSION_BUS_ADDRESS, or the
// user bus at $XDG_RUNTIME_DIR/bus.
bool sessionBusExists();

// Where there is no session bus, points $DBUS_SESSION_BUS_ADDRESS at none,
// so that no library of this process or of the programs it starts (libdbus
// through SDL, above all) starts a bus of its own that would outlive us.
void forbidBusAutolaunch();

class BusConnection {
  public:
    enum class Kind { session, system };

    // Null, with a one-line reason, when the bus cannot be reached.
    static std::unique_ptr<BusConnection> open(Kind kind, std::string& why);
    ~BusConnection();
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;

    sd_bus* bus() const { return bus_; }
    // What to poll for, and within how many milliseconds sd-bus wants to
    // run again (-1: only when the descriptor is ready).
    pollfd pollFd() const;
    int timeoutMs() const;
    // Handles every message that has come; false once the bus is gone.
    bool dispatch();

  private:
    explicit BusConnection(sd_bus* bus) : bus_(bus) {}
    sd_bus* bus_;
};

}  // namespace session
