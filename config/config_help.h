// Help from the configuration dialog: its button and F1.
#pragma once

#include "platform/win.h"

// Opens the help file at its index; when Help cannot start, a message box
// over the dialog says so. Answers TRUE.
BOOL showConfigHelp(HWND dialog);
