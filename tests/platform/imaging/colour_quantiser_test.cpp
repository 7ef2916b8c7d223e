/*
 * Checks the reduction of decoded pictures to at most 256 palette colours, by the full method and
 * by the fast one. Each test builds a source picture from raw samples, reduces it, and looks the
 * result up through its palette to compare it with the source. Pictures that fit the palette must
 * come back exactly; photographs are held to error limits per pixel and per block.
 */
#include "platform/imaging/colour_quantiser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "picture_checks.h"
#include "tests/support/picture_files.h"

using imaging::DecodedImage;
using imaging::IndexedImage;
using imaging::Rgb;
using picture_checks::colourAt;

namespace {

// The picture's size and kind are set before allocate(), which takes no arguments. The copy does
// not check its bounds, so `samples` must fit the picture: one byte a pixel for grey, three for
// colour.
DecodedImage decodedFrom(int width, int height, bool grey,
                         const std::vector<std::uint8_t>& samples) {
    DecodedImage image{width, height, grey, nullptr};
    image.allocate();
    std::copy(samples.begin(), samples.end(), image.samples.get());
    return image;
}

DecodedImage colourPicture(int width, int height, const picture_files::RgbPixels& pixels) {
    return decodedFrom(width, height, false, pixels);
}

// For colour pictures only, as it steps three bytes a pixel. In a picture 32 wide, pixel 1, 2
// starts at byte (2 * 32 + 1) * 3 = 195.
Rgb sourceAt(const DecodedImage& image, int x, int y) {
    const std::uint8_t* p = &image.samples[(static_cast<std::size_t>(y) * image.width + x) * 3];
    return {p[0], p[1], p[2]};
}

struct Errors {
    double meanPerChannel;  // pixel by pixel
    double meanOfBlocks;    // of 8 x 8 block averages
};

// Dithering trades per-pixel error for correct local averages, so both are
// measured: the eye sees the block averages.
Errors measure(const DecodedImage& source, const IndexedImage& reduced) {
    double total = 0;
    double blockTotal = 0;
    // Only whole blocks are visited, while the total is later divided by all pixels of the
    // picture. Both sides should therefore be multiples of 8, as 256 x 192 is.
    for (int by = 0; by + 8 <= source.height; by += 8) {
        for (int bx = 0; bx + 8 <= source.width; bx += 8) {
            double diff[3] = {0, 0, 0};
            for (int y = by; y < by + 8; ++y) {
                for (int x = bx; x < bx + 8; ++x) {
                    const Rgb want = sourceAt(source, x, y), got = colourAt(reduced, x, y);
                    const int d[3] = {got.red - want.red, got.green - want.green,
                                      got.blue - want.blue};
                    for (int c = 0; c < 3; ++c) {
                        total += std::abs(d[c]);
                        // The sign is kept here so that opposite errors cancel. A block with half
                        // its pixels 4 too high and half 4 too low adds 256 to `total` and nothing
                        // to `diff`.
                        diff[c] += d[c];
                    }
                }
            }
            for (double d : diff) {
                blockTotal += std::abs(d) / 64;
            }
        }
    }
    // One average for each channel of each block: 3 * 32 * 24 = 2304 for a 256 x 192 picture.
    const double blocks = 3.0 * (source.width / 8) * (source.height / 8);
    return {total / (3.0 * source.width * source.height), blockTotal / blocks};
}

// A failed ASSERT leaves this helper but not the test that called it, so the caller's own checks
// still run. An index must lie below `colours`, not merely fit in a byte.
void expectWellFormed(const IndexedImage& reduced, const DecodedImage& source) {
    ASSERT_EQ(reduced.width, source.width);
    ASSERT_EQ(reduced.height, source.height);
    ASSERT_EQ(reduced.indices.size(), static_cast<std::size_t>(source.width) * source.height);
    ASSERT_GE(reduced.colours, 1);
    ASSERT_LE(reduced.colours, 256);
    for (std::uint8_t index : reduced.indices) {
        ASSERT_LT(index, reduced.colours);
    }
}

}  // namespace

TEST(ColourQuantiser, GreyPictureGetsTheGreyRampAndKeepsEveryLevel) {
    std::vector<std::uint8_t> levels(256);
    for (int i = 0; i < 256; ++i) {
        levels[i] = static_cast<std::uint8_t>(i);
    }
    const DecodedImage grey = decodedFrom(16, 16, true, levels);
    for (const IndexedImage& reduced :
         {imaging::reduceColours(grey), imaging::reduceColoursFast(grey)}) {
        EXPECT_EQ(reduced.colours, 256);
        // The indices equal the samples because entry n of the ramp is grey level n; no lookup or
        // dithering may move a level.
        EXPECT_EQ(reduced.indices, levels);
        EXPECT_EQ(reduced.palette[200], (Rgb{200, 200, 200}));
    }
}

TEST(ColourQuantiser, PictureWithAtMost256ColoursKeepsThemExactly) {
    picture_files::RgbPixels pixels;
    for (int i = 0; i < 256; ++i) {  // 256 distinct colours, each four times
        for (int repeat = 0; repeat < 4; ++repeat) {
            // Red alone makes the colours distinct. Blue wraps at 256, so i = 40 gives 280 - 256 =
            // 24. Four copies of 256 colours fill the 32 x 32 picture.
            pixels.insert(pixels.end(),
                          {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                           static_cast<std::uint8_t>(i * 7)});
        }
    }
    const DecodedImage source = colourPicture(32, 32, pixels);
    const IndexedImage reduced = imaging::reduceColours(source);
    expectWellFormed(reduced, source);
    EXPECT_EQ(reduced.colours, 256);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(colourAt(reduced, x, y), sourceAt(source, x, y)) << x << "," << y;
        }
    }
}

TEST(ColourQuantiser, PhotoGradientStaysCloseToTheOriginal) {
    const DecodedImage source = colourPicture(256, 192, picture_files::gradientPhoto(256, 192));
    const IndexedImage reduced = imaging::reduceColours(source);
    expectWellFormed(reduced, source);
    EXPECT_GT(reduced.colours, 200);  // a photograph earns the whole palette
    const Errors errors = measure(source, reduced);
    EXPECT_LT(errors.meanPerChannel, 5.5);
    EXPECT_LT(errors.meanOfBlocks, 1.5);
}

// Where the palette cannot reach the colour wanted, the diffused error must
// not pile up until a far-off colour stands out as a speck.
TEST(ColourQuantiser, DitheringLeavesNoFarOffSpecks) {
    const DecodedImage source = colourPicture(256, 192, picture_files::gradientPhoto(256, 192));
    const IndexedImage reduced = imaging::reduceColours(source);
    int farOff = 0;
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            // Counting the misses gives one failure with the number of specks, instead of one
            // message for each pixel.
            farOff += !picture_checks::near(colourAt(reduced, x, y), sourceAt(source, x, y), 60);
        }
    }
    EXPECT_EQ(farOff, 0) << "pixels more than 60 levels off";
}

TEST(ColourQuantiser, FastPassIsCoarserButStillFaithfulOnAverage) {
    const DecodedImage source = colourPicture(256, 192, picture_files::gradientPhoto(256, 192));
    const IndexedImage reduced = imaging::reduceColoursFast(source);
    expectWellFormed(reduced, source);
    const Errors errors = measure(source, reduced);
    // The limit for single pixels is far looser than the full method's 5.5, but the limit for
    // block averages is the same 1.5.
    EXPECT_LT(errors.meanPerChannel, 20.0);
    EXPECT_LT(errors.meanOfBlocks, 1.5);
}
