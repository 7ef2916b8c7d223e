#include "platform/imaging/resampler.h"

#include <gtest/gtest.h>

#include <algorithm>

using imaging::DecodedImage;

namespace {

DecodedImage flatImage(int width, int height, bool grey) {
    DecodedImage image;
    image.width = width;
    image.height = height;
    image.grey = grey;
    image.allocate();
    for (std::size_t i = 0; i < image.sampleCount(); ++i) {
        image.samples[i] = grey ? 77 : static_cast<std::uint8_t>(i % 3 == 0 ? 200 : 13 + i % 3);
    }
    return image;
}

}  // namespace

// Weights that do not sum to one, a tap lost at an edge or a target row
// never emitted would all show on a picture of one colour: at any size,
// shrunk or enlarged, it keeps that colour exactly.
TEST(Resampler, AFlatPictureKeepsItsColourAtAnySize) {
    const struct {
        int width, height, targetWidth, targetHeight;
    } cases[] = {
        {300, 200, 280, 186}, {300, 200, 150, 100}, {640, 480, 37, 11}, {40, 30, 1440, 1080},
        {1, 1, 5, 3},         {7, 1, 1, 1},         {1, 9, 4, 17},      {2000, 3, 1920, 2},
    };
    for (const auto& c : cases) {
        for (const bool grey : {false, true}) {
            const DecodedImage source = flatImage(c.width, c.height, grey);
            const DecodedImage target = imaging::resampled(source, c.targetWidth, c.targetHeight);
            ASSERT_EQ(target.width, c.targetWidth);
            ASSERT_EQ(target.height, c.targetHeight);
            ASSERT_EQ(target.grey, grey);
            const DecodedImage expected = flatImage(c.targetWidth, c.targetHeight, grey);
            EXPECT_TRUE(std::equal(target.samples.get(),
                                   target.samples.get() + target.sampleCount(),
                                   expected.samples.get()))
                << c.width << "x" << c.height << " to " << c.targetWidth << "x" << c.targetHeight
                << (grey ? " grey" : " colour");
        }
    }
}
