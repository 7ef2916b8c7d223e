// The saver's end of its watchdog's socket, when a watchdog started it.
#pragma once

#include <cstdint>

namespace watchdog {

class WatchdogLink {
  public:
    // Takes what the watchdog put in the environment, and removes it there,
    // so nothing the saver starts inherits it. Inactive without a watchdog.
    void takeFromEnvironment();
    bool active() const { return socket_ >= 0; }

    // The cover window of the watchdog's that holds the input until this
    // run takes it over; 0 when none does.
    unsigned long coverToTakeOver() const { return cover_; }
    // The window is up and holds the input; xConnection rides along. Told
    // again only for another window.
    void windowUp(int xConnection, unsigned long window);

    void keepPasswordDelay(unsigned wrongInARow, std::uint32_t msLeft);
    // What the watchdog kept of the run before, once.
    bool keptPasswordDelay(unsigned& wrongInARow, std::uint32_t& msLeft);

  private:
    int socket_ = -1;
    unsigned long cover_ = 0;
    unsigned long reportedWindow_ = 0;
    bool delayKept_ = false;
    unsigned keptWrong_ = 0;
    std::uint32_t keptMs_ = 0;
};

// "WRONG,MS" as the watchdog writes it; false for anything else.
bool parseDelay(const char* text, unsigned& wrongInARow, std::uint32_t& msLeft);

}  // namespace watchdog
