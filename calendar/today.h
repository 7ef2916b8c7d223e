// Today's local date from the clock.
#pragma once

#include <cstdint>

// Stores today's date through the arguments and returns its day number. When
// the clock gives no local time the arguments are left as they were.
std::int32_t readToday(std::int32_t& year, std::int16_t& month, std::int16_t& day);
