// A private D-Bus daemon with python3-dbusmock on it, standing in for a
// service that cannot run here (logind, GNOME's idle monitor); the bus is
// the program's system or session bus through the environment.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/support/temp_root.h"

namespace e2e {

class MockService {
  public:
    enum class Bus { system, session };
    // dbusmock run with these arguments (a --template, or a name, a path
    // and an interface) and logging the calls it gets.
    MockService(Bus bus, const std::string& name, const std::vector<std::string>& arguments);

    static bool installed();
    // Whether the service answered on the bus.
    bool ready() const { return ready_; }
    // DBUS_SYSTEM_BUS_ADDRESS or DBUS_SESSION_BUS_ADDRESS of the bus.
    std::vector<std::string> environment() const;
    // dbus-send of method on the object at path, with arguments as
    // dbus-send takes them; whether it was answered.
    bool call(const std::string& path, const std::string& method,
              const std::vector<std::string>& arguments) const;
    // The methods the service was asked for, one a line.
    std::string calls() const;

  private:
    testing_support::TempRoot folder_;
    Bus bus_;
    std::string name_;
    std::string address_;
    std::unique_ptr<Process> daemon_;
    std::unique_ptr<Process> mock_;
    bool ready_ = false;
};

}  // namespace e2e
