/*
 * Builds PNG files from raw samples, expands them with imaging::expandPng and checks the colours
 * shown, pixel by pixel. The cases run through colour types, bit depths, interlacing and
 * transparency, which is composed over black. readPngHeader is tested beside the full expansion,
 * because it can accept a file whose header is whole but whose picture data is not. PNG is
 * lossless, so colours are mostly compared exactly.
 */
#include "platform/imaging/png_expander.h"

#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "picture_checks.h"
#include "tests/support/picture_files.h"

using imaging::IndexedImage;
using imaging::Rgb;
using picture_checks::bytesOf;
using picture_checks::colourAt;
using picture_files::PngPicture;

namespace {

std::optional<IndexedImage> expand(const std::string& file) {
    return imaging::expandPng(bytesOf(file), file.size());
}

constexpr Rgb black{0, 0, 0}, white{255, 255, 255}, red{255, 0, 0}, green{0, 255, 0},
    blue{0, 0, 255};

// A 2 x 2 picture of the given kind and samples, read in reading order.
PngPicture square(int colourType, int bitDepth, std::vector<std::uint16_t> samples) {
    // Takes the samples in the order the colour type stores them, so four pixels need 4 values for
    // grey or palette, 8 for grey with alpha, 12 for RGB and 16 for RGBA.
    return PngPicture{2, 2, colourType, bitDepth, std::move(samples), {}, {}, false};
}

}  // namespace

TEST(PngExpander, EveryColourTypeAndDepthShowsItsColours) {
    PngPicture palette8 = square(PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2, 3});
    palette8.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    // Both variants copy palette8 after its colours are set, so the three palette cases differ
    // only in depth or in transparency.
    PngPicture palette4 = palette8;
    palette4.bitDepth = 4;
    PngPicture paletteAlpha = palette8;
    // One alpha per palette entry: entry 1, green, is fully transparent and therefore shows as
    // black.
    paletteAlpha.paletteAlpha = {255, 0, 255, 255};
    PngPicture interlaced =
        square(PNG_COLOR_TYPE_RGB, 8, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255});
    interlaced.interlaced = true;
    const struct {
        const char* name;
        PngPicture picture;
        // The colours expected in reading order: top left, top right, bottom left, bottom right.
        Rgb shown[4];
    } cases[] = {
        {"rgb 8",
         square(PNG_COLOR_TYPE_RGB, 8, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}),
         {red, green, blue, white}},
        {"rgb 16",
         square(PNG_COLOR_TYPE_RGB, 16, {65535, 0, 0, 0, 65535, 0, 0, 0, 65535, 0, 0, 0}),
         {red, green, blue, black}},
        {"grey 8", square(PNG_COLOR_TYPE_GRAY, 8, {0, 255, 255, 0}), {black, white, white, black}},
        {"grey 16",
         square(PNG_COLOR_TYPE_GRAY, 16, {0, 65535, 65535, 0}),
         {black, white, white, black}},
        {"grey 1", square(PNG_COLOR_TYPE_GRAY, 1, {1, 0, 0, 1}), {white, black, black, white}},
        {"palette 8", palette8, {red, green, blue, white}},
        {"palette 4", palette4, {red, green, blue, white}},
        {"palette with transparency", paletteAlpha, {red, black, blue, white}},
        {"rgba 8",
         square(PNG_COLOR_TYPE_RGBA, 8,
                {255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255, 255, 0}),
         {red, black, blue, black}},
        {"grey alpha 16",
         square(PNG_COLOR_TYPE_GRAY_ALPHA, 16, {65535, 65535, 65535, 0, 0, 65535, 65535, 65535}),
         {white, black, black, white}},
        {"interlaced", interlaced, {red, green, blue, white}},
    };
    for (const auto& c : cases) {
        const std::optional<IndexedImage> picture = expand(picture_files::makePng(c.picture));
        ASSERT_TRUE(picture) << c.name;
        ASSERT_EQ(picture->width, 2) << c.name;
        ASSERT_EQ(picture->height, 2) << c.name;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(colourAt(*picture, i % 2, i / 2), c.shown[i]) << c.name << " pixel " << i;
        }
    }
}

TEST(PngExpander, MiddleValuesAndHalfTransparencyComeOutInBetween) {
    // The first grey is 32896 = 128 * 257, which is exactly 128 in eight bits, whether it is
    // scaled down or cut to its high byte. The second pixel is white at an alpha of 32768, about
    // half, and the third is opaque black.
    const std::optional<IndexedImage> picture = expand(picture_files::makePng(
        PngPicture{3,
                   1,
                   PNG_COLOR_TYPE_RGBA,
                   16,
                   {32896, 32896, 32896, 65535, 65535, 65535, 65535, 32768, 0, 0, 0, 65535},
                   {},
                   {},
                   false}));
    ASSERT_TRUE(picture);
    EXPECT_EQ(colourAt(*picture, 0, 0), (Rgb{128, 128, 128}));
    const Rgb half = colourAt(*picture, 1, 0);
    // The limits are wide on purpose: half-transparent white over black only has to land clearly
    // between the two colours.
    EXPECT_GT(half.red, 100);
    EXPECT_LT(half.red, 200);
    EXPECT_EQ(colourAt(*picture, 2, 0), black);
}

