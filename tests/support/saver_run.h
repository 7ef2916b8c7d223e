// The program's side of an in-process saver run, on top of a HeadlessPlatform
// that the test made first.
#pragma once

#include "platform/win.h"

namespace testing_support {

// Every program module as at the start of a run, and the program's resources
// installed.
void resetProgram();

// resetProgram, the values the entry point sets before the mode is chosen,
// then the saver window as saver mode creates it (0 when that failed).
HWND startSaver();

// resetProgram and what the entry point sets up before it runs the
// configuration dialog, the F1 filter included (removeHelpKeyFilter takes it
// out again).
void startConfiguration();

}  // namespace testing_support
