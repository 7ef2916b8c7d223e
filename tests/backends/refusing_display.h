// An X display that refuses its first connection, as a server still
// starting does, and hands every later one on to a real server.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace e2e {

class RefusingDisplay {
  public:
    // Forwards to the server of realDisplay (":N").
    explicit RefusingDisplay(const std::string& realDisplay);
    ~RefusingDisplay();
    RefusingDisplay(const RefusingDisplay&) = delete;
    RefusingDisplay& operator=(const RefusingDisplay&) = delete;

    bool listening() const { return listener_ >= 0; }
    const std::string& name() const { return name_; }  // ":N"
    // How many connections it has refused or forwarded so far.
    int connections() const { return connections_; }

  private:
    void serve();

    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::string name_;
    std::string realSocket_;
    std::atomic<int> connections_{0};
    std::thread thread_;
};

}  // namespace e2e
