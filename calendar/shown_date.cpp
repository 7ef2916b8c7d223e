/*
 * Moves the shared shownDate in response to the navigation keys. Month and year steps change their
 * field and then clamp the day; week steps go through the day number, so month and year ends need
 * no cases of their own.
 */
#include "calendar/shown_date.h"

#include <algorithm>

#include "calendar/date_arithmetic.h"

ShownDate shownDate;

// Leaves year, month and day at 0, which is no real date, so a date has to be stored before any
// step.
void ShownDate::reset() {
    *this = ShownDate{};
}

namespace {

void clampDay() {
    ShownDate& d = shownDate;
    d.shownDay = static_cast<std::int16_t>(
        std::min<int>(d.shownDay, daysInMonth(d.shownYear, d.shownMonth)));
}

void moveByDays(std::int32_t days) {
    ShownDate& d = shownDate;
    // The day number is computed before the call begins, so the fields can serve as input and
    // output alike.
    dateFromDayNumber(dayNumber(d.shownYear, d.shownMonth, d.shownDay) + days, d.shownYear,
                      d.shownMonth, d.shownDay);
}

}  // namespace

void previousMonth() {
    ShownDate& d = shownDate;
    if (--d.shownMonth == 0) {
        d.shownMonth = 12;
        --d.shownYear;
    }
    clampDay();
}

void nextMonth() {
    ShownDate& d = shownDate;
    if (++d.shownMonth == 13) {
        d.shownMonth = 1;
        ++d.shownYear;
    }
    clampDay();
}

void previousYear() {
    --shownDate.shownYear;
    clampDay();
}

void nextYear() {
    ++shownDate.shownYear;
    clampDay();
}

void nextDay() {
    ShownDate& d = shownDate;
    if (++d.shownDay > daysInMonth(d.shownYear, d.shownMonth)) {
        // Set before nextMonth, whose clamp then leaves the 1 alone.
        d.shownDay = 1;
        nextMonth();
    }
}

void previousDay() {
    ShownDate& d = shownDate;
    if (--d.shownDay == 0) {
        // previousMonth's clamp turns 32 into the last day of that month.
        d.shownDay = 32;
        previousMonth();
    }
}

void nextWeek() {
    moveByDays(7);
}

void previousWeek() {
    moveByDays(-7);
}
