/*
 * Checks the byte layout of the packed bitmap that imaging::writePackedDib makes from an indexed
 * picture: a 40-byte header, 256 colour entries of four bytes, then the rows from the bottom up.
 * The buffer is sized with packedDibSize before writing, and the fields are read back at fixed
 * offsets.
 */
#include "platform/imaging/packed_dib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "picture_checks.h"

using picture_checks::dwordAt;
using picture_checks::wordAt;

TEST(PackedDib, HeaderColourTableAndBottomUpPaddedRows) {
    imaging::IndexedImage image;
    image.width = 5;
    image.height = 2;
    image.colours = 2;
    image.palette[0] = {10, 20, 30};
    image.palette[1] = {200, 150, 100};
    image.indices = {0, 1, 0, 1, 0,   // top row
                     1, 1, 1, 1, 1};  // bottom row
    ASSERT_EQ(imaging::packedDibSize(5, 2), 40u + 1024u + 8u * 2);
    // Filled with 0xEE so that a padding byte, or an unused colour entry, that the writer skips
    // shows up as something other than zero.
    std::vector<std::uint8_t> dib(imaging::packedDibSize(5, 2), 0xEE);
    imaging::writePackedDib(image, dib.data());

    EXPECT_EQ(dwordAt(dib, 0), 40u);
    EXPECT_EQ(dwordAt(dib, 4), 5u);
    EXPECT_EQ(dwordAt(dib, 8), 2u);
    EXPECT_EQ(wordAt(dib, 12), 1);
    EXPECT_EQ(wordAt(dib, 14), 8);
    EXPECT_EQ(dwordAt(dib, 16), 0u);
    EXPECT_EQ(dwordAt(dib, 20), 16u);
    EXPECT_EQ(dwordAt(dib, 32), 256u);
    const std::vector<std::uint8_t> table(dib.begin() + 40, dib.begin() + 48);
    // Entries are stored blue, green, red and a zero, so 10, 20, 30 becomes 30, 20, 10, 0.
    EXPECT_EQ(table, (std::vector<std::uint8_t>{30, 20, 10, 0, 100, 150, 200, 0}));
    EXPECT_EQ(dwordAt(dib, 40 + 255 * 4), 0u);  // unused entries black
    // The rows start after the header and the full table: 40 + 256 * 4 = 1064.
    const std::vector<std::uint8_t> rows(dib.begin() + 1064, dib.end());
    EXPECT_EQ(rows, (std::vector<std::uint8_t>{1, 1, 1, 1, 1, 0, 0, 0,     // bottom row first
                                               0, 1, 0, 1, 0, 0, 0, 0}));  // padding zero
}

TEST(PackedDib, RowsArePaddedToFourBytes) {
    const struct {
        int width;
        std::size_t rowBytes;
    } cases[] = {{1, 4}, {3, 4}, {4, 4}, {5, 8}, {100, 100}, {101, 104}};
    for (const auto& c : cases) {
        EXPECT_EQ(imaging::packedDibRowBytes(c.width), c.rowBytes) << c.width;
    }
}
