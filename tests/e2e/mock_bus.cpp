/*
 * Runs a D-Bus service mocked by python-dbusmock on a bus daemon of its own, whose socket and call
 * log lie in the object's folder. The constructor brings up first the daemon, then the mock, then
 * pings until the mock answers. Programs reach this bus only through the variable environment()
 * returns, and call() passes it to dbus-send.
 */
#include "tests/e2e/mock_bus.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {

// address_ is built from folder_, so folder_ must be declared before it in the class.
MockService::MockService(Bus bus, const std::string& name,
                         const std::vector<std::string>& arguments)
    : bus_(bus), name_(name), address_("unix:path=" + (folder_.path() / "bus").string()) {
    daemon_ = std::make_unique<Process>(
        std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--address=" + address_},
        std::vector<std::string>{});
    // The mock can connect only once the socket exists; the wait is at most 400 pauses of 25 ms,
    // 10 s.
    for (int attempt = 0; attempt < 400 && !std::filesystem::exists(folder_.path() / "bus");
         ++attempt)
        pause(25);
    std::vector<std::string> argv = {"/usr/bin/python3",
                                     "-m",
                                     "dbusmock",
                                     bus == Bus::system ? "--system" : "--session",
                                     "-l",
                                     (folder_.path() / "calls.log").string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    mock_ = std::make_unique<Process>(argv, environment());
    // The ping goes to name_, so arguments must make the mock claim that same name. If no ping
    // succeeds, ready_ stays false and nothing is thrown.
    for (int attempt = 0; attempt < 400 && !ready_; ++attempt) {
        ready_ = call("/", "org.freedesktop.DBus.Peer.Ping", {});
        if (!ready_)
            pause(25);
    }
}

bool MockService::installed() {
    // The qualifier is needed, as the member hides the free function of the same name.
    return e2e::installed("dbus-daemon") && e2e::installed("dbus-send") &&
           runProgram({"/usr/bin/python3", "-c", "import dbusmock"}).exitCode == 0;
}

std::vector<std::string> MockService::environment() const {
    return {std::string(bus_ == Bus::system ? "DBUS_SYSTEM_BUS_ADDRESS="
                                            : "DBUS_SESSION_BUS_ADDRESS=") +
            address_};
}

bool MockService::call(const std::string& path, const std::string& method,
                       const std::vector<std::string>& arguments) const {
    // The second "dbus-send" becomes the shell's $0, so "$@" starts at the bus option.
    // --print-reply makes dbus-send wait for the answer, so an error reply gives a nonzero exit
    // code.
    std::vector<std::string> argv = {"sh",
                                     "-c",
                                     "dbus-send \"$@\" >/dev/null",
                                     "dbus-send",
                                     bus_ == Bus::system ? "--system" : "--session",
                                     "--print-reply",
                                     "--dest=" + name_,
                                     path,
                                     method};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runProgram(argv, environment(), "", 10000).exitCode == 0;
}

// Reads the log afresh each time; a log that cannot be opened gives an empty string.
std::string MockService::calls() const {
    std::ifstream in(folder_.path() / "calls.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace e2e
