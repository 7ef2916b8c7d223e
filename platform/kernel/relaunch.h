// What WinExec of the program's own file starts: this executable again.
#pragma once

#include <string>
#include <vector>

namespace kernel {

// The host options ("--root=DIR", ...) that a relaunched run is given before
// its program command line.
void setRelaunchOptions(std::vector<std::string> hostOptions);

}  // namespace kernel
