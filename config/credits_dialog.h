// The Credits dialog (template 2004): the program's and the JPEG library's
// credits and an OK button.
#pragma once

#include "platform/win.h"

BOOL creditsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the Credits dialog modally over owner through a procedure instance
// made for it; FALSE when the instance could not be made.
BOOL runCreditsDialog(HWND owner);
