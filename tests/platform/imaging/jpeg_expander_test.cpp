/*
 * Builds small JPEG files in memory, expands them with imaging::expandJpeg and compares the
 * resulting indexed picture with what was put in. The expand helper passes a file's bytes on, and
 * colourAt looks a pixel up through its index into the palette. JPEG is lossy, so single pixels
 * are compared within a tolerance, while sizes, the grey palette and two decodes of the same
 * picture are compared exactly. Files that must be refused are made by cutting or altering a good
 * one, and a refusal shows as an empty optional.
 */
#include "platform/imaging/jpeg_expander.h"

#include <gtest/gtest.h>

#include <string>

#include "picture_checks.h"
#include "tests/support/picture_files.h"

using imaging::IndexedImage;
using imaging::Rgb;
using picture_checks::bytesOf;
using picture_checks::colourAt;
using picture_checks::near;
using picture_files::JpegColour;
using picture_files::JpegOptions;

namespace {

// bytesOf only points into the string, so the file must stay alive for the whole call; a temporary
// from makeJpeg does, until the end of the full expression.
std::optional<IndexedImage> expand(const std::string& file, bool forPreview = false) {
    return imaging::expandJpeg(bytesOf(file), file.size(), forPreview);
}

// Four flat quadrants, 16 x 16 pixels each.
constexpr Rgb quadrantColours[4] = {{200, 30, 40}, {30, 180, 60}, {40, 60, 210}, {230, 220, 90}};

picture_files::RgbPixels quadrants() {
    picture_files::RgbPixels pixels;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Integer division picks the quadrant, numbered in reading order: x = 20, y = 5 gives
            // 0 * 2 + 1 = 1, and x = 20, y = 20 gives 1 * 2 + 1 = 3.
            const Rgb c = quadrantColours[(y / 16) * 2 + x / 16];
            pixels.insert(pixels.end(), {c.red, c.green, c.blue});
        }
    }
    return pixels;
}

}  // namespace

TEST(JpegExpander, EveryColourKindShowsItsColours) {
    const struct {
        const char* name;
        JpegOptions options;
    } cases[] = {
        {"colour", {}},
        {"progressive colour", {.progressive = true}},
        {"cmyk", {.colour = JpegColour::cmyk}},
        {"adobe inverted cmyk", {.colour = JpegColour::adobeCmyk}},
        {"greyscale", {.colour = JpegColour::grey}},
    };
    for (const auto& c : cases) {
        const std::optional<IndexedImage> picture =
            expand(picture_files::makeJpeg(32, 32, quadrants(), c.options));
        ASSERT_TRUE(picture) << c.name;
        ASSERT_EQ(picture->width, 32) << c.name;
        ASSERT_EQ(picture->height, 32) << c.name;
        for (int q = 0; q < 4; ++q) {
            Rgb want = quadrantColours[q];
            // A grey file has one sample per pixel, and the red value of each quadrant is the grey
            // expected for it, so quadrant 0 should show as 200, 200, 200.
            if (c.options.colour == JpegColour::grey) {
                want = {want.red, want.red, want.red};
            }
            // Samples the middle of each quadrant, far from the edges where compression mixes
            // neighbouring colours: quadrant 3 is read at 24, 24.
            const Rgb got = colourAt(*picture, (q % 2) * 16 + 8, (q / 2) * 16 + 8);
            EXPECT_TRUE(near(got, want, 12))
                << c.name << " quadrant " << q << ": " << testing::PrintToString(got);
        }
    }
}

TEST(JpegExpander, GreyscaleKeepsTheGreyRamp) {
    const std::optional<IndexedImage> picture = expand(picture_files::makeJpeg(
        64, 48, picture_files::gradientPhoto(64, 48), {.colour = JpegColour::grey}));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->colours, 256);
    // Palette entry i must be grey i exactly, so that an index is also the grey value it shows.
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(picture->palette[i],
                  (Rgb{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                       static_cast<std::uint8_t>(i)}));
    }
}

TEST(JpegExpander, PhotoTakenUprightShowsUpright) {
    // Stored 2 x 3, to be turned a quarter clockwise (orientation 6).
    const Rgb stored[6] = {{255, 0, 0},     {0, 255, 0}, {0, 0, 255},
                           {255, 255, 255}, {0, 0, 0},   {255, 255, 0}};
    picture_files::RgbPixels pixels;
    for (const Rgb c : stored) {
        pixels.insert(pixels.end(), {c.red, c.green, c.blue});
    }
    const std::optional<IndexedImage> picture = expand(picture_files::makeJpeg(
        2, 3, pixels, {.quality = 100, .fullChroma = true, .orientation = 6}));
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 3);
    ASSERT_EQ(picture->height, 2);
    // For each shown pixel, its place in stored. The stored rows are 0 1, 2 3 and 4 5; a quarter
    // turn clockwise makes the left column, read from the bottom up, the top row 4 2 0, and the
    // right column the second row 5 3 1.
    const int shown[6] = {4, 2, 0, 5, 3, 1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(near(colourAt(*picture, i % 3, i / 3), stored[shown[i]], 40))
            << "pixel " << i << ": " << testing::PrintToString(colourAt(*picture, i % 3, i / 3));
    }
}

