// Timers on the system tick: the clock ticks at every multiple of 50 ms, a
// timer fires on every ceil(period / 50)-th tick, and at most one WM_TIMER
// of a timer waits at a time.
#pragma once

#include <cstdint>

#include "platform/user/user.h"

namespace user {

constexpr std::uint32_t tickMs = 50;

// Takes a waiting WM_TIMER; when none waits, lets the ticks that have come
// since the last look make the due timers wait first.
bool takeTimerMessage(MSG* msg, HWND filter, UINT first, UINT last, bool remove);
// When the next tick comes on which a timer is due (never before the next
// tick).
std::uint32_t nextTimerDueMs();
// The procedure of a live timer whose WM_TIMER carries procedureValue.
TIMERPROC liveTimerProcedure(HWND window, UINT id, LPARAM procedureValue);
void killWindowTimers(HWND window);
int timerCount();
void clearTimers();

}  // namespace user
