// Which collection becomes current when the slideshow has shown the last
// picture of its list, for each "Image Changes" mode. Pure decisions; the
// sequencer supplies the random number and today's date.
#pragma once

#include <cstdint>

enum ChangeMode : std::int16_t {
    changeNever = 0,
    changeSequentially = 1,
    changeRandomly = 2,
    changeDaily = 3,
    changeWeekly = 4,
    changeMonthly = 5,
};

// The one after current, the first after the last (and after an index that
// is not a collection's). count > 0.
int nextCollectionInOrder(int current, int count);

// One of the collections other than current, chosen by randomNumber (>= 0);
// current itself when there is no other. count > 0.
int otherCollection(int current, int count, int randomNumber);

// Days, weeks or months since day 0 (15 October 1582) for the Daily, Weekly
// and Monthly modes, from today's date and day number.
std::int32_t periodsSinceDayZero(std::int16_t mode, std::int32_t year, std::int32_t month,
                                 std::int32_t dayNumber);

// The collection of a period: the period number modulo count. count > 0.
int collectionForPeriod(std::int32_t period, int count);
