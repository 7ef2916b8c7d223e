/*
 * Checks the calendar's date arithmetic against tables of known answers, then walks the calendar
 * day by day. Day 0 is Friday 15 October 1582, and Gregorian rules run on backwards from it
 * without a jump. The tables would catch a wrong anchor, the walk a gap or a date that does not
 * convert back.
 */
#include "calendar/date_arithmetic.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DateArithmetic, KnownDatesHaveTheirDayNumberAndWeekday) {
    const struct {
        std::int32_t year;
        int month, day;
        std::int32_t number;
        int weekday;
    } cases[] = {
        {1582, 10, 15, 0, 5},       {1582, 10, 14, -1, 4},   {2000, 1, 1, 152384, 6},
        {1, 1, 1, -577735, 1},      {0, 12, 31, -577736, 0}, {2026, 12, 20, 162234, 0},
        {9999, 12, 31, 3074323, 5},
    };
    for (const auto& c : cases) {
        const std::string date =
            std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day);
        EXPECT_EQ(dayNumber(c.year, c.month, c.day), c.number) << date;
        EXPECT_EQ(weekdayOf(c.year, c.month, c.day), c.weekday) << date;
    }
}

TEST(DateArithmetic, LeapYearsAndMonthLengths) {
    const struct {
        std::int32_t year;
        int leap;
    } years[] = {{2000, 1}, {1600, 1}, {1900, 0}, {2100, 0}, {1996, 1}, {1997, 0}, {0, 1}, {-4, 1}};
    for (const auto& y : years) {
        EXPECT_EQ(isLeapYear(y.year), y.leap) << y.year;
    }
    EXPECT_EQ(daysInMonth(2000, 2), 29);
    EXPECT_EQ(daysInMonth(1900, 2), 28);
    EXPECT_EQ(daysInMonth(2001, 4), 30);
    EXPECT_EQ(daysInMonth(2001, 13), 0);
    // The table is indexed by month number, so slot 0 is a filler. February stays at 28 here; the
    // 29 for 2000 comes from daysInMonth.
    EXPECT_EQ(monthLengths[0], 0);
    EXPECT_EQ(monthLengths[2], 28);
}

// C++ division cuts toward zero, giving -3 for -7 / 2 and 0 for -1 / 400, where the floor is -4
// and -1.
TEST(DateArithmetic, FloorDivisionRoundsTowardMinusInfinity) {
    const struct {
        std::int32_t a, b, quotient;
    } cases[] = {{7, 2, 3}, {-7, 2, -4}, {-8, 2, -4}, {0, 5, 0}, {-1, 400, -1}, {-400, 400, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(floorDiv(c.a, c.b), c.quotient) << c.a << " / " << c.b;
    }
}

TEST(DateArithmetic, DayNumbersRunWithoutGapsAndInvertFromYearOneTo9999) {
    std::int32_t expected = dayNumber(1, 1, 1);
    int weekday = weekdayOf(1, 1, 1);
    for (std::int32_t year = 1; year <= 9999; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= daysInMonth(year, month); ++day) {
                const std::int32_t number = dayNumber(year, month, day);
                ASSERT_EQ(number, expected) << year << "-" << month << "-" << day;
                std::int32_t y = 0;
                std::int16_t m = 0, d = 0;
                ASSERT_EQ(dateFromDayNumber(number, y, m, d), 1);
                ASSERT_TRUE(y == year && m == month && d == day)
                    << year << "-" << month << "-" << day << " came back as " << y << "-" << m
                    << "-" << d;
                // number % 7 is negative before day 0; adding 12, Friday's 5 plus 7, keeps the sum
                // positive. Day -1 gives 11 % 7 = 4, Thursday.
                ASSERT_EQ((number % 7 + 12) % 7, weekday);
                ++expected;
                weekday = (weekday + 1) % 7;
            }
        }
    }
}

// From 80 on the value counts from 1900, so 105 gives 2005; below 80 it counts from 2000.
TEST(DateArithmetic, ClockYearsBelow80AreThe2000s) {
    const struct {
        std::int32_t yearsSince1900, year;
    } cases[] = {{79, 2079}, {95, 1995}, {105, 2005}, {80, 1980}, {0, 2000}};
    for (const auto& c : cases) {
        EXPECT_EQ(yearFromClock(c.yearsSince1900), c.year) << c.yearsSince1900;
    }
}

// Months count from 1 and weekdays from 0. An index outside the table gives an empty string, not
// null.
TEST(DateArithmetic, NamesComeFromTheirTablesAndAreEmptyOutsideThem) {
    EXPECT_STREQ(monthName(1), "January");
    EXPECT_STREQ(monthName(12), "December");
    EXPECT_STREQ(monthName(0), "");
    EXPECT_STREQ(monthName(13), "");
    EXPECT_STREQ(weekdayName(0), "Sunday");
    EXPECT_STREQ(weekdayName(6), "Saturday");
    EXPECT_STREQ(weekdayName(7), "");
    EXPECT_STREQ(weekdayName(-1), "");
}

}  // namespace
