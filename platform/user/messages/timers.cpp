#include "platform/user/messages/timers.h"

#include <algorithm>
#include <optional>
#include <vector>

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
    std::uint32_t periodTicks = 1;
    std::uint32_t dueTick = 0;
    bool waiting = false;
    TIMERPROC procedure = nullptr;
};

struct TimerState {
    std::vector<Timer> timers;
    std::optional<std::uint32_t> lastTick;
    UINT nextWindowlessId = firstWindowlessId;
};

TimerState state;

std::uint32_t currentTick() {
    return currentTime() / tickMs;
}

std::uint32_t lastTick() {
    if (!state.lastTick) {
        state.lastTick = currentTick();
    }
    return *state.lastTick;
}

void processTicks() {
    const std::uint32_t tick = currentTick();
    if (tick <= lastTick()) {
        return;
    }
    state.lastTick = tick;
    for (Timer& timer : state.timers) {
        if (timer.dueTick <= tick) {
            timer.waiting = true;
            timer.dueTick = tick + timer.periodTicks;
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
    if (!passesFilter(HWND(), WM_TIMER, HWND(), first, last)) {
        return false;
    }
    Timer* timer = firstWaiting(filter);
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
    const std::uint32_t nextTick = std::max(currentTick(), lastTick()) + 1;
    std::uint32_t due = UINT32_MAX / tickMs;
    for (const Timer& timer : state.timers) {
        due = std::min(due, timer.dueTick);
    }
    if (state.timers.empty()) {
        due = nextTick;
    }
    return std::max(due, nextTick) * tickMs;
}

TIMERPROC liveTimerProcedure(HWND window, UINT id, LPARAM procedureValue) {
    const Timer* timer = find(window, id);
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
    Timer* existing = window ? find(window, id) : nullptr;
    if (existing == nullptr && state.timers.size() >= maxTimers) {
        return 0;
    }
    if (platform::injectFailure(platform::Fault::SetTimer)) {
        return 0;
    }
    const std::uint32_t periodTicks = std::max<std::uint32_t>(1, (elapse + tickMs - 1) / tickMs);
    if (existing == nullptr) {
        state.timers.push_back(Timer{window, window ? id : freeWindowlessId()});
        existing = &state.timers.back();
    }
    existing->periodTicks = periodTicks;
    existing->dueTick = std::max(currentTick(), lastTick()) + periodTicks;
    existing->waiting = false;
    existing->procedure = procedure;
    return window ? (id != 0 ? id : 1) : existing->id;
}

BOOL KillTimer(HWND window, UINT id) {
    const auto before = state.timers.size();
    std::erase_if(state.timers,
                  [&](const Timer& timer) { return timer.window == window && timer.id == id; });
    return state.timers.size() != before ? TRUE : FALSE;
}