TEST(PngExpander, TransparencyComposesOverBlackInStoredValuesWhateverTheColourChunks) {
    // The same four pixels are expanded under each set of colour chunks, and the results must not
    // differ.
    const struct {
        const char* name;
        bool srgb;
        double gamma;
    } cases[] = {{"no chunk", false, 0},
                 {"sRGB", true, 0},
                 {"gAMA 1/2.2", false, 1 / 2.2},
                 {"gAMA 1", false, 1.0},
                 {"sRGB and gAMA", true, 0.45455}};
    for (const auto& c : cases) {
        PngPicture picture =
            square(PNG_COLOR_TYPE_RGBA, 8,
                   {255, 255, 255, 128, 255, 0, 0, 255, 0, 0, 255, 64, 0, 0, 0, 0});
        picture.srgb = c.srgb;
        picture.gamma = c.gamma;
        const std::optional<IndexedImage> shown = expand(picture_files::makePng(picture));
        ASSERT_TRUE(shown) << c.name;
        // Blending the stored values gives 255 * 128 / 255 = 128. Blending in linear light would
        // give a clearly brighter grey, about 188, so this pixel shows whether a colour chunk has
        // changed the arithmetic.
        EXPECT_EQ(colourAt(*shown, 0, 0), (Rgb{128, 128, 128})) << c.name;
        EXPECT_EQ(colourAt(*shown, 1, 0), red) << c.name;
        // Blue at an alpha of 64 over black leaves 255 * 64 / 255 = 64.
        EXPECT_EQ(colourAt(*shown, 0, 1), (Rgb{0, 0, 64})) << c.name;
        EXPECT_EQ(colourAt(*shown, 1, 1), black) << c.name;
    }
}

TEST(PngExpander, HeaderIsReadWithoutTheImageData) {
    PngPicture picture{300, 200, PNG_COLOR_TYPE_RGB, 16, {}, {}, {}, false};
    picture.samples.assign(300 * 200 * 3, 1000);
    const std::string file = picture_files::makePng(picture);
    const std::optional<imaging::PngHeader> header =
        imaging::readPngHeader(bytesOf(file), file.size());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->width, 300u);
    EXPECT_EQ(header->height, 200u);
    EXPECT_EQ(header->bitDepth, 16);
    EXPECT_EQ(header->colourType, PNG_COLOR_TYPE_RGB);
    // Half the file still holds the complete header, so the header can be read while the expansion
    // has to fail.
    const std::string cut = file.substr(0, file.size() / 2);
    EXPECT_TRUE(imaging::readPngHeader(bytesOf(cut), cut.size()));
    EXPECT_FALSE(expand(cut));
}

TEST(PngExpander, DamagedOrOversizedFilesAreRefused) {
    PngPicture photo{64, 48, PNG_COLOR_TYPE_RGB, 8, {}, {}, {}, false};
    // gradientPhoto yields bytes and a PngPicture holds 16-bit samples, so each byte is widened
    // one by one; at a depth of 8 the values stay the same.
    for (std::uint8_t byte : picture_files::gradientPhoto(64, 48)) {
        photo.samples.push_back(byte);
    }
    const std::string good = picture_files::makePng(photo);
    std::string badHeaderCrc = good;
    // The signature takes 8 bytes, then the header chunk has 4 for its length, 4 for its type and
    // 13 of data, so its checksum is in bytes 29 to 32. Changing byte 30 leaves the size and
    // colour type as they were, and only the checksum can give the damage away.
    badHeaderCrc[30] ^= 0x55;
    std::string corruptData = good;
    // These bytes lie behind the header chunk, which ends at byte 33, so the header is still
    // accepted.
    for (std::size_t i = 60; i < 80; ++i) {
        corruptData[i] ^= 0x5A;
    }
    const struct {
        const char* name;
        std::string file;
        // Whether readPngHeader takes the file. Cuts and damage behind the header are found only
        // by expanding, while a bad size is refused from the header already.
        bool headerAccepted;
    } cases[] = {
        {"empty", "", false},
        {"not a png", "BM this is a bitmap", false},
        {"signature only", good.substr(0, 8), false},
        {"cut in the header", good.substr(0, 20), false},
        {"header checksum wrong", badHeaderCrc, false},
        {"over the bitmap limit", picture_files::withPngSize(good, 8193, 8192), false},
        {"a side over 32767", picture_files::withPngSize(good, 40000, 48), false},
        {"zero width", picture_files::withPngSize(good, 0, 48), false},
        {"cut in the picture data", good.substr(0, good.size() / 2), true},
        {"corrupt picture data", corruptData, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(imaging::readPngHeader(bytesOf(c.file), c.file.size()).has_value(),
                  c.headerAccepted)
            << c.name;
        EXPECT_FALSE(expand(c.file)) << c.name;
    }
}