TEST(JpegExpander, PreviewScaleIsTheSmallestKeeping256PixelsOnTheLongerSide) {
    const struct {
        // The scale is a number of eighths, and a scaled side is rounded up: 2047 / 8 = 255.9
        // counts as 256 and passes at 1, while 2040 / 8 = 255 needs 2. In the same way 292 * 7 / 8
        // = 255.5 passes at 7 and 290 * 7 / 8 = 253.75 does not. Pictures that can't reach 256
        // stay at 8, their full size.
        int width, height, eighths;
    } cases[] = {
        {4000, 3000, 1}, {3000, 4000, 1}, {2048, 1536, 1}, {2047, 100, 1}, {2040, 100, 2},
        {2000, 1500, 2}, {1024, 768, 2},  {1000, 750, 3},  {300, 200, 7},  {292, 100, 7},
        {290, 100, 8},   {256, 256, 8},   {100, 50, 8},    {1, 1, 8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(imaging::previewScaleEighths(c.width, c.height), c.eighths)
            << c.width << "x" << c.height;
    }
}

TEST(JpegExpander, PreviewDecodesAtTheReducedScale) {
    const std::string file =
        picture_files::makeJpeg(1024, 768, picture_files::gradientPhoto(1024, 768));
    const std::optional<IndexedImage> preview = expand(file, true);
    ASSERT_TRUE(preview);
    // The longer side gives 1024 * 2 / 8 = 256 at two eighths, one eighth being only 128, and the
    // same scale makes the height 768 * 2 / 8 = 192.
    EXPECT_EQ(preview->width, 256);
    EXPECT_EQ(preview->height, 192);
    const std::optional<IndexedImage> screen = expand(file, false);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->width, 1024);
    EXPECT_EQ(screen->height, 768);
}

TEST(JpegExpander, StrayBytesBeforeTheEndMarkerLeaveThePictureWhole) {
    const std::string good = picture_files::makeJpeg(64, 48, picture_files::gradientPhoto(64, 48));
    std::string padded = good;
    // The end marker is the last two bytes, so the zeros go in between the picture data and the
    // marker.
    padded.insert(padded.size() - 2, 40, '\0');
    const std::optional<IndexedImage> expected = expand(good);
    const std::optional<IndexedImage> picture = expand(padded);
    ASSERT_TRUE(expected);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->indices, expected->indices);
    EXPECT_EQ(picture->palette, expected->palette);
    // Tolerating stray bytes must not extend to picture data that stops halfway.
    EXPECT_FALSE(expand(padded.substr(0, padded.size() / 2))) << "truncated";
}

TEST(JpegExpander, DamagedOrOversizedFilesAreRefused) {
    const std::string good = picture_files::makeJpeg(64, 48, picture_files::gradientPhoto(64, 48));
    const std::string cmyk = picture_files::makeJpeg(64, 48, picture_files::gradientPhoto(64, 48),
                                                     {.colour = JpegColour::cmyk});
    std::string corrupt = good;
    // Overwrites 40 bytes from the middle on and keeps the length, so both the headers and the end
    // marker stay in place.
    for (std::size_t i = good.size() / 2; i < good.size() / 2 + 40; ++i) {
        corrupt[i] = static_cast<char>(0xFF);
    }
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"empty", ""},
        {"not a jpeg", "GIF89a not a jpeg at all"},
        {"only the start marker", good.substr(0, 2)},
        {"cut in the headers", good.substr(0, 100)},
        {"cut in the picture data", good.substr(0, good.size() / 2)},
        {"end marker missing", good.substr(0, good.size() - 2)},
        {"cmyk cut in the picture data", cmyk.substr(0, cmyk.size() / 2)},
        {"corrupt picture data", corrupt},
        {"zero height", picture_files::withJpegSize(good, 64, 0)},
        {"over the bitmap limit", picture_files::withJpegSize(good, 8193, 8192)},
        {"a side over 32767", picture_files::withJpegSize(good, 40000, 48)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(expand(c.file)) << c.name;
        // The preview path must refuse the same files, since a reduced decode is no reason to
        // accept a damaged one.
        EXPECT_FALSE(expand(c.file, true)) << c.name << " (preview)";
    }
}
