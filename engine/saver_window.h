// The saver window's procedure: what the slideshow needs is made when the
// window is created and released when it is destroyed; a background erase
// shows the logo; the timer tick drives the slideshow.
#pragma once

#include <cstdint>

#include "calendar/calendar_panel.h"
#include "images/picture.h"
#include "platform/win.h"

constexpr UINT saverTimerPeriod = 10;
constexpr int imageListBoxId = 1;

// Every message the procedure does not finish itself, and creation,
// destruction and the tick after its own work, ends in saverFallbackProc.
LRESULT SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The whole client area through rop; nothing without a device context.
void fillWindowBlack(HWND window, DWORD rop);
// A black screen for the pause of a list without pictures (2000 ms).
void showEmptyList(HWND window);
