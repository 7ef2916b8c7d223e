// What OK stores: the settings in vantelle.ini, the program as the system's
// screen saver in system.ini, and the system's screen-save timeout (win.ini).
#pragma once

#include "platform/win.h"

// Writes the three in that order and stops at the first that fails, which a
// message box over dialog then names with the reason. Whether all were saved.
bool saveConfiguration(HWND dialog);

// A message box over dialog naming the file of the Windows directory that
// could not be written, where it is on disk, and why (the errno of the
// failure; 0 when unknown).
void reportSaveFailure(HWND dialog, LPCSTR file, int error);
// The same for a settings file that is there but could not be read (error:
// its errno), which the dialog then closes on without saving.
void reportReadFailure(HWND dialog, LPCSTR file, int error);
