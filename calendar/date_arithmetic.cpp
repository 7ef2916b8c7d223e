/*
 * Converts dates to day numbers and back, and derives month lengths and weekdays. dayNumber counts
 * the days of all whole years before the date, then adds months and days; dateFromDayNumber undoes
 * this by taking off blocks of 400, 100, 4 and 1 years. Both use floorDiv, so that years before 1
 * follow the same leap pattern.
 */
#include "calendar/date_arithmetic.h"

const std::int16_t monthLengths[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

namespace {

constexpr std::int32_t daysFromYearOneToDayZero = 577736;
constexpr std::int32_t daysIn400Years = 146097;
constexpr std::int32_t daysIn100Years = 36524;
constexpr std::int32_t daysIn4Years = 1461;

const char* const monthNames[13] = {"",        "January",  "February", "March",  "April",
                                    "May",     "June",     "July",     "August", "September",
                                    "October", "November", "December"};
const char* const weekdayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

}  // namespace

// The order of the tests matters: 2000 is caught by 400 and is a leap year, 1900 is caught by 100
// and is not.
int isLeapYear(std::int32_t year) {
    if (year % 400 == 0) {
        return 1;
    }
    if (year % 100 == 0) {
        return 0;
    }
    return year % 4 == 0 ? 1 : 0;
}

std::int32_t floorDiv(std::int32_t a, std::int32_t b) {
    if (a >= 0) {
        return a / b;
    }
    // Integer division truncates toward zero, so a negative a is divided as a positive number and
    // lowered by one if a remainder is left: -1 / 4 gives -1, -8 / 4 gives -2.
    const std::int32_t q = -a / b;
    return -a % b == 0 ? -q : -q - 1;
}

int daysInMonth(std::int32_t year, int month) {
    if (month < 1 || month > 12) {
        return 0;
    }
    return monthLengths[month] + (month == 2 && isLeapYear(year) ? 1 : 0);
}

std::int32_t dayNumber(std::int32_t year, int month, int day) {
    const std::int32_t p = year - 1;
    // p is the number of whole years before this one. Year 0 has p = -1 and gives -365 - 1 + 1 - 1
    // = -366, the length of that leap year.
    std::int32_t n = 365 * p + floorDiv(p, 4) - floorDiv(p, 100) + floorDiv(p, 400);
    for (int m = 1; m < month && m <= 12; ++m) {
        n += daysInMonth(year, m);
    }
    return n + day - daysFromYearOneToDayZero;
}

int weekdayOf(std::int32_t year, int month, int day) {
    // 15 October 1582 was a Friday (5); 12 is that offset plus 7 to keep the
    // sum positive.
    return (dayNumber(year, month, day) % 7 + 12) % 7;
}

int dateFromDayNumber(std::int32_t number, std::int32_t& year, std::int16_t& month,
                      std::int16_t& day) {
    // From here n counts from 0 at 1 January of year 1, and y counts the whole years passed.
    std::int32_t n = number + daysFromYearOneToDayZero - 1;
    const std::int32_t blocks = floorDiv(n, daysIn400Years);
    std::int32_t y = 400 * blocks;
    n -= daysIn400Years * blocks;
    bool wholeCenturies = false;
    if (n > 0) {
        const std::int32_t centuries = floorDiv(n, daysIn100Years);
        y += 100 * centuries;
        n -= daysIn100Years * centuries;
        wholeCenturies = n == 0;
        if (n > 0) {
            const std::int32_t leapCycles = floorDiv(n, daysIn4Years);
            y += 4 * leapCycles;
            n -= daysIn4Years * leapCycles;
        }
        // Takes off at most three years, so the last day of a leap cycle (n = 1460) stops at 365
        // and becomes day 366 of the fourth year.
        for (int i = 0; i < 3 && n > 365; ++i) {
            ++y;
            n -= 365;
        }
    }
    // Day 366 of a leap year: the last day of a 400-year block or of a
    // 4-year cycle; the month walk below lets it run into the next year.
    if (wholeCenturies) {
        // A remainder of 36524 arrives with y = 100, which has only 365 days, so the walk ends on
        // 1 January 101. A remainder of 146096 arrives with y = 400, a leap year, and stays on 31
        // December.
        n = 366;
    } else {
        ++y;
        ++n;
    }
    int m = 1;
    while (m <= 12 && n > daysInMonth(y, m)) {
        n -= daysInMonth(y, m);
        ++m;
    }
    if (m > 12) {
        m = 1;
        ++y;
    }
    year = y;
    month = static_cast<std::int16_t>(m);
    day = static_cast<std::int16_t>(n);
    return 1;
}

std::int32_t yearFromClock(std::int32_t yearsSince1900) {
    // 95 gives 1995, while 24 and 124 both give 2024.
    return yearsSince1900 < 80 ? yearsSince1900 + 2000 : yearsSince1900 + 1900;
}

LPCSTR monthName(int month) {
    return month >= 0 && month <= 12 ? monthNames[month] : "";
}

LPCSTR weekdayName(int weekday) {
    return weekday >= 0 && weekday <= 6 ? weekdayNames[weekday] : "";
}
