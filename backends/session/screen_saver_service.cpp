/*
 * Answers screen saver calls on the session bus and keeps the list of who holds the saver off.
 * start() registers the object at both paths and then claims the name; from then on sd-bus calls
 * the static handlers, which find the service through the user data pointer. inhibitions_ maps
 * each cookie to its caller, and callers_ holds a count and a bus match for each of those callers,
 * so the two maps must change together. An inhibition ends through UnInhibit or through
 * NameOwnerChanged, and both paths can lead to forgetCaller(). The other methods pass straight to
 * Saver.
 */
#include "backends/session/screen_saver_service.h"

#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstring>

namespace session {

namespace {

constexpr char serviceName[] = "org.freedesktop.ScreenSaver";
constexpr char interfaceName[] = "org.freedesktop.ScreenSaver";
// Desktops answer at both; programs ask at either.
constexpr const char* objectPaths[] = {"/org/freedesktop/ScreenSaver", "/ScreenSaver"};

ScreenSaverService& serviceOf(void* self) {
    return *static_cast<ScreenSaverService*>(self);
}

}  // namespace

std::unique_ptr<ScreenSaverService> ScreenSaverService::start(BusConnection& connection,
                                                              Saver& saver, std::string& why) {
    // Static because sd-bus keeps a pointer to the table instead of copying it; it must last as
    // long as the objects registered with it.
    static const sd_bus_vtable vtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Inhibit", "ss", "u", &ScreenSaverService::onInhibit,
                      SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("UnInhibit", "u", "", &ScreenSaverService::onUnInhibit,
                      SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("GetActive", "", "b", &ScreenSaverService::onGetActive,
                      SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("GetActiveTime", "", "u", &ScreenSaverService::onGetActiveTime,
                      SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("GetSessionIdleTime", "", "u", &ScreenSaverService::onGetSessionIdleTime,
                      SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("SimulateUserActivity", "", "", &ScreenSaverService::onSimulateUserActivity,
                      SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("Lock", "", "", &ScreenSaverService::onLock, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_SIGNAL("ActiveChanged", "b", 0),
        SD_BUS_VTABLE_END,
    };
    std::unique_ptr<ScreenSaverService> service(new ScreenSaverService(connection, saver));
    sd_bus* bus = connection.bus();
    // The objects come before the name, so that a program that sees the name appear finds
    // something to call. If a step fails, the destructor removes the objects registered so far.
    for (int i = 0; i < 2; ++i) {
        if (sd_bus_add_object_vtable(bus, &service->objects_[i], objectPaths[i], interfaceName,
                                     vtable, service.get()) < 0) {
            why = "cannot serve org.freedesktop.ScreenSaver";
            return nullptr;
        }
    }
    // Without flags the request neither queues behind a present owner nor replaces it, but fails
    // with -EEXIST.
    const int result = sd_bus_request_name(bus, serviceName, 0);
    if (result == -EEXIST) {
        why = "another program answers org.freedesktop.ScreenSaver; its requests are not seen";
        return nullptr;
    }
    if (result < 0) {
        why =
            std::string("cannot own org.freedesktop.ScreenSaver (") + std::strerror(-result) + ")";
        return nullptr;
    }
    return service;
}

ScreenSaverService::~ScreenSaverService() {
    for (auto& [caller, watched] : callers_)
        sd_bus_slot_unref(watched.leaving);
    for (sd_bus_slot* object : objects_)
        sd_bus_slot_unref(object);
}

void ScreenSaverService::announceActive(bool active) {
    // A listener may have subscribed at either path, so the signal goes out from both.
    for (const char* path : objectPaths) {
        sd_bus_emit_signal(connection_.bus(), path, interfaceName, "ActiveChanged", "b",
                           static_cast<int>(active));
    }
}

// Watched from before the check that it is still there, so its leaving is
// never missed.
bool ScreenSaverService::watchCaller(const std::string& caller) {
    // One match serves a caller however many inhibitions it holds.
    if (callers_.count(caller) != 0)
        return true;
    // arg0 narrows the match to this one name; without it each program that joins or leaves the
    // bus would wake the handler.
    const std::string rule =
        "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
        "interface='org.freedesktop.DBus',member='NameOwnerChanged',arg0='" +
        caller + "'";
    sd_bus_slot* leaving = nullptr;
    if (sd_bus_add_match(connection_.bus(), &leaving, rule.c_str(), onNameOwnerChanged, this) < 0)
        return false;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    // An int, not a bool, since sd-bus stores a D-Bus boolean in an int.
    int present = 0;
    const bool asked =
        sd_bus_call_method(connection_.bus(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus", "NameHasOwner", &error, &reply, "s",
                           caller.c_str()) >= 0 &&
        sd_bus_message_read(reply, "b", &present) >= 0;
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    // A caller that is gone will send no further NameOwnerChanged, so keeping it would hold the
    // saver off for good. The match is dropped as no entry in callers_ owns it yet.
    if (!asked || !present) {
        sd_bus_slot_unref(leaving);
        return false;
    }
    // From here the entry owns the match; forgetCaller() or the destructor lets go of it.
    callers_[caller].leaving = leaving;
    return true;
}

// Drops all that a caller holds, whether it left or ended its last inhibition. The argument must
// not refer to a string inside inhibitions_, because the loop may destroy that string while it is
// still being compared.
void ScreenSaverService::forgetCaller(const std::string& caller) {
    for (auto it = inhibitions_.begin(); it != inhibitions_.end();) {
        // erase() returns the following element, as the erased iterator can no longer be advanced.
        it = it->second == caller ? inhibitions_.erase(it) : std::next(it);
    }
    if (const auto found = callers_.find(caller); found != callers_.end()) {
        sd_bus_slot_unref(found->second.leaving);
        callers_.erase(found);
    }
}

int ScreenSaverService::onInhibit(sd_bus_message* message, void* self, sd_bus_error*) {
    ScreenSaverService& service = serviceOf(self);
    const char* application = nullptr;
    const char* reason = nullptr;
    if (const int result = sd_bus_message_read(message, "ss", &application, &reason); result < 0)
        return result;
    const char* sender = sd_bus_message_get_sender(message);
    // Cookies count up from 1. After 4294967295 the counter wraps to 0, which is skipped, and the
    // next is 1 unless an old inhibition still holds it, in which case the search goes on to 2.
    do {
        ++service.lastCookie_;
    } while (service.lastCookie_ == 0 || service.inhibitions_.count(service.lastCookie_) != 0);
    const std::uint32_t cookie = service.lastCookie_;
    // A caller that has already left holds nothing.
    if (sender != nullptr && service.watchCaller(sender)) {
        // watchCaller() has made the entry in callers_, so the count below starts from 0 for a new
        // caller and already has a match to notice its leaving.
        service.inhibitions_[cookie] = sender;
        ++service.callers_[sender].inhibitions;
    }
    return sd_bus_reply_method_return(message, "u", cookie);
}

// Only the caller that holds an inhibition can end it.
int ScreenSaverService::onUnInhibit(sd_bus_message* message, void* self, sd_bus_error* error) {
    ScreenSaverService& service = serviceOf(self);
    std::uint32_t cookie = 0;
    if (const int result = sd_bus_message_read(message, "u", &cookie); result < 0)
        return result;
    const char* sender = sd_bus_message_get_sender(message);
    const auto found = service.inhibitions_.find(cookie);
    // An unknown cookie and one held by another caller get the same error, and neither changes
    // anything.
    if (found == service.inhibitions_.end() || sender == nullptr || found->second != sender) {
        return sd_bus_error_setf(error, SD_BUS_ERROR_INVALID_ARGS,
                                 "No inhibition %u of this caller", cookie);
    }
    service.inhibitions_.erase(found);
    // A caller with two inhibitions goes from 2 to 1 here and stays watched; the second UnInhibit
    // brings it to 0 and its match is dropped. The sender string belongs to the message, so it
    // outlives the erased entries.
    if (--service.callers_[sender].inhibitions == 0)
        service.forgetCaller(sender);
    return sd_bus_reply_method_return(message, "");
}

int ScreenSaverService::onGetActive(sd_bus_message* message, void* self, sd_bus_error*) {
    return sd_bus_reply_method_return(message, "b",
                                      static_cast<int>(serviceOf(self).saver_.active()));
}

int ScreenSaverService::onGetActiveTime(sd_bus_message* message, void* self, sd_bus_error*) {
    return sd_bus_reply_method_return(message, "u", serviceOf(self).saver_.activeSeconds());
}

int ScreenSaverService::onGetSessionIdleTime(sd_bus_message* message, void* self, sd_bus_error*) {
    return sd_bus_reply_method_return(message, "u", serviceOf(self).saver_.idleSeconds());
}

int ScreenSaverService::onSimulateUserActivity(sd_bus_message* message, void* self, sd_bus_error*) {
    serviceOf(self).saver_.userActivity();
    return sd_bus_reply_method_return(message, "");
}

int ScreenSaverService::onLock(sd_bus_message* message, void* self, sd_bus_error*) {
    serviceOf(self).saver_.lock();
    return sd_bus_reply_method_return(message, "");
}

// An empty new owner means that the name has left the bus. forgetCaller() then ends inhibitions
// that the program never released, for instance after a crash.
int ScreenSaverService::onNameOwnerChanged(sd_bus_message* message, void* self, sd_bus_error*) {
    const char* name = nullptr;
    const char* oldOwner = nullptr;
    const char* newOwner = nullptr;
    if (sd_bus_message_read(message, "sss", &name, &oldOwner, &newOwner) >= 0 &&
        newOwner[0] == '\0') {
        serviceOf(self).forgetCaller(name);
    }
    return 0;
}

}  // namespace session
