// Running a program of the host directly, without a shell: its arguments
// reach it as they are, whatever characters they hold.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace kernel {

constexpr int hostProgramNotRun = -1;
constexpr int hostProgramMissing = -2;

using HostDeadline = std::chrono::steady_clock::time_point;

// Runs argv[0], found on the PATH, with the arguments after it, its input
// empty and its error output dropped, in a process group of its own, and
// waits for it to end, at most timeoutMs (then the whole group is killed,
// so nothing it started outlives it). Its exit code; hostProgramMissing
// when it is not on the PATH, hostProgramNotRun when it could not be
// started otherwise or did not end in time. When output is given it
// receives what the program wrote, else that is dropped too.
int runHostProgram(const std::vector<std::string>& argv, std::string* output = nullptr,
                   int timeoutMs = 5000);
// The same with a deadline, for several programs that share one limit.
int runHostProgramUntil(const std::vector<std::string>& argv, std::string* output,
                        HostDeadline deadline);

}  // namespace kernel
