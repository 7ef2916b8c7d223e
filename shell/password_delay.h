// The wait after a wrong password, as a login's: no password is taken for
// 2 seconds, and from the fifth wrong one in a row the wait doubles with
// each, up to 30 seconds; the right password ends the series. The delay is
// handed to the layer at each change, so a saver run that takes over after
// this one died goes on with it.
#pragma once

#include <cstdint>

#include "platform/win.h"

constexpr DWORD shortestPasswordDelayMs = 2000;
constexpr DWORD longestPasswordDelayMs = 30000;
// The wrong passwords in a row that each wait the shortest time.
constexpr int wrongPasswordsAtShortestDelay = 4;

struct PasswordDelay {
    std::uint16_t wrongInARow;
    bool held;           // no password is taken until takenAgainAt
    DWORD takenAgainAt;  // GetCurrentTime
    bool keptRead;       // what an earlier run kept has been taken over

    void reset();
};

extern PasswordDelay passwordDelay;

// How long passwords are refused after the wrongInARow-th wrong one in a row.
DWORD passwordDelayAfter(int wrongInARow);

void noteWrongPassword();
void noteRightPassword();
// 0 when a typed password is taken now.
DWORD msUntilPasswordsTaken();
