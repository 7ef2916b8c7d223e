/*
 * Checks how the next collection is chosen: in order, by a number that avoids the current one, or
 * by calendar period. For periods there are two steps: periodsSinceDayZero turns a date into a
 * period, counted from 15 October 1582 as day 0, and collectionForPeriod turns that into an index.
 */
#include "engine/collection_change.h"

#include <gtest/gtest.h>

#include <set>

#include "calendar/date_arithmetic.h"

TEST(CollectionChange, InOrderWrapsToTheFirst) {
    // The last two cases start outside the range, below and above it; both go to index 0.
    const struct {
        int current;
        int count;
        int next;
    } cases[] = {{0, 3, 1}, {2, 3, 0}, {0, 1, 0}, {-1, 3, 0}, {7, 3, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(nextCollectionInOrder(c.current, c.count), c.next)
            << c.current << " of " << c.count;
    }
}

TEST(CollectionChange, RandomPicksEveryOtherCollectionAndNeverTheCurrent) {
    std::set<int> picked;
    for (int number = 0; number < 100; ++number) {
        int next = otherCollection(2, 5, number);
        EXPECT_NE(next, 2);
        picked.insert(next);
    }
    EXPECT_EQ(picked, (std::set<int>{0, 1, 3, 4}));

    EXPECT_EQ(otherCollection(0, 1, 12345), 0);  // no other: the one there is
    std::set<int> fromNone;
    for (int number = 0; number < 100; ++number) {
        fromNone.insert(otherCollection(-1, 3, number));
    }
    EXPECT_EQ(fromNone, (std::set<int>{0, 1, 2}));
}

TEST(CollectionChange, PeriodsChangeWithTheDayWeekAndMonth) {
    // Day 0 is a Friday too, so weeks turn on Fridays: 21 October 1582 is day 6, week 0, and the
    // 22nd is day 7, week 1. Months follow the calendar instead: 1 November 1582 is already month
    // 1.
    const std::int32_t friday = dayNumber(2026, 12, 18);  // weekday of day 0
    const struct {
        std::int16_t mode;
        std::int32_t year, month, day;
        std::int32_t period;
    } cases[] = {
        {changeDaily, 1582, 10, 15, 0},
        {changeDaily, 2026, 12, 20, dayNumber(2026, 12, 20)},
        {changeWeekly, 1582, 10, 21, 0},
        {changeWeekly, 1582, 10, 22, 1},
        {changeWeekly, 2026, 12, 17, friday / 7 - 1},
        {changeWeekly, 2026, 12, 18, friday / 7},
        {changeMonthly, 1582, 10, 31, 0},
        {changeMonthly, 1582, 11, 1, 1},
        {changeMonthly, 2027, 1, 1, (2027 - 1582) * 12 - 9},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(periodsSinceDayZero(c.mode, c.year, c.month, dayNumber(c.year, c.month, c.day)),
                  c.period)
            << c.mode << ": " << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(CollectionChange, PeriodPicksItsCollectionModuloTheCount) {
    // Period -1 has to give 2 of 3, where C++'s own % would give -1.
    const struct {
        std::int32_t period;
        int count;
        int index;
    } cases[] = {{0, 3, 0}, {4, 3, 1}, {152384, 64, 152384 % 64}, {-1, 3, 2}, {5, 1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(collectionForPeriod(c.period, c.count), c.index) << c.period;
    }
}
