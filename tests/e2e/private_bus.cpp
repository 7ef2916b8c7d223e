#include "tests/e2e/private_bus.h"

namespace e2e {

namespace {

constexpr char kLogind[] = "org.freedesktop.login1";
constexpr char kManagerPath[] = "/org/freedesktop/login1";
constexpr char kManager[] = "org.freedesktop.login1.Manager";
constexpr char kMock[] = "org.freedesktop.DBus.Mock";

}  // namespace

PrivateBus::PrivateBus(const std::string& folder, const std::string& name)
    : address_("unix:path=" + folder + "/" + name) {
    // With --nofork the daemon stays the very process that daemon_ holds, instead of detaching
    // from it.
    daemon_ =
        std::make_unique<Process>(std::vector<std::string>{"dbus-daemon", "--session", "--nofork",
                                                           "--nopidfile", "--address=" + address_},
                                  std::vector<std::string>{});
    // The daemon itself owns org.freedesktop.DBus, so finding an owner shows that the bus answers
    // calls.
    running_ = daemon_->started() && ownedWithin("org.freedesktop.DBus", 30000);
}

RunResult PrivateBus::call(const std::string& destination, const std::string& path,
                           const std::string& method,
                           const std::vector<std::string>& arguments) const {
    // gdbus prints the reply on its standard output: the harness reads the
    // error output.
    std::vector<std::string> argv = {
        "sh",     "-c",        "exec gdbus \"$@\" 1>&2", "gdbus", "call",     "--address", address_,
        "--dest", destination, "--object-path",          path,    "--method", method};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runProgram(argv, {}, "", 20000);
}

bool PrivateBus::ownedWithin(const std::string& name, int timeoutMs) const {
    return within(timeoutMs, [&] { return !ownerOf(name).empty(); });
}

// gdbus prints the reply as a tuple, such as (':1.5',), and the text between the first two quotes,
// :1.5, is the result. A failed call, as for a name without an owner, gives an empty string.
std::string PrivateBus::ownerOf(const std::string& name) const {
    const RunResult reply = call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                 "org.freedesktop.DBus.GetNameOwner", {name});
    if (reply.exitCode != 0)
        return "";
    const std::size_t start = reply.errors.find('\'');
    const std::size_t end = reply.errors.find('\'', start + 1);
    return start == std::string::npos || end == std::string::npos
               ? ""
               : reply.errors.substr(start + 1, end - start - 1);
}

LogindStandIn::LogindStandIn(const PrivateBus& bus, const std::string& sessionId)
    : bus_(bus), sessionPath_(std::string(kManagerPath) + "/session/" + sessionId) {
    mock_ = std::make_unique<Process>(
        std::vector<std::string>{"/usr/bin/python3", "-m", "dbusmock", "--system", "--template",
                                 "logind"},
        std::vector<std::string>{"DBUS_SYSTEM_BUS_ADDRESS=" + bus.address()});
    // The order matters: AddSession is answered by the mock, so its name must be owned first. The
    // session gets the id that sessionPath_ ends in, which callSession relies on.
    running_ = mock_->started() && bus.ownedWithin(kLogind, 30000) &&
               callManager(std::string(kMock) + ".AddSession",
                           {sessionId, "seat0", "1000", "user", "true"})
                       .exitCode == 0;
}

RunResult LogindStandIn::callSession(const std::string& method,
                                     const std::vector<std::string>& arguments) const {
    return bus_.call(kLogind, sessionPath_, method, arguments);
}

RunResult LogindStandIn::callManager(const std::string& method,
                                     const std::vector<std::string>& arguments) const {
    return bus_.call(kLogind, kManagerPath, method, arguments);
}

std::string LogindStandIn::inhibitors() const {
    return callManager(std::string(kManager) + ".ListInhibitors").errors;
}

bool LogindStandIn::lockedHint() const {
    return callSession("org.freedesktop.DBus.Properties.Get",
                       {"org.freedesktop.login1.Session", "LockedHint"})
               .errors.find("true") != std::string::npos;
}

void LogindStandIn::prepareForSleep(bool sleeping) const {
    // EmitSignal takes the signature "b" and an array of variants in GVariant text, so true is
    // sent as [<true>].
    callManager(std::string(kMock) + ".EmitSignal",
                {kManager, "PrepareForSleep", "b", sleeping ? "[<true>]" : "[<false>]"});
}

void LogindStandIn::setBlockInhibited(const std::string& what) const {
    const std::string value = "<'" + what + "'>";
    // The first call adds the property to the mock, and later ones set it. For "idle" the value is
    // <'idle'>, a string within a variant.
    if (!blockInhibitedAdded_) {
        callManager(std::string(kMock) + ".AddProperty", {kManager, "BlockInhibited", value});
        blockInhibitedAdded_ = true;
    } else {
        callManager("org.freedesktop.DBus.Properties.Set", {kManager, "BlockInhibited", value});
    }
}

}  // namespace e2e
