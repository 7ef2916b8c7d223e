// What WinExec of the program's own file starts: this executable again.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace kernel {

// "<Windows directory>\vantelle.scr", the name the system knows the program by.
const std::string& ownProgramFile();
// Whether path names that file, in any letter case.
bool namesOwnProgram(LPCSTR path);

// The host options ("--root=DIR", ...) that a relaunched run is given before
// its program command line.
void setRelaunchOptions(std::vector<std::string> hostOptions);
const std::vector<std::string>& relaunchHostOptions();

// The arguments WinExec gives this executable for a command line naming
// "<Windows directory>\vantelle.scr" (in any letter case): the host options,
// "--", then the command line's own words. Null for any other program.
std::optional<std::vector<std::string>> relaunchArguments(LPCSTR commandLine);

// Starts this executable with those arguments; its process id, or -1.
pid_t startOwnExecutable(const std::vector<std::string>& arguments);

}  // namespace kernel
