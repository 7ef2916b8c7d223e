/*
 * Runs the step functions that move the shown date by a day, week, month or year. They take no
 * arguments and work on the shared shownDate, so each case resets it, sets a start date, applies
 * its steps in order and compares the result.
 */
#include "calendar/shown_date.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "tests/calendar/date_value.h"

namespace {

using namespace calendar_testing;

// A day too large for the new month is cut to its last day and not restored later: 31 March goes
// to 28 February, then to 28 January. Weeks count real days, so 26 February 2000 plus 7 is 4
// March.
TEST(ShownDateSteps, MoveTheShownDateAcrossMonthsAndYears) {
    const struct {
        Date start;
        std::initializer_list<void (*)()> steps;
        Date expected;
    } cases[] = {
        {{2001, 1, 31}, {nextMonth}, {2001, 2, 28}},
        {{1996, 1, 31}, {nextMonth}, {1996, 2, 29}},
        {{1995, 12, 15}, {nextMonth}, {1996, 1, 15}},
        {{1996, 1, 15}, {previousMonth}, {1995, 12, 15}},
        {{1996, 3, 31}, {previousMonth}, {1996, 2, 29}},
        {{1995, 3, 31}, {previousMonth, previousMonth}, {1995, 1, 28}},
        {{1996, 2, 29}, {nextYear}, {1997, 2, 28}},
        {{2000, 2, 29}, {previousYear}, {1999, 2, 28}},
        {{1995, 3, 1}, {previousDay}, {1995, 2, 28}},
        {{1996, 3, 1}, {previousDay}, {1996, 2, 29}},
        {{1996, 1, 1}, {previousDay}, {1995, 12, 31}},
        {{1995, 12, 31}, {nextDay}, {1996, 1, 1}},
        {{1996, 2, 28}, {nextDay}, {1996, 2, 29}},
        {{1995, 12, 28}, {nextWeek}, {1996, 1, 4}},
        {{1996, 1, 3}, {previousWeek}, {1995, 12, 27}},
        {{2000, 2, 26}, {nextWeek}, {2000, 3, 4}},
    };
    for (const auto& c : cases) {
        shownDate.reset();
        showDate(c.start);
        for (auto step : c.steps) {
            step();
        }
        EXPECT_EQ(shown(), c.expected) << "from " << c.start;
    }
}

}  // namespace
