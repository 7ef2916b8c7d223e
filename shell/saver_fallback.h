// The saver window's default handling, in which every message of the window
// ends: user input closes the saver, the pointer stays hidden, the system's
// requests to start a saver or close from the menu are refused, and the
// window's destruction ends the message loop.
#pragma once

#include <cstdint>

#include "platform/win.h"

struct SaverInput {
    // Set while a close request is decided, and kept once it was granted:
    // further requests are dropped meanwhile.
    std::int16_t closeCheckBusy;
    POINT mouseAnchor;  // the cursor at the first movement (or deactivation)
    std::int16_t mouseAnchorSet;

    void reset();
};

extern SaverInput saverInput;

// A movement closes the saver only beyond this many pixels, counted across
// plus down from the anchor.
constexpr int mouseThreshold = 3;

bool movedBeyondThreshold(POINT anchor, POINT now);

LRESULT saverFallbackProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
