// What WinExec of the program's own file starts: this executable again.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace kernel {

// The host options ("--root=DIR", ...) that a relaunched run is given before
// its program command line.
void setRelaunchOptions(std::vector<std::string> hostOptions);

// The arguments WinExec gives this executable for a command line naming
// "<Windows directory>\vantelle.scr" (in any letter case): the host options,
// "--", then the command line's own words. Null for any other program.
std::optional<std::vector<std::string>> relaunchArguments(LPCSTR commandLine);

}  // namespace kernel
