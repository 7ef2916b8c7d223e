/*
 * Sets the platform's clock to known moments and checks the local date read from it, both as
 * separate fields and as the returned day number.
 */
#include "calendar/today.h"

#include <gtest/gtest.h>

#include "calendar/date_arithmetic.h"
#include "tests/support/headless_platform.h"

namespace {

TEST(Today, ReadsTheClocksLocalDateWithClockYearsBefore1980AsThe2000s) {
    // Noon UTC on 15 June, the same local date in every time zone.
    const struct {
        // The first moment lies in 1979, whose clock year 79 is read as 2079.
        std::time_t clock;
        std::int32_t year;
    } cases[] = {{298296000, 2079}, {803217600, 1995}, {1118836800, 2005}};
    for (const auto& c : cases) {
        testing_support::HeadlessPlatform platform(64, 48, c.clock);
        std::int32_t year = 0;
        std::int16_t month = 0, day = 0;
        EXPECT_EQ(readToday(year, month, day), dayNumber(c.year, 6, 15)) << c.year;
        EXPECT_EQ(year, c.year);
        EXPECT_EQ(month, 6);
        EXPECT_EQ(day, 15);
    }
}

}  // namespace
