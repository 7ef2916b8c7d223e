// Configuration mode: the dialog that sets the saver's options.
#pragma once

#include "platform/win.h"

// Runs the configuration dialog, owned by the active window when withOwner is
// nonzero. 1 when the dialog ran, 0 when it could not be made.
int runConfiguration(HINSTANCE instance, int withOwner);

// The outer dialog that configuration mode opens: it never shows, and runs
// the real configuration dialog (ConfigDialog, template 2003 again) owned by
// itself while it starts. Always 0.
BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
