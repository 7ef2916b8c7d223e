/*
 * Checks that the orientation value is read from an Exif block, with 1 (upright) as the answer for
 * anything unusable, and that applying an orientation turns an indexed picture the right way up.
 * The two halves are tested apart: reading works on made-up blocks, many of them damaged, and
 * turning works on a picture of six numbered pixels.
 */
#include "platform/imaging/exif_orientation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture_checks.h"
#include "tests/support/picture_files.h"

using picture_checks::bytesOf;

namespace {

int orientationOf(const std::string& block) {
    return imaging::exifOrientation(bytesOf(block), block.size());
}

}  // namespace

TEST(ExifOrientation, ReadsTheTagInEitherByteOrder) {
    for (int value = 1; value <= 8; ++value) {
        EXPECT_EQ(orientationOf(picture_files::exifBlock(value, false)), value);
        EXPECT_EQ(orientationOf(picture_files::exifBlock(value, true)), value);
    }
}

TEST(ExifOrientation, MalformedOrMissingDataMeansUpright) {
    const std::string good = picture_files::exifBlock(6);
    std::string wrongSignature = good;
    // The damaged copies rely on the block's layout: signature at 0, byte order at 6, directory
    // offset at 10, entry count at 14, and the first entry at 16 with its type at 18 and its value
    // at 24.
    wrongSignature[0] = 'X';
    std::string wrongByteOrder = good;
    wrongByteOrder[6] = 'X';
    std::string directoryPastEnd = good;
    directoryPastEnd[10] = static_cast<char>(200);
    std::string tooManyEntries = good;  // the first entry some other tag, the rest missing
    tooManyEntries[14] = static_cast<char>(50);
    // With its tag changed, the first entry no longer matches, so the search has to go on into
    // entries that the block does not hold.
    tooManyEntries[16] = 0;
    std::string wrongType = good;
    wrongType[18] = 4;  // LONG instead of SHORT
    const struct {
        const char* name;
        std::string block;
    } cases[] = {
        {"empty", ""},
        {"signature only", good.substr(0, 6)},
        {"wrong signature", wrongSignature},
        {"wrong byte order mark", wrongByteOrder},
        {"directory past the end", directoryPastEnd},
        {"entries past the end", tooManyEntries},
        {"cut inside the entry", good.substr(0, 24)},
        {"wrong value type", wrongType},
        {"value 0", picture_files::exifBlock(0)},
        {"value 9", picture_files::exifBlock(9)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(orientationOf(c.block), 1) << c.name;
    }
}

// The stored picture is 2 wide and 3 high with pixels numbered 0 to 5 in
// reading order; each orientation names what the viewer must see.
TEST(ExifOrientation, TurnsEveryOrientationUpright) {
    // Orientations 5 to 8 swap the sides. For 6, the stored left column 0, 2, 4 read upwards
    // becomes the top row 4, 2, 0: a quarter turn clockwise.
    const struct {
        int orientation;
        int width, height;
        std::vector<std::uint8_t> shown;
    } cases[] = {
        {1, 2, 3, {0, 1, 2, 3, 4, 5}}, {2, 2, 3, {1, 0, 3, 2, 5, 4}}, {3, 2, 3, {5, 4, 3, 2, 1, 0}},
        {4, 2, 3, {4, 5, 2, 3, 0, 1}}, {5, 3, 2, {0, 2, 4, 1, 3, 5}}, {6, 3, 2, {4, 2, 0, 5, 3, 1}},
        {7, 3, 2, {5, 3, 1, 4, 2, 0}}, {8, 3, 2, {1, 3, 5, 0, 2, 4}},
    };
    for (const auto& c : cases) {
        // The picture is turned in place, sides and pixels alike, so each case needs a fresh one.
        imaging::IndexedImage image;
        image.width = 2;
        image.height = 3;
        image.indices = {0, 1, 2, 3, 4, 5};
        imaging::applyOrientation(image, c.orientation);
        EXPECT_EQ(image.width, c.width) << c.orientation;
        EXPECT_EQ(image.height, c.height) << c.orientation;
        EXPECT_EQ(image.indices, c.shown) << c.orientation;
    }
}
