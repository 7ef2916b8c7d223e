// The date the calendar panel shows and the navigation keys move.
#pragma once

#include <cstdint>

struct ShownDate {
    std::int32_t shownYear;
    std::int16_t shownMonth;
    std::int16_t shownDay;

    void reset();
};

extern ShownDate shownDate;

// Month and year steps keep the day within the new month (31 March, back one
// month: the last day of February); day and week steps cross months and years.
void previousMonth();
void nextMonth();
void previousYear();
void nextYear();
void nextDay();
void previousDay();
void nextWeek();
void previousWeek();
