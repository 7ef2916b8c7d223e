// Whether a close request of the saver is granted: at once when the saver is
// not password protected, else through the password prompt.
#pragma once

#include "platform/win.h"

// "PWProtected" is read from the profile file at every request, so a change
// made while the saver runs counts at the next one; a read that fails keeps
// what the saver last read (settings.pwProtected). Nonzero: the saver may
// close.
int verifyBeforeClose(HWND window);
