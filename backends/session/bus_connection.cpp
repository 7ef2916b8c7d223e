/*
 * Opens sd-bus connections and lets an outside poll loop drive them. The loop polls with pollFd
 * and timeoutMs, calls dispatch, and asks for both again before the next poll, since processing
 * can change them. A session connection is tried only where sessionBusExists finds a bus, and the
 * address forbidBusAutolaunch sets is one that check reads as no bus.
 */
#include "backends/session/bus_connection.h"

#include <sys/stat.h>
#include <systemd/sd-bus.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace session {

namespace {

// An address that reaches nothing, and that libdbus takes as given rather
// than autolaunching a bus when the variable is unset.
constexpr char noBusAddress[] = "unix:path=/dev/null";

std::string userBusPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr && runtime[0] == '/' ? std::string(runtime) + "/bus" : "";
}

}  // namespace

bool sessionBusExists() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // A set address is taken at its word, apart from our own marker; the socket is looked for only
    // when the variable is unset or empty.
    if (address != nullptr && address[0] != '\0')
        return std::strcmp(address, noBusAddress) != 0;
    struct stat status {};
    const std::string path = userBusPath();
    return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

void forbidBusAutolaunch() {
    if (!sessionBusExists())
        ::setenv("DBUS_SESSION_BUS_ADDRESS", noBusAddress, 1);
}

std::unique_ptr<BusConnection> BusConnection::open(Kind kind, std::string& why) {
    if (kind == Kind::session && !sessionBusExists()) {
        why = "no session bus";
        return nullptr;
    }
    sd_bus* bus = nullptr;
    const int result = kind == Kind::session ? sd_bus_open_user(&bus) : sd_bus_open_system(&bus);
    if (result < 0) {
        why = std::string("cannot reach the ") + (kind == Kind::session ? "session" : "system") +
              " bus (" + std::strerror(-result) + ")";
        return nullptr;
    }
    return std::unique_ptr<BusConnection>(new BusConnection(bus));
}

BusConnection::~BusConnection() {
    sd_bus_flush_close_unref(bus_);
}

pollfd BusConnection::pollFd() const {
    // An error here becomes an empty event mask, with which poll still reports a hang-up.
    const int events = sd_bus_get_events(bus_);
    return pollfd{sd_bus_get_fd(bus_), static_cast<short>(events < 0 ? 0 : events), 0};
}

int BusConnection::timeoutMs() const {
    std::uint64_t until = 0;
    if (sd_bus_get_timeout(bus_, &until) < 0 || until == UINT64_MAX)
        return -1;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const std::uint64_t nowUs = static_cast<std::uint64_t>(now.tv_sec) * 1000000 +
                                static_cast<std::uint64_t>(now.tv_nsec) / 1000;
    // Rounded up so that the poll does not end before sd-bus is due: 1500 microseconds left give 2
    // ms, not 1. The cap of 1000000 ms keeps the result within an int, at the price of an early
    // wake.
    return until <= nowUs
               ? 0
               : static_cast<int>(std::min<std::uint64_t>((until - nowUs + 999) / 1000, 1000000));
}

bool BusConnection::dispatch() {
    int result = 0;
    while ((result = sd_bus_process(bus_, nullptr)) > 0) {
    }
    return result >= 0;
}

}  // namespace session
