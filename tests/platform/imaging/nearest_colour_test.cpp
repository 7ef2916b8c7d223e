#include "platform/imaging/nearest_colour.h"

#include <gtest/gtest.h>

#include <cstdint>

using imaging::Rgb;

namespace {

// The full search by distances weighed 2 : 4 : 1: the lowest index among
// the nearest.
int nearestByFullSearch(const std::array<Rgb, 256>& palette, int colours, int r, int g, int b) {
    int best = 0, bestDistance = 1 << 30;
    for (int i = 0; i < colours; ++i) {
        const int dr = r - palette[i].red, dg = g - palette[i].green, db = b - palette[i].blue;
        const int distance = 2 * dr * dr + 4 * dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// Colours spread over the cube, or crowded into a corner of it (which
// leaves most boxes far from every colour), some repeated for ties.
std::array<Rgb, 256> paletteOf(int colours, std::uint32_t seed, int spread) {
    std::array<Rgb, 256> palette{};
    for (int i = 0; i < colours; ++i) {
        auto next = [&] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<std::uint8_t>((seed >> 24) % spread);
        };
        palette[i] = i % 7 == 6 ? palette[i - 3] : Rgb{next(), next(), next()};
    }
    return palette;
}

}  // namespace

TEST(NearestColour, EveryCellGetsTheFullSearchsColour) {
    const struct {
        int colours;
        std::uint32_t seed;
        int spread;
    } cases[] = {{1, 1, 256}, {2, 2, 256}, {17, 3, 256}, {256, 4, 256}, {256, 5, 40}, {100, 6, 8}};
    for (const auto& c : cases) {
        const std::array<Rgb, 256> palette = paletteOf(c.colours, c.seed, c.spread);
        imaging::NearestColour nearest(palette, c.colours);
        int wrong = 0;
        for (int r = 0; r < 256; r += 8) {
            for (int g = 0; g < 256; g += 4) {
                for (int b = 0; b < 256; b += 8) {
                    // Any value of the cell stands for its centre.
                    const int got = nearest(r + 3, g + 1, b + 7);
                    wrong += got != nearestByFullSearch(palette, c.colours, r + 4, g + 2, b + 4);
                }
            }
        }
        EXPECT_EQ(wrong, 0) << c.colours << " colours, seed " << c.seed;
    }
}
