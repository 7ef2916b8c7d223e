// Keyboard and mouse input: the backend's events become messages when they
// are retrieved, so focus, capture and the key state are those of that
// moment, as of old.
#pragma once

#include "platform/backend.h"
#include "platform/user/user.h"

namespace user {

// Moves what the backend has into the input queue; whether anything came.
bool drainBackendInput();
bool takeInputMessage(MSG* msg, HWND filter, UINT first, UINT last, bool remove);
// An event made by the window manager itself (SetCursorPos's move).
void queueInputEvent(const platform::InputEvent& event);

POINT cursorPosition();
POINT clampToScreen(int x, int y);
void setCursorPosition(POINT point);
bool keyIsDown(int virtualKey);
bool keyIsToggled(int virtualKey);

void clearInput();

}  // namespace user
