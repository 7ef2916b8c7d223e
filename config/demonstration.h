// Demonstration: the options as the dialog shows them are saved, and a saver
// run of its own starts with them while the dialog stays open.
#pragma once

#include "platform/win.h"

// Takes the dialog's options over, writes the settings and starts
// "<Windows directory>\vantelle.scr /s". A save that fails is shown over the
// dialog, naming the file and why, and no run starts. Answers TRUE.
BOOL startDemonstration(HWND dialog);
