/*
 * Holds the shared saver state and converts pauses to ticks.
 */
#include "engine/saver_state.h"

SaverState saver;

void SaverState::reset() {
    *this = SaverState{};
}

void setCountdown(HWND, std::int32_t milliseconds) {
    // 1000 ms become 100, then 20 ticks.
    saver.TickCountdown = milliseconds / 10 / 5;
}
