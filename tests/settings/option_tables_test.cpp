/*
 * Checks that delays and table positions convert both ways, with values outside the table held to
 * its nearest end, and that the pause table has the expected entries.
 */
#include "settings/option_tables.h"

#include <gtest/gtest.h>

TEST(ActivationDelay, TimeoutPicksTheFirstRowAtLeastAsLong) {
    const struct {
        std::int16_t seconds;
        int index;
    } cases[] = {{0, 0}, {60, 0}, {61, 1}, {100, 1}, {5400, 8}, {5401, 8}, {32767, 8}};
    // 61 is past the 60 of row 0, so it takes row 1, 120 seconds; 5401 is past every row and takes
    // the last.
    for (const auto& c : cases) {
        EXPECT_EQ(activationDelayIndexForTimeout(c.seconds), c.index) << c.seconds << " s";
    }
}

TEST(ActivationDelay, PositionGivesItsRowInSeconds) {
    const int seconds[] = {60, 120, 180, 300, 600, 900, 1800, 3600, 5400};
    for (int index = 0; index < activationDelayCount; ++index) {
        EXPECT_EQ(timeoutForActivationDelayIndex(index), seconds[index]);
    }
    EXPECT_EQ(timeoutForActivationDelayIndex(activationDelayIndexForTimeout(100)), 120);
}

TEST(ActivationDelay, APositionOutsideTheListCountsAsItsNearestEnd) {
    EXPECT_EQ(timeoutForActivationDelayIndex(-1), 60);
    EXPECT_EQ(timeoutForActivationDelayIndex(activationDelayCount), 5400);
}

TEST(PauseTable, EndsAreZeroAndAFiniteForever) {
    EXPECT_EQ(PauseTable[0].milliseconds, 0);
    EXPECT_STREQ(PauseTable[18].name, "Forever");
    // Still fits a signed 32-bit integer, whose limit is 2147483647.
    EXPECT_EQ(PauseTable[18].milliseconds, 2000000000);
    EXPECT_STREQ(PauseTable[7].name, "15 seconds");
}
