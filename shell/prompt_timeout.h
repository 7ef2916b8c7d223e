// The password prompt closes after 30 seconds without a key or a click, as
// a login prompt does, so typed characters are not left waiting in it. A
// message filter notes each input of the prompt's modal loops (the notice's
// too) while it is up; a timer of the prompt's asks when the time is up.
#pragma once

#include "platform/win.h"

constexpr DWORD promptTimeoutMs = 30000;
constexpr UINT promptTimeoutTimerId = 0x7A01;

struct PromptTimeout {
    DWORD lastInputAt;  // GetCurrentTime
    FARPROC thunk;      // the filter's procedure instance while the prompt is up
    HOOKPROC previousFilterHook;

    void reset();
};

extern PromptTimeout promptTimeout;

// From now on the time runs from the last input. Without the filter's
// procedure instance it runs from the start alone.
void startPromptTimeout(HINSTANCE instance);
void endPromptTimeout();
// Sets dialog's timeout timer to fire when the time would be up.
void armPromptTimeout(HWND dialog);
bool promptTimedOut();
