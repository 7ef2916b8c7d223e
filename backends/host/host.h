// The host side of a run: the command line, the backend, the drives, then
// the program's entry point.
#pragma once

#include "platform/types.h"

namespace host {

using ProgramEntry = int (*)(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

// `vantelle [host options] [program command line]`: returns the exit code,
// the program's own, 2 for a bad option or script line or a display that
// cannot be opened, 124 for a headless script that ended first, 2 with a
// line naming it when it ended with a dialog still waiting for an answer.
int run(int argc, char** argv, ProgramEntry entry);

}  // namespace host
