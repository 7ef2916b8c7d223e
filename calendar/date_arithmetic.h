// Calendar routines over the proleptic Gregorian calendar. Day numbers count
// from 15 October 1582 (day 0); years are astronomical (the year before 1 is 0).
#pragma once

#include <cstdint>

#include "platform/win.h"

// Indexed by month; entry 0 is 0 and February is 28.
extern const std::int16_t monthLengths[13];

int isLeapYear(std::int32_t year);
// a / b rounded toward minus infinity; b > 0.
std::int32_t floorDiv(std::int32_t a, std::int32_t b);
// 0 for a month outside 1 to 12.
int daysInMonth(std::int32_t year, int month);
std::int32_t dayNumber(std::int32_t year, int month, int day);
// 0 (Sunday) to 6 (Saturday).
int weekdayOf(std::int32_t year, int month, int day);
// Always 1.
int dateFromDayNumber(std::int32_t number, std::int32_t& year, std::int16_t& month,
                      std::int16_t& day);
// The year of a local time's years-since-1900: counts below 80 are taken as
// 2000 to 2079.
std::int32_t yearFromClock(std::int32_t yearsSince1900);
// An empty text for an index outside the table.
LPCSTR monthName(int month);
LPCSTR weekdayName(int weekday);
