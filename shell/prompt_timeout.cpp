/*
 * Measures how long the password prompt has gone without input. A message hook, in place between
 * startPromptTimeout and endPromptTimeout, stamps lastInputAt at each key or button press, and
 * msLeft turns that stamp into the time remaining, which both sets the timer and decides whether
 * the time is up.
 */
#include "shell/prompt_timeout.h"

#include <cstdint>

PromptTimeout promptTimeout;

void PromptTimeout::reset() {
    *this = PromptTimeout{};
}

namespace {

bool isPersonsInput(UINT message) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_CHAR:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            return true;
        default:
            return false;
    }
}

LRESULT promptInputFilter(int code, WPARAM wParam, LPARAM lParam) {
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (code >= 0 && msg != nullptr && isPersonsInput(msg->message)) {
        promptTimeout.lastInputAt = GetCurrentTime();
    }
    return DefHookProc(code, wParam, lParam, &promptTimeout.previousFilterHook);
}

std::int32_t msLeft() {
    // Signed, so that time already past comes out negative: input at 1000 and a clock of 32000
    // give 31000 - 32000 = -1000. The unsigned arithmetic also holds when the tick count wraps.
    return static_cast<std::int32_t>(promptTimeout.lastInputAt + promptTimeoutMs -
                                     GetCurrentTime());
}

}  // namespace

void startPromptTimeout(HINSTANCE instance) {
    promptTimeout.lastInputAt = GetCurrentTime();
    promptTimeout.thunk = MakeProcInstance(reinterpret_cast<FARPROC>(promptInputFilter), instance);
    if (promptTimeout.thunk != nullptr) {
        promptTimeout.previousFilterHook =
            SetWindowsHook(WH_MSGFILTER, reinterpret_cast<HOOKPROC>(promptTimeout.thunk));
    }
}

void endPromptTimeout() {
    if (promptTimeout.thunk == nullptr) {
        return;
    }
    // Unhooked before the thunk is freed, as the hook calls through it.
    UnhookWindowsHook(WH_MSGFILTER, reinterpret_cast<HOOKPROC>(promptTimeout.thunk));
    FreeProcInstance(promptTimeout.thunk);
    promptTimeout.thunk = nullptr;
}

void armPromptTimeout(HWND dialog) {
    const std::int32_t left = msLeft();
    // At least 1 ms, since a negative value cast to UINT would become a long wait.
    SetTimer(dialog, promptTimeoutTimerId, static_cast<UINT>(left > 0 ? left : 1), nullptr);
}

bool promptTimedOut() {
    return msLeft() <= 0;
}
