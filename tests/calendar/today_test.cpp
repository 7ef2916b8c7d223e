#include "calendar/today.h"

#include <gtest/gtest.h>

#include <ctime>

#include "calendar/date_arithmetic.h"

namespace {

// Without a backend the clock is the host's: readToday must give the host's
// local date (either side of a midnight that falls during the test).
TEST(Today, ReadsTheLocalDateOfTheClock) {
    auto hostToday = [] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return dayNumber(yearFromClock(local.tm_year), local.tm_mon + 1, local.tm_mday);
    };
    const std::int32_t before = hostToday();
    std::int32_t year = 0;
    std::int16_t month = 0, day = 0;
    const std::int32_t today = readToday(year, month, day);
    EXPECT_TRUE(today == before || today == hostToday());
    EXPECT_EQ(today, dayNumber(year, month, day));
}

}  // namespace
