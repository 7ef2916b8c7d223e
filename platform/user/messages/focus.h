// Focus, activation and capture.
#pragma once

#include "platform/user/windows/window_table.h"

namespace user {

// Makes window (a top-level window, or 0 for none) the active one, with the
// old system's messages: WM_NCACTIVATE and WM_ACTIVATE to both sides,
// WM_ACTIVATEAPP when the task gains or loses activation. how is
// WA_ACTIVE or WA_CLICKACTIVE.
void activateWindow(HWND window, WPARAM how);
// window is going away or out of sight: activation moves to its owner or
// the next window that can take it, and focus and capture leave its tree.
void windowLeaving(const Window& window);
// Focus and capture leave window's tree, with WM_KILLFOCUS.
void inputLeaving(HWND window);
// Forgets window wherever the focus state names it, without messages.
void forgetWindow(HWND window);
void clearFocusState();

}  // namespace user
