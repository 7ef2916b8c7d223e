/*
 * Generates small JPEG and PNG files, writes them to the fixture's drive and loads them through
 * loadJpegPicture, loadImjPicture or loadPicture. The tests read the result back as a size, a
 * palette and pixels, and compare it with fixed values or with a second load that takes another
 * path. Two settings-driven tests fill in the saver and settings globals before they load. Where
 * leaks matter, liveCounts is taken once the window exists and compared again after
 * releasePicture, so the order of count, load, release and compare must stay.
 */
#include "images/compressed_pictures.h"

#include <gtest/gtest.h>

#include "engine/saver_state.h"
#include "images/fit_picture.h"
#include "images/load_picture.h"
#include "platform/faults.h"
#include "settings/settings_store.h"
#include "tests/images/images_fixture.h"
#include "tests/support/picture_files.h"

using namespace images_testing;

namespace {

// The range runs by the string's length, so zero bytes inside an encoded picture are kept.
testing_support::Bytes bytesOf(const std::string& file) {
    return {file.begin(), file.end()};
}

std::string smallJpeg() {
    return picture_files::makeJpeg(40, 30, picture_files::gradientPhoto(40, 30));
}

std::string smallPng() {
    picture_files::PngPicture png;
    png.width = 20;
    png.height = 10;
    for (int i = 0; i < png.width * png.height; ++i) {
        // Red stays at 200 and blue at 10, while green climbs with the pixel number, from 0 to 199
        // over the 200 pixels. The palette test relies on the constant red.
        png.samples.insert(png.samples.end(), {200, static_cast<std::uint16_t>(i % 256), 10});
    }
    return picture_files::makePng(png);
}

class CompressedPictures : public ImagesTest {};

}  // namespace

TEST_F(CompressedPictures, JpgAndPicFilesOfOneDataLoadAlike) {
    HWND window = makeWindow(64, 48);
    const auto file = bytesOf(smallJpeg());
    Picture jpg{}, pic{};
    // The path string is a temporary that lives until the end of the full expression, so its
    // c_str() stays valid throughout the load.
    ASSERT_EQ(loadJpegPicture(window, jpg, writePicture("a.jpg", file).c_str(), 0), 0);
    ASSERT_EQ(loadJpegPicture(window, pic, writePicture("a.pic", file).c_str(), 0), 0);
    EXPECT_EQ(jpg.width, 40);
    EXPECT_EQ(jpg.height, 30);
    EXPECT_EQ(jpg.bitCount, 8);
    EXPECT_EQ(bitmapPixels(jpg.bitmap, 40, 30), bitmapPixels(pic.bitmap, 40, 30));
    // The palette always has 256 entries, built from the block's colour table.
    EXPECT_EQ(paletteEntries(jpg.palette).size(), 256u);
    releasePicture(jpg);
    releasePicture(pic);
}

TEST_F(CompressedPictures, ImjPaletteIsTheOneTheLibraryFilledIn) {
    HWND window = makeWindow(64, 48);
    Picture picture{};
    ASSERT_EQ(
        loadImjPicture(window, picture, writePicture("a.imj", bytesOf(smallPng())).c_str(), 0), 0);
    EXPECT_EQ(picture.width, 20);
    EXPECT_EQ(picture.height, 10);
    ASSERT_EQ(paletteEntries(picture.palette).size(), 256u);
    const auto pixels = bitmapPixels(picture.bitmap, 20, 10);
    // Red sits in bits 16 to 23 of an XRGB pixel. A value from 192 to 208 passes, so the colour
    // may move a little on its way through the palette.
    EXPECT_NEAR(static_cast<int>(pixels[0] >> 16 & 0xFF), 200, 8);
    releasePicture(picture);
}

TEST_F(CompressedPictures, LoadPictureChoosesTheDecoderByExtension) {
    HWND window = makeWindow(64, 48);
    const auto jpeg = bytesOf(smallJpeg());
    // The name alone picks the decoder: PNG bytes under .jpg and JPEG bytes under .imj both fail.
    // The match is case-sensitive, so a good JPEG named b.JPG gives -1.
    const struct {
        const char* name;
        testing_support::Bytes bytes;
        int result;
    } cases[] = {
        {"b.jpg", jpeg, 0},  {"b.pic", jpeg, 0},  {"b.imj", bytesOf(smallPng()), 0},
        {"b.JPG", jpeg, -1}, {"b.imj", jpeg, -1}, {"c.jpg", bytesOf(smallPng()), -1},
    };
    for (const auto& c : cases) {
        Picture picture{};
        EXPECT_EQ(loadPicture(window, picture, writePicture(c.name, c.bytes).c_str(), 1, 0),
                  c.result)
            << c.name;
        // Runs after failed loads as well, so releasePicture has to accept a picture whose load
        // returned -1.
        releasePicture(picture);
    }
}

