// Demonstration: the options as the dialog shows them are saved, and a saver
// run of its own starts with them while the dialog stays open.
#pragma once

#include "platform/win.h"

// Writes the settings and starts "<Windows directory>\vantelle.scr /s".
// Answers TRUE.
BOOL startDemonstration(HWND dialog);
