// The help viewer's window class and its state, for the window manager's
// reset and for tests.
#pragma once

#include "platform/types.h"

namespace user {

constexpr char helpViewerClassName[] = "VantelleHelpViewer";

LRESULT helpViewerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void clearHelpViewer();
HWND helpViewerWindow();   // 0 while closed
long helpViewerContext();  // the context of the topic shown
int helpViewerScroll();    // pixels scrolled down

}  // namespace user
