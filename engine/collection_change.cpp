/*
 * Works out collection indices by plain arithmetic, wrapping or shifting results into 0 to count -
 * 1.
 */
#include "engine/collection_change.h"

#include "calendar/date_arithmetic.h"

namespace {

// Makes October 1582 month 0; January 2000 is 24001 - 18994 = 5007.
constexpr std::int32_t monthOfDayZero = 1582 * 12 + 10;

bool isCollection(int index, int count) {
    return index >= 0 && index < count;
}

}  // namespace

int nextCollectionInOrder(int current, int count) {
    int next = current + 1;
    return isCollection(next, count) ? next : 0;
}

int otherCollection(int current, int count, int randomNumber) {
    if (!isCollection(current, count)) {
        return randomNumber % count;
    }
    // A single collection would make the modulus below zero.
    if (count == 1) {
        return current;
    }
    // With current 2 of 5, picks 0 to 3 become 0, 1, 3 and 4.
    int pick = randomNumber % (count - 1);
    return pick < current ? pick : pick + 1;
}

std::int32_t periodsSinceDayZero(std::int16_t mode, std::int32_t year, std::int32_t month,
                                 std::int32_t dayNumber) {
    switch (mode) {
        case changeWeekly:
            return floorDiv(dayNumber, 7);
        case changeMonthly:
            return year * 12 + month - monthOfDayZero;
        default:
            return dayNumber;
    }
}

int collectionForPeriod(std::int32_t period, int count) {
    // The remainder keeps the sign: period -1 of 5 gives -1, then 4.
    int index = period % count;
    return index < 0 ? index + count : index;
}
