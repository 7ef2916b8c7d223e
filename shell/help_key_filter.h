// The message filter that turns F1 in any dialog box into a post of
// app.helpRequestMessage to the dialog's top-level window.
#pragma once

#include "platform/win.h"

struct HelpKeyFilter {
    FARPROC thunk;                // the filter's procedure instance, kept for removal
    HOOKPROC previousFilterHook;  // the chain's head before the filter

    void reset();
};

extern HelpKeyFilter helpKeyFilterState;

// Code 0 is a dialog box's loop: F1 is taken (1). Other positive codes are
// left to their loop (0) without the rest of the chain; the rest goes on.
LRESULT helpKeyFilter(int code, WPARAM wParam, LPARAM lParam);

// The filter at the head of the message-filter chain, and off it again.
void installHelpKeyFilter(HINSTANCE instance);
void removeHelpKeyFilter();
