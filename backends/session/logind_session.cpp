/*
 * Talks to logind through sd-bus: open() finds the session's object path, subscribes to three
 * signals and takes the first sleep delay. The static handlers get the LogindSession back from the
 * user data pointer and pass what came on to Requests. The open descriptor in sleepDelay_ is what
 * makes logind wait; releaseSleepDelay() closes it so that sleep can go on, and the signal sent on
 * waking takes a new one. The bus connection and Requests are held by reference and must outlive
 * the object.
 */
#include "backends/session/logind_session.h"

#include <fcntl.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace session {

namespace {

constexpr char logind[] = "org.freedesktop.login1";
constexpr char managerPath[] = "/org/freedesktop/login1";
constexpr char managerInterface[] = "org.freedesktop.login1.Manager";
constexpr char sessionInterface[] = "org.freedesktop.login1.Session";

LogindSession& sessionOf(void* self) {
    return *static_cast<LogindSession*>(self);
}

// "sleep:idle:handle-lid-switch" holds "idle".
bool listsIdle(const char* what) {
    // With a colon at both ends, a first or last entry matches like a middle one: "idle" becomes
    // ":idle:" and is found, while "idler" becomes ":idler:" and is not.
    std::string list = std::string(":") + what + ":";
    return list.find(":idle:") != std::string::npos;
}

}  // namespace

std::unique_ptr<LogindSession> LogindSession::open(BusConnection& system, Requests& requests,
                                                   std::string& why) {
    std::unique_ptr<LogindSession> session(new LogindSession(system, requests));
    sd_bus* bus = system.bus();
    const char* id = std::getenv("XDG_SESSION_ID");
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    const char* path = nullptr;
    const int asked = sd_bus_call_method(bus, logind, managerPath, managerInterface, "GetSession",
                                         &error, &reply, "s", id != nullptr && *id ? id : "auto");
    if (asked < 0 || sd_bus_message_read(reply, "o", &path) < 0) {
        why = std::string("no logind session (") +
              (error.message != nullptr ? error.message : std::strerror(-asked)) + ")";
        sd_bus_message_unref(reply);
        sd_bus_error_free(&error);
        return nullptr;
    }
    // path points into the reply, so it is copied before the reply is let go of.
    session->sessionPath_ = path;
    sd_bus_message_unref(reply);
    const struct {
        const char* path;
        const char* interface;
        const char* member;
        sd_bus_message_handler_t handler;
    } signals[] = {
        {session->sessionPath_.c_str(), sessionInterface, "Lock", onLock},
        {session->sessionPath_.c_str(), sessionInterface, "Unlock", onUnlock},
        {managerPath, managerInterface, "PrepareForSleep", onPrepareForSleep},
    };
    // The handlers keep the raw session pointer. When a match fails, the returning unique_ptr
    // destroys the session, whose destructor drops the matches already made; the null ones need no
    // care.
    for (int i = 0; i < 3; ++i) {
        if (sd_bus_match_signal(bus, &session->matches_[i], logind, signals[i].path,
                                signals[i].interface, signals[i].member, signals[i].handler,
                                session.get()) < 0) {
            why = "cannot listen to logind";
            return nullptr;
        }
    }
    session->takeSleepDelay();
    return session;
}

LogindSession::~LogindSession() {
    releaseSleepDelay();
    for (sd_bus_slot* match : matches_)
        sd_bus_slot_unref(match);
}

bool LogindSession::idleInhibited() {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    char* what = nullptr;
    // This call waits for logind's answer. A failed read counts as no inhibitor, so the saver
    // still starts.
    const bool read =
        sd_bus_get_property_string(connection_.bus(), logind, managerPath, managerInterface,
                                   "BlockInhibited", &error, &what) >= 0;
    const bool idle = read && listsIdle(what);
    std::free(what);
    sd_bus_error_free(&error);
    return idle;
}

void LogindSession::setLockedHint(bool locked) {
    // No callback is given, so nothing waits for an answer and a refusal goes unnoticed. The "b"
    // argument is read as an int, hence the cast.
    sd_bus_call_method_async(connection_.bus(), nullptr, logind, sessionPath_.c_str(),
                             sessionInterface, "SetLockedHint", nullptr, nullptr, "b",
                             static_cast<int>(locked));
}

// Held while awake, so that the saver can be up before the machine sleeps.
void LogindSession::takeSleepDelay() {
    if (holdsSleepDelay())
        return;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    int descriptor = -1;
    if (sd_bus_call_method(connection_.bus(), logind, managerPath, managerInterface, "Inhibit",
                           &error, &reply, "ssss", "sleep", "Vantelle",
                           "Covering the screen before sleep", "delay") >= 0 &&
        sd_bus_message_read(reply, "h", &descriptor) >= 0) {
        // The reply owns its descriptor and closes it when freed, so a duplicate is kept.
        // Close-on-exec keeps a started program from holding the delay too. A failed duplication
        // gives -1, which already means that no delay is held.
        sleepDelay_ = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 3);
    }
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
}

void LogindSession::releaseSleepDelay() {
    if (holdsSleepDelay())
        ::close(sleepDelay_);
    // With -1 a second release, such as the destructor's, closes nothing.
    sleepDelay_ = -1;
}

int LogindSession::onLock(sd_bus_message*, void* self, sd_bus_error*) {
    sessionOf(self).requests_.lock();
    return 0;
}

int LogindSession::onUnlock(sd_bus_message*, void* self, sd_bus_error*) {
    sessionOf(self).requests_.unlock();
    return 0;
}

int LogindSession::onPrepareForSleep(sd_bus_message* message, void* self, sd_bus_error*) {
    LogindSession& session = sessionOf(self);
    // sd-bus writes a boolean as a whole int, so a bool here would be overrun.
    int sleeping = 0;
    if (sd_bus_message_read(message, "b", &sleeping) < 0)
        return 0;
    if (sleeping)
        session.requests_.sleepComing();
    else
        session.takeSleepDelay();
    return 0;
}

}  // namespace session
