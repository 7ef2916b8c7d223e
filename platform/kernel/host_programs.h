// Running a program of the host directly, without a shell: its arguments
// reach it as they are, whatever characters they hold.
#pragma once

#include <string>
#include <vector>

namespace kernel {

constexpr int hostProgramNotRun = -1;

// Runs argv[0], found on the PATH, with the arguments after it, its input
// empty and its error output dropped, and waits for it to end, at most
// timeoutMs (then it is killed). Its exit code; hostProgramNotRun when it
// could not be started or did not end in time. When output is given it
// receives what the program wrote, else that is dropped too.
int runHostProgram(const std::vector<std::string>& argv, std::string* output = nullptr,
                   int timeoutMs = 5000);

}  // namespace kernel