// The saver's load of a JPEG against decoding it at full size and fitting
// that: the same size and place always; the same pixels unless the fit
// changes its size, when the resampled pixels differ only a little.
TEST_F(CompressedPictures, SaverJpegIsSizedAndPlacedAsAtItsFullSize) {
    const struct {
        const char* name;
        bool fullScreen, calendar, border;
        int pictureWidth, pictureHeight;
        bool resized;
    } cases[] = {
        // Decoded at 6/8, 375 x 282, which fitted by its own size would be
        // 319 pixels wide.
        {"shrunk to fill", true, false, false, 500, 375, true},
        {"shrunk beside the calendar", false, true, false, 500, 375, true},
        {"shrunk into the frame", false, false, true, 500, 375, true},
        {"enlarged", true, false, false, 100, 75, true},
        {"at its own size, cut off", false, false, false, 500, 375, false},
    };
    // The fixture starts each test with fresh modules, so these values are not put back at the
    // end.
    saver.sequencerBusy = 1;
    saver.panelPicture.width = 168;
    HWND window = makeWindow(320, 240);
    const auto before = liveCounts();
    for (const auto& c : cases) {
        settings.fullScreen = c.fullScreen;
        settings.calendar = c.calendar;
        settings.border = c.border;
        const std::string path = writePicture(
            "photo.jpg", bytesOf(picture_files::makeJpeg(
                             c.pictureWidth, c.pictureHeight,
                             picture_files::gradientPhoto(c.pictureWidth, c.pictureHeight))));
        // One file goes two ways: screen is loaded and fitted in a single call, full is decoded
        // whole and then fitted. Fitting the reduced decode by its own size would give 240 * 375 /
        // 282, about 319, where the true size gives 240 * 500 / 375 = 320.
        Picture screen{}, full{};
        ASSERT_EQ(loadPicture(window, screen, path.c_str(), c.fullScreen, 0), 0) << c.name;
        ASSERT_EQ(loadJpegPicture(window, full, path.c_str(), 0), 0) << c.name;
        ASSERT_EQ(fitPicture(window, full, c.fullScreen), 0) << c.name;
        // These stop the test on a mismatch because the loop below indexes both pixel lists by the
        // length of one.
        ASSERT_EQ(screen.width, full.width) << c.name;
        ASSERT_EQ(screen.height, full.height) << c.name;
        EXPECT_EQ(screen.x, full.x) << c.name;
        EXPECT_EQ(screen.y, full.y) << c.name;
        const auto shown = bitmapPixels(screen.bitmap, screen.width, screen.height);
        const auto expected = bitmapPixels(full.bitmap, full.width, full.height);
        if (c.resized) {
            // Sums the absolute differences of blue, green and red, then takes the mean per
            // channel. For 320 x 240 pixels there are 230400 samples, so the sum must stay below
            // 1382400.
            double difference = 0;
            for (std::size_t i = 0; i < shown.size(); ++i) {
                for (int shift : {0, 8, 16}) {
                    difference += std::abs(static_cast<int>(shown[i] >> shift & 0xFF) -
                                           static_cast<int>(expected[i] >> shift & 0xFF));
                }
            }
            EXPECT_LT(difference / (3.0 * shown.size()), 6.0) << c.name;
        } else {
            EXPECT_EQ(shown, expected) << c.name;
        }
        releasePicture(screen);
        releasePicture(full);
        EXPECT_EQ(liveCounts(), before) << c.name;
    }
}

// The share of pixels near the stripes' mean, olive: none in a picture
// whose columns were dropped, nearly all in one averaged.
double oliveShare(const std::vector<std::uint32_t>& pixels) {
    int olive = 0;
    for (const std::uint32_t pixel : pixels) {
        const int red = pixel >> 16 & 0xFF, green = pixel >> 8 & 0xFF, blue = pixel & 0xFF;
        // Red and green must lie in 88 to 168 and blue at 40 or less. The mean (128, 128, 0)
        // counts, while pure red (255, 0, 0) misses on red and on green.
        olive += std::abs(red - 128) <= 40 && std::abs(green - 128) <= 40 && blue <= 40 ? 1 : 0;
    }
    return static_cast<double>(olive) / static_cast<double>(pixels.size());
}

