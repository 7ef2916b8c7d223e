// The keys that leaf through the calendar panel and hold the slideshow.
#pragma once

#include "platform/win.h"

// Put in front of the saver window's procedure: takes the navigation keys
// (with the calendar on) and Pause; passes everything else on.
LRESULT calendarKeyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Applies one key to the shown date and redraws the panel at once.
void navigateCalendar(HWND window, WPARAM virtualKey);
