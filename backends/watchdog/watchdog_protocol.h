// What a protected saver and its watchdog tell each other: the saver, over
// a socket the watchdog made for that run, says when its window is up and
// holds the input (passing its X connection along, so that its death does
// not end the connection before the watchdog has covered the screen), and
// each change of its wait after wrong passwords. The watchdog tells a run it
// starts, in the environment, the socket, the cover window that holds the
// input meanwhile, and the wait it kept.
#pragma once

#include <cstdint>

namespace watchdog {

inline constexpr const char* socketVariable = "VANTELLE_WATCHDOG_FD";
inline constexpr const char* coverVariable = "VANTELLE_WATCHDOG_COVER";
inline constexpr const char* delayVariable = "VANTELLE_WATCHDOG_DELAY";  // "WRONG,MS"

struct Message {
    enum Kind : std::uint32_t { windowUp = 1, passwordDelay = 2 };
    std::uint32_t kind = 0;
    std::uint32_t window = 0;  // windowUp: the saver's X window; its connection rides along
    std::uint32_t wrongInARow = 0;
    std::uint32_t msLeft = 0;
};

}  // namespace watchdog
