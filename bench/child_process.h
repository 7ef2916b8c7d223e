// Other programs run from a benchmark, so that one harness times them beside
// the code in-process.
#pragma once

#include <string>
#include <vector>

// Runs arguments[0] with the rest as its arguments, its output and errors
// thrown away, and waits for it: its exit status, or -1 when it did not run.
int runQuietly(const std::vector<std::string>& arguments);

// The largest resident size the program reached, in kilobytes, as
// /usr/bin/time reports it; -1 when that fails. A child spawned from a
// large process starts out charged with its parent's resident pages, so the
// measured program is started by /usr/bin/time, a small one.
long peakKilobytesOf(const std::vector<std::string>& arguments);
