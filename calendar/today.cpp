/*
 * Turns the clock's local time into a date and its day number; without a local time the number
 * comes from the caller's own values.
 */
#include "calendar/today.h"

#include "calendar/date_arithmetic.h"
#include "platform/win.h"

std::int32_t readToday(std::int32_t& year, std::int16_t& month, std::int16_t& day) {
    const std::time_t now = clockTime(nullptr);
    const std::tm* local = clockLocalTime(&now);
    if (local != nullptr) {
        year = yearFromClock(local->tm_year);
        // tm_mon counts from 0 for January.
        month = static_cast<std::int16_t>(local->tm_mon + 1);
        day = static_cast<std::int16_t>(local->tm_mday);
    }
    return dayNumber(year, month, day);
}
