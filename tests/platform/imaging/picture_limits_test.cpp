#include "platform/imaging/picture_limits.h"

#include <gtest/gtest.h>

// Every picture allowed can become a bitmap of the drawing layer, so none is
// decoded only to be dropped.
TEST(PictureLimits, PicturesAreHeldToTheBitmapLimit) {
    const struct {
        std::uint64_t width, height;
        bool allowed;
    } cases[] = {
        {8192, 8192, true},    // 64 Mi pixels exactly
        {8192, 8193, false},   // one row more
        {10000, 9000, false},  // 90 megapixels
        {32767, 2048, true},  {32768, 1, false}, {1, 32768, false}, {0, 100, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(imaging::pictureAllowed(c.width, c.height, 3, 0), c.allowed)
            << c.width << "x" << c.height;
    }
}
