/*
 * Counts wrong passwords in a row and keeps the time from which the next one is taken. The first
 * query or wrong password takes over what an earlier run kept, and each change is passed to
 * KeepPasswordDelay.
 */
#include "shell/password_delay.h"

PasswordDelay passwordDelay;

void PasswordDelay::reset() {
    *this = PasswordDelay{};
}

DWORD passwordDelayAfter(int wrongInARow) {
    DWORD delay = shortestPasswordDelayMs;
    // Counts up to 4 give 2000 ms, 5 gives 4000, 7 gives 16000, and 8 reaches 32000, which the
    // return cuts to 30000. Testing delay as well stops the doubling there, so a large count
    // cannot overflow it.
    for (int n = wrongPasswordsAtShortestDelay; n < wrongInARow && delay < longestPasswordDelayMs;
         ++n) {
        delay *= 2;
    }
    return delay < longestPasswordDelayMs ? delay : longestPasswordDelayMs;
}

namespace {

// A run that took over from one that died goes on with its delay, once.
void takeOverKeptDelay() {
    if (passwordDelay.keptRead) {
        return;
    }
    // Set before the lookup, so one that finds nothing is not repeated.
    passwordDelay.keptRead = true;
    UINT wrongInARow = 0;
    DWORD msLeft = 0;
    if (!KeptPasswordDelay(&wrongInARow, &msLeft)) {
        return;
    }
    passwordDelay.wrongInARow = static_cast<std::uint16_t>(wrongInARow);
    passwordDelay.held = msLeft > 0;
    passwordDelay.takenAgainAt = GetCurrentTime() + msLeft;
}

}  // namespace

DWORD msUntilPasswordsTaken() {
    takeOverKeptDelay();
    if (!passwordDelay.held) {
        return 0;
    }
    // The signed difference survives the wrap of the millisecond clock: 1000 less 0xFFFFFC18 gives
    // 2000.
    const auto left = static_cast<std::int32_t>(passwordDelay.takenAgainAt - GetCurrentTime());
    if (left <= 0) {
        passwordDelay.held = false;
        return 0;
    }
    return static_cast<DWORD>(left);
}

void noteWrongPassword() {
    takeOverKeptDelay();
    // Stops at 65535, as a wrap to 0 would bring the shortest wait back.
    if (passwordDelay.wrongInARow < UINT16_MAX) {
        ++passwordDelay.wrongInARow;
    }
    const DWORD delay = passwordDelayAfter(passwordDelay.wrongInARow);
    passwordDelay.held = true;
    passwordDelay.takenAgainAt = GetCurrentTime() + delay;
    KeepPasswordDelay(passwordDelay.wrongInARow, delay);
}

void noteRightPassword() {
    passwordDelay.wrongInARow = 0;
    passwordDelay.held = false;
    KeepPasswordDelay(0, 0);
}
