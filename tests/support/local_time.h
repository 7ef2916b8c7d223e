// Local wall-clock times for tests that start the headless clock at a known
// moment.
#pragma once

#include <ctime>

namespace testing_support {

// The clock's seconds of a local time, whatever the host's time zone.
std::time_t localTime(int year, int month, int day, int hour, int minute, int second);

}  // namespace testing_support
