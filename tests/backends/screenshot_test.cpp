/*
 * Writes small images with writeScreenshot, reads them back with readScreenshot, and checks pixel
 * lookup and the error text of a failed write. The files go into a temporary root.
 */
#include "backends/headless/screenshot.h"

#include <gtest/gtest.h>

#include "tests/support/temp_root.h"

namespace {

TEST(Screenshot, PngAndPpmKeepEveryPixel) {
    const std::vector<std::uint32_t> pixels = {0x000000, 0xFF0000, 0x00FF00,
                                               0x0000FF, 0x123456, 0xFFFFFF};
    testing_support::TempRoot root;
    // The extension chooses the format whatever its case, which the signatures checked below
    // confirm for shot.PNG.
    for (const char* name : {"shot.png", "shot.ppm", "shot.PNG"}) {
        const std::string file = (root.path() / name).string();
        std::string error;
        ASSERT_TRUE(headless::writeScreenshot(file, pixels.data(), 3, 2, error)) << error;
        headless::Screenshot back;
        ASSERT_TRUE(headless::readScreenshot(file, back, error)) << error;
        EXPECT_EQ(back.width, 3) << name;
        EXPECT_EQ(back.height, 2) << name;
        EXPECT_EQ(back.pixels, pixels) << name;
    }
    EXPECT_EQ(root.readFile("shot.ppm").substr(0, 2), "P6");
    EXPECT_EQ(root.readFile("shot.PNG").substr(1, 3), "PNG");
}

TEST(Screenshot, PixelsOutsideItAreZero) {
    const headless::Screenshot shot{2, 1, {0x123456, 0xABCDEF}};
    EXPECT_EQ(shot.at(1, 0), 0xABCDEFu);
    // Each pair is one step past an edge of the 2 by 1 image. An unchecked (0, 1) would read index
    // 2 of two pixels.
    for (const auto& [x, y] : {std::pair{2, 0}, {0, 1}, {-1, 0}, {0, -1}}) {
        EXPECT_EQ(shot.at(x, y), 0u) << x << ", " << y;
    }
    EXPECT_EQ(headless::Screenshot{}.at(0, 0), 0u);
}

// The error must name the file and hold no line break, so that it can be printed as a single line.
TEST(Screenshot, AnUnwritableFileIsAOneLineError) {
    const std::uint32_t pixel = 0;
    std::string error;
    EXPECT_FALSE(headless::writeScreenshot("/nonexistent/dir/a.png", &pixel, 1, 1, error));
    EXPECT_NE(error.find("/nonexistent/dir/a.png"), std::string::npos);
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_FALSE(headless::writeScreenshot("/nonexistent/dir/a.ppm", &pixel, 1, 1, error));
}

}  // namespace
