// The saver window's procedure: what the slideshow needs is made when the
// window is created and released when it is destroyed; a background erase
// shows the logo; the timer tick drives the slideshow.
#pragma once

#include <cstdint>

#include "images/picture.h"
#include "platform/win.h"

constexpr int panelWidth = 168;
constexpr int panelHeight = 180;
constexpr UINT saverTimerPeriod = 10;
constexpr int imageListBoxId = 1;

// Every message the procedure does not finish itself, and creation,
// destruction and the tick after its own work, ends in saverFallbackProc.
LRESULT SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The whole client area through rop; nothing without a device context.
void fillWindowBlack(HWND window, DWORD rop);

// The calendar panel's size, the strip its position glides in along the
// right edge of a client area of that size, its first position and step.
void placePanel(Picture& panel, int clientWidth, int clientHeight);
