// The slideshow's random numbers: the C library's classic generator, so a
// seed gives the same effects and collections on every host.
#pragma once

#include <cstdint>

#include "platform/win.h"

struct RandomNumbers {
    std::uint32_t state = 1;  // the C library's state before any seed

    void reset();
};

extern RandomNumbers randomNumbers;

// The saver window seeds it with the low 16 bits of the tick count.
void seedRandom(WORD seed);
// 0 to 32767: bits 16 to 30 of state * 214013 + 2531011 (mod 2^32).
int nextRandom();
