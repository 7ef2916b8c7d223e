/*
 * Steps one shared 32-bit state, so each draw depends on those before it.
 */
#include "engine/random_numbers.h"

RandomNumbers randomNumbers;

void RandomNumbers::reset() {
    *this = RandomNumbers{};
}

void seedRandom(WORD seed) {
    randomNumbers.state = seed;
}

int nextRandom() {
    // From state 1 this gives 2745024, and the number returned is 41.
    randomNumbers.state = randomNumbers.state * 214013u + 2531011u;
    return static_cast<int>((randomNumbers.state >> 16) & 0x7FFF);
}
