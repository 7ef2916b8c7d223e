/*
 * Pins the shared generator to known sequences, its default seed and its range; reset comes first
 * because its state outlives a test.
 */
#include "engine/random_numbers.h"

#include <gtest/gtest.h>

TEST(RandomNumbers, FollowTheClassicGeneratorFromItsSeed) {
    const struct {
        WORD seed;
        int numbers[3];
    } cases[] = {{1, {41, 18467, 6334}}, {0xFFFF, {17440, 23604, 14611}}};
    for (const auto& c : cases) {
        randomNumbers.reset();
        // Seed 1 gives 1 * 214013 + 2531011 = 2745024, and 2745024 / 65536 is 41.
        seedRandom(c.seed);
        for (int expected : c.numbers) {
            EXPECT_EQ(nextRandom(), expected) << "seed " << c.seed;
        }
    }
}

TEST(RandomNumbers, UnseededStartsAsSeedOneAndStaysInRange) {
    randomNumbers.reset();
    EXPECT_EQ(nextRandom(), 41);
    for (int i = 0; i < 100000; ++i) {
        int n = nextRandom();
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 32767);
    }
}