// One-pixel stripes shrunk by 1.07 on the saver's screen, from a JPEG (which
// no reduced scale covers, so it is decoded whole) and from a PNG (its rows
// streamed, or whole when interlaced): resampled in full colour, they show
// their mean colour; columns dropped, stripes.
TEST_F(CompressedPictures, AFinePatternShrunkShowsItsMeanColour) {
    constexpr int width = 300, height = 200;
    picture_files::PngPicture png;
    png.width = width;
    png.height = height;
    const picture_files::RgbPixels stripes = picture_files::redGreenStripes(width, height);
    png.samples.assign(stripes.begin(), stripes.end());
    // Copied once the samples are in, so the two PNG files differ only in their interlacing.
    picture_files::PngPicture interlaced = png;
    interlaced.interlaced = true;
    // The JPEG keeps full chroma because subsampling would blend neighbouring red and green
    // columns in the file itself, and dropped columns could then pass as averaged ones.
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"stripes.jpg",
         picture_files::makeJpeg(width, height, stripes, {.quality = 100, .fullChroma = true})},
        {"stripes.imj", picture_files::makePng(png)},
        {"laced.imj", picture_files::makePng(interlaced)},
    };
    saver.sequencerBusy = 1;
    settings.fullScreen = 1;
    HWND window = makeWindow(280, 210);
    for (const auto& c : cases) {
        Picture picture{};
        ASSERT_EQ(loadPicture(window, picture, writePicture(c.name, bytesOf(c.file)).c_str(), 1, 0),
                  0)
            << c.name;
        // The width is the tighter limit in the 280 x 210 window: 200 * 280 / 300 is 186.67, cut
        // to 186.
        ASSERT_EQ(picture.width, 280) << c.name;
        ASSERT_EQ(picture.height, 186) << c.name;
        EXPECT_GT(oliveShare(bitmapPixels(picture.bitmap, 280, 186)), 0.95) << c.name;
        releasePicture(picture);
    }
}

TEST_F(CompressedPictures, BrokenFilesFailAndLeaveNothingBehind) {
    HWND window = makeWindow(64, 48);
    const auto before = liveCounts();
    std::string cutJpeg = smallJpeg();
    // Half the bytes remain, so the signature at the start is intact and the failure has to be
    // noticed further in.
    cutJpeg.resize(cutJpeg.size() / 2);
    std::string cutPng = smallPng();
    cutPng.resize(cutPng.size() / 2);
    // The huge files are small ones whose headers claim 900 million and 400 million pixels;
    // none.jpg is empty.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut.jpg", cutJpeg},
        {"cut.imj", cutPng},
        {"huge.jpg", picture_files::withJpegSize(smallJpeg(), 30000, 30000)},
        {"huge.imj", picture_files::withPngSize(smallPng(), 20000, 20000)},
        {"none.jpg", ""},
    };
    for (const auto& c : cases) {
        Picture picture{};
        EXPECT_EQ(
            loadPicture(window, picture, writePicture(c.name, bytesOf(c.bytes)).c_str(), 1, 0), -1)
            << c.name;
        releasePicture(picture);
        // Compared inside the loop so that a leak is reported under the name of the file that
        // caused it.
        EXPECT_EQ(liveCounts(), before) << c.name;
    }
}

TEST_F(CompressedPictures, FailedDrawingCallsReleaseTheLibraryBlock) {
    HWND window = makeWindow(64, 48);
    // Both files are written before any fault is armed, so the faults can only strike the load.
    const std::string jpg = writePicture("f.jpg", bytesOf(smallJpeg()));
    const std::string imj = writePicture("f.imj", bytesOf(smallPng()));
    const auto before = liveCounts();
    for (auto fault : {platform::Fault::GetDC, platform::Fault::CreateCompatibleDC,
                       platform::Fault::CreateCompatibleBitmap, platform::Fault::GlobalAlloc}) {
        for (const std::string& path : {jpg, imj}) {
            platform::failAfter(fault, 0);
            Picture picture{};
            const bool imjFile = path == imj;
            const int result = imjFile ? loadImjPicture(window, picture, path.c_str(), 0)
                                       : loadJpegPicture(window, picture, path.c_str(), 0);
            // Cleared before the release and the count, which must run with working calls.
            platform::clearFaults();
            releasePicture(picture);
            EXPECT_EQ(liveCounts(), before) << path << " fault " << static_cast<int>(fault);
            // The JPEG bitmap is made straight on the window's context, so only
            // these faults reach it.
            const bool mustFail =
                imjFile || fault == platform::Fault::GetDC || fault == platform::Fault::GlobalAlloc;
            // Six of the eight pairs must fail: all four faults for the .imj file, two for the
            // JPEG. For the other two only the live counts are checked.
            if (mustFail) {
                EXPECT_EQ(result, -1) << path << " fault " << static_cast<int>(fault);
            }
        }
    }
}
