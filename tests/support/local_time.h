// Clock seconds for a wall-clock time, so that tests read the same in any
// host time zone.
#pragma once

#include <ctime>

namespace testing_support {

std::time_t localTime(int year, int month, int day, int hour, int minute, int second);

}  // namespace testing_support
