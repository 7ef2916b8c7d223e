/*
 * Makes one blocking D-Bus call that asks logind to lock the caller's session, and turns a failure
 * into text for the caller.
 */
#include "backends/wayland/logind_lock.h"

#include <systemd/sd-bus.h>

namespace wayland {

bool askLogindToLock(std::string& error) {
    sd_bus* bus = nullptr;
    int result = sd_bus_open_system(&bus);
    if (result < 0) {
        error = "no system bus";
        return false;
    }
    sd_bus_error reason = SD_BUS_ERROR_NULL;
    // "auto" is the session the caller belongs to.
    result =
        sd_bus_call_method(bus, "org.freedesktop.login1", "/org/freedesktop/login1/session/auto",
                           "org.freedesktop.login1.Session", "Lock", &reason, nullptr, "");
    // The message is copied into error before the sd_bus_error that owns it is freed.
    if (result < 0)
        error = reason.message ? reason.message : "the call failed";
    sd_bus_error_free(&reason);
    sd_bus_flush_close_unref(bus);
    return result >= 0;
}

}  // namespace wayland
