// A calendar date as one value, and the shown date read and set through it.
#pragma once

#include <cstdint>
#include <ostream>

#include "calendar/shown_date.h"

namespace calendar_testing {

struct Date {
    std::int32_t year;
    std::int16_t month, day;
    bool operator==(const Date&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Date& d) {
    return out << d.year << "-" << d.month << "-" << d.day;
}

inline Date shown() {
    return {shownDate.shownYear, shownDate.shownMonth, shownDate.shownDay};
}

inline void showDate(const Date& d) {
    shownDate.shownYear = d.year;
    shownDate.shownMonth = d.month;
    shownDate.shownDay = d.day;
}

}  // namespace calendar_testing
