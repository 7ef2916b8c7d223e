/*
 * Timers live in one list and nothing runs in the background: ticks are noticed when
 * takeTimerMessage finds no timer waiting. processTicks then marks the due timers, and the message
 * itself is built only when it is taken. Times are 32-bit milliseconds that may wrap, so they are
 * compared by their difference and not directly.
 */
#include "platform/user/messages/timers.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/backend.h"
#include "platform/faults.h"
#include "platform/user/messages/message_queue.h"
#include "platform/user/windows/window_table.h"

namespace user {

namespace {

// The old system shared a few timers among all tasks; keep a bound too.
constexpr std::size_t maxTimers = 32;
constexpr UINT firstWindowlessId = 0x7F00;

struct Timer {
    HWND window;
    UINT id = 0;
    std::uint32_t periodMs = tickMs;
    std::uint32_t dueMs = 0;  // the tick it fires on next
    // Stands for the one WM_TIMER that may be pending, so removing the timer also removes its
    // message.
    bool waiting = false;
    TIMERPROC procedure = nullptr;
};

struct TimerState {
    std::vector<Timer> timers;
    std::optional<std::uint32_t> lastTickMs;
    UINT nextWindowlessId = firstWindowlessId;
};

TimerState state;

// Ticks come every 50 ms from the clock's first multiple of 50 that the
// timers saw, on across the clock's wrap.
std::uint32_t lastTickMs() {
    if (!state.lastTickMs) {
        const std::uint32_t now = currentTime();
        state.lastTickMs = now - now % tickMs;
    }
    return *state.lastTickMs;
}

// The latest tick that has come, whether or not processTicks saw it.
std::uint32_t currentTickMs() {
    const std::uint32_t last = lastTickMs();
    // The unsigned difference holds across the wrap. With a last tick of 100 and a time of 230,
    // 130 ms have passed and the current tick is 200.
    const std::uint32_t passed = currentTime() - last;
    return last + (passed - passed % tickMs);
}

bool hasCome(std::uint32_t ms, std::uint32_t now) {
    return platform::msFromTo(ms, now) >= 0;
}

void processTicks() {
    const std::uint32_t tick = currentTickMs();
    if (tick == lastTickMs()) {
        return;
    }
    state.lastTickMs = tick;
    for (Timer& timer : state.timers) {
        if (hasCome(timer.dueMs, tick)) {
            timer.waiting = true;
            // Counted from the present tick, so missed periods are not made up: a 50 ms timer due
            // at 100 and seen at tick 300 fires once and is due next at 350.
            timer.dueMs = tick + timer.periodMs;
        }
    }
}

Timer* firstWaiting(HWND filter) {
    for (Timer& timer : state.timers) {
        if (timer.waiting && passesFilter(timer.window, WM_TIMER, filter, WM_TIMER, WM_TIMER)) {
            return &timer;
        }
    }
    return nullptr;
}

Timer* find(HWND window, UINT id) {
    auto found = std::find_if(state.timers.begin(), state.timers.end(), [&](const Timer& timer) {
        return timer.window == window && timer.id == id;
    });
    return found == state.timers.end() ? nullptr : &*found;
}

// Skips ids still in use and starts over at firstWindowlessId when the counter wraps to 0. The
// limit on timers ensures that a free id is found.
UINT freeWindowlessId() {
    for (;;) {
        const UINT id = state.nextWindowlessId++;
        if (state.nextWindowlessId == 0) {
            state.nextWindowlessId = firstWindowlessId;
        }
        if (id != 0 && find(HWND(), id) == nullptr) {
            return id;
        }
    }
}

}  // namespace

bool takeTimerMessage(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
    // Null windows make this a test of the message range alone.
    if (!passesFilter(HWND(), WM_TIMER, HWND(), first, last)) {
        return false;
    }
    Timer* timer = firstWaiting(filter);
    // Ticks are looked at only when no timer passing the filter waits, so a fast timer early in
    // the list cannot keep the later ones from their turn.
    if (timer == nullptr) {
        processTicks();
        timer = firstWaiting(filter);
    }
    if (timer == nullptr) {
        return false;
    }
    *msg = MSG{timer->window, WM_TIMER, timer->id, reinterpret_cast<LPARAM>(timer->procedure),
               currentTime(), POINT{}};
    if (remove) {
        timer->waiting = false;
    }
    return true;
}

std::uint32_t nextTimerDueMs() {
    const std::uint32_t now = currentTime();
    const std::uint32_t nextTick = currentTickMs() + tickMs;
    if (state.timers.empty()) {
        return nextTick;
    }
    std::uint32_t due = state.timers.front().dueMs;
    for (const Timer& timer : state.timers) {
        if (platform::msFromTo(now, timer.dueMs) < platform::msFromTo(now, due)) {
            due = timer.dueMs;
        }
    }
    // A due time already past gives the next tick. At 120 the next tick is 150, so a timer due at
    // 100 gives 150 and one due at 300 gives 300.
    return hasCome(due, nextTick) ? nextTick : due;
}

TIMERPROC liveTimerProcedure(HWND window, UINT id, LPARAM procedureValue) {
    const Timer* timer = find(window, id);
    // Setting the timer again with another procedure makes older messages stale, and they get null
    // here.
    if (timer == nullptr || reinterpret_cast<LPARAM>(timer->procedure) != procedureValue) {
        return nullptr;
    }
    return timer->procedure;
}

void killWindowTimers(HWND window) {
    std::erase_if(state.timers, [&](const Timer& timer) { return timer.window == window; });
}

int timerCount() {
    return static_cast<int>(state.timers.size());
}

void clearTimers() {
    state = TimerState{};
}

}  // namespace user

using namespace user;

UINT SetTimer(HWND window, UINT id, UINT elapse, TIMERPROC procedure) {
    if (window && findWindow(window) == nullptr) {
        return 0;
    }
    // Without a window the id passed in is ignored, and each call makes a new timer. With one, the
    // same id resets the existing timer, which works even when the list is full.
    Timer* existing = window ? find(window, id) : nullptr;
    if (existing == nullptr && state.timers.size() >= maxTimers) {
        return 0;
    }
    if (platform::injectFailure(platform::Fault::SetTimer)) {
        return 0;
    }
    // Rounds up to whole ticks, at least one: 0 and 50 give 50, 55 gives 100.
    const std::uint32_t periodMs =
        std::max<std::uint32_t>(1, (elapse + tickMs - 1) / tickMs) * tickMs;
    if (existing == nullptr) {
        state.timers.push_back(Timer{window, window ? id : freeWindowlessId()});
        existing = &state.timers.back();
    }
    existing->periodMs = periodMs;
    // Counted from the last tick and not from now, so the first firing can come early: set at 120
    // with 50 ms, it is due at 150.
    existing->dueMs = currentTickMs() + periodMs;
    existing->waiting = false;
    existing->procedure = procedure;
    // 0 would mean failure, so a window's timer with id 0 reports 1.
    return window ? (id != 0 ? id : 1) : existing->id;
}

BOOL KillTimer(HWND window, UINT id) {
    const auto before = state.timers.size();
    std::erase_if(state.timers,
                  [&](const Timer& timer) { return timer.window == window && timer.id == id; });
    return state.timers.size() != before ? TRUE : FALSE;
}
