// D-Bus buses of a test's own: a dbus-daemon on a socket in a folder of the
// test, for a session bus and as the stand-in for the system bus, and
// python3-dbusmock's logind template on the latter (logind itself cannot run
// here). Each ends with the test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace e2e {

class PrivateBus {
  public:
    // A bus listening at FOLDER/NAME; running() once it answers.
    PrivateBus(const std::string& folder, const std::string& name);
    bool running() const { return running_; }
    const std::string& address() const { return address_; }

    // gdbus call on this bus: its exit code, and its reply or error text.
    RunResult call(const std::string& destination, const std::string& path,
                   const std::string& method, const std::vector<std::string>& arguments = {}) const;
    // Whether some connection owns the name, within some seconds.
    bool ownedWithin(const std::string& name, int timeoutMs) const;
    // The unique name that owns name, empty when none.
    std::string ownerOf(const std::string& name) const;

  private:
    std::string address_;
    std::unique_ptr<Process> daemon_;
    bool running_ = false;
};

// logind as python3-dbusmock's template plays it, on bus, with one session
// of that id whose Lock and Unlock methods send the session's signals.
class LogindStandIn {
  public:
    LogindStandIn(const PrivateBus& bus, const std::string& sessionId);
    bool running() const { return running_; }

    RunResult callSession(const std::string& method,
                          const std::vector<std::string>& arguments = {}) const;
    RunResult callManager(const std::string& method,
                          const std::vector<std::string>& arguments = {}) const;
    // What ListInhibitors gives, as gdbus prints it.
    std::string inhibitors() const;
    bool lockedHint() const;
    // Sends the manager's PrepareForSleep signal.
    void prepareForSleep(bool sleeping) const;
    // Sets the manager's BlockInhibited property.
    void setBlockInhibited(const std::string& what) const;

  private:
    const PrivateBus& bus_;
    std::string sessionPath_;
    std::unique_ptr<Process> mock_;
    bool running_ = false;
    mutable bool blockInhibitedAdded_ = false;
};

}  // namespace e2e
