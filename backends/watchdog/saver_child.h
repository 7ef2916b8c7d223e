// The saver run the watchdog started, and the socket it speaks over.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backends/watchdog/watchdog_protocol.h"

namespace watchdog {

// What the saver said of its wait after wrong passwords, kept in the
// watchdog's clock so a restart goes on with what is left.
struct KeptDelay {
    unsigned wrongInARow = 0;
    std::chrono::steady_clock::time_point takenAgainAt{};
};

class SaverChild {
  public:
    ~SaverChild();
    // argv[0] is the saver's executable. cover: the window that holds the
    // input until the saver takes it over, 0 for none.
    bool start(const std::vector<std::string>& argv, unsigned long cover, const KeptDelay& delay);
    pid_t pid() const { return pid_; }
    int socket() const { return socket_; }
    // Reads what the saver sent; false once the socket has nothing more.
    // A window that came up is in window(), its X connection kept open.
    bool readMessage(KeptDelay& delay);
    unsigned long window() const { return window_; }
    void closeSocket();
    // The run has ended: what it held goes.
    void forget();

  private:
    pid_t pid_ = -1;
    int socket_ = -1;
    int xConnection_ = -1;
    unsigned long window_ = 0;
};

}  // namespace watchdog
