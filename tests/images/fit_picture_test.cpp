/*
 * Checks how fitPicture scales and places a picture in a client area, both for a running saver and
 * for the preview pane. The main table sets the options, makes a window and a solid picture, and
 * compares size, position, pixels and live object counts after the fit. Other tests spell out the
 * border pixel by pixel, give fitPlacement nothing to work with, and make platform calls fail to
 * see the picture come back unchanged. Options go in through the global saver and settings
 * objects, so they must be set before fitPicture is called.
 */
#include "images/fit_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/saver_state.h"
#include "platform/faults.h"
#include "settings/settings_store.h"
#include "tests/images/images_fixture.h"

namespace {

using images_testing::bitmapPixels;
using images_testing::ImagesTest;
using images_testing::liveCounts;

constexpr std::uint32_t white = 0xFFFFFF;

// One row of the table: client size and options going in, the picture's own size, then what
// fitPicture has to leave in the Picture. The expected size includes the border, so a 100 x 100
// picture framed by two pixels a side is listed as 104 x 104, at x = (640 - 104) / 2 = 268.
struct FitCase {
    const char* name;
    bool saver;
    int clientWidth;
    int clientHeight;
    bool calendar;
    bool border;
    bool fullScreen;
    int pictureWidth;
    int pictureHeight;
    int width;
    int height;
    int x;
    int y;
};

void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.name;
}

// Saver cases pass fitToArea as the sequencer does (the fullScreen
// setting); the preview pane passes 1.
const FitCase fitCases[] = {
    {"SaverAllOnScalesIntoTheAreaLeftOfThePanel", true, 640, 480, true, true, true, 320, 240, 424,
     319, 12, 80},
    {"SaverNothingOnKeepsALargePictureCutOff", true, 800, 600, false, false, false, 1024, 768, 1024,
     768, -112, -84},
    {"SaverCalendarOnlyShrinksIntoTheFramedArea", true, 800, 600, true, false, false, 1024, 768,
     536, 401, 12, 99},
    {"SaverFullScreenEnlarges", true, 640, 480, false, false, true, 100, 100, 480, 480, 80, 0},
    {"SaverNothingOnCentresAtOwnSize", true, 640, 480, false, false, false, 100, 100, 100, 100, 270,
     190},
    {"SaverBorderFramesAtOwnSize", true, 640, 480, false, true, false, 100, 100, 104, 104, 268,
     188},
    {"SaverBorderShrinksWhatNoLongerFits", true, 640, 480, false, true, false, 640, 480, 638, 480,
     1, 0},
    {"SaverCalendarAndFullScreenOnAWideScreen", true, 1024, 768, true, false, true, 640, 480, 694,
     520, 12, 124},
    // However thin a panorama fits, it keeps a side of at least one pixel.
    {"SaverCalendarOnAWidePanoramaKeepsOneRow", true, 640, 480, true, false, true, 32767, 60, 424,
     1, 12, 239},
    {"PreviewOfATallPanoramaKeepsOneColumn", false, 90, 83, false, false, false, 60, 32767, 1, 63,
     44, 10},
    {"PreviewShrinksIntoThePane", false, 90, 83, false, false, false, 320, 240, 70, 52, 10, 15},
    {"PreviewKeepsASmallPicture", false, 90, 83, false, false, false, 40, 30, 40, 30, 25, 26},
    {"PreviewNeitherFramesNorEnlargesWhateverTheOptions", false, 90, 83, true, true, true, 40, 30,
     40, 30, 25, 26},
};

class FitTest : public ImagesTest {
  protected:
    // A picture of a solid colour, as a loader leaves it.
    Picture solidPicture(int width, int height, COLORREF color) {
        Picture picture{};
        picture.width = static_cast<std::int16_t>(width);
        picture.height = static_cast<std::int16_t>(height);
        HDC dc = CreateCompatibleDC(HDC{});
        picture.bitmap = CreateCompatibleBitmap(dc, width, height);
        HGDIOBJ initial = SelectObject(dc, picture.bitmap);
        HBRUSH brush = CreateSolidBrush(color);
        // RECT holds 16-bit sides, hence the casts; 32767, the longest side in the table, is the
        // largest value that fits.
        RECT all{0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        // The bitmap has to leave this context before it can be selected into another one or
        // deleted.
        SelectObject(dc, initial);
        DeleteDC(dc);
        return picture;
    }

    void useOptions(const FitCase& c) {
        // The busy flag tells a saver run from the preview. The preview cases keep 10 pixels free
        // on all sides, so a 90 x 83 pane takes 320 x 240 down to 70 x 52.
        saver.sequencerBusy = c.saver ? 1 : 0;
        // No panel is loaded here, so its width is set by hand; the calendar cases need it to
        // leave room for the panel.
        saver.panelPicture.width = 168;
        settings.calendar = c.calendar;
        settings.border = c.border;
        settings.fullScreen = c.fullScreen;
    }
};

class Fit : public FitTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(Fit, SizesAndPlacesTheNewBitmap) {
    const FitCase& c = GetParam();
    useOptions(c);
    HWND window = makeWindow(c.clientWidth, c.clientHeight);
    Picture picture = solidPicture(c.pictureWidth, c.pictureHeight, RGB(10, 20, 30));
    HBITMAP unfitted = picture.bitmap;
    // Counted once the window and the picture exist, so swapping one bitmap for another must leave
    // the numbers equal.
    auto before = liveCounts();

    ASSERT_EQ(fitPicture(window, picture, c.saver ? c.fullScreen : 1), 0);

    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
    EXPECT_EQ(picture.x, c.x);
    EXPECT_EQ(picture.y, c.y);
    EXPECT_NE(picture.bitmap, unfitted);
    EXPECT_EQ(liveCounts(), before) << "the old bitmap goes when the new one comes";
    std::vector<std::uint32_t> pixels = bitmapPixels(picture.bitmap, c.width, c.height);
    int border = c.saver && c.border ? 2 : 0;
    // The first pixel inside the frame: with a border and a width of 424 this is index 2 * 424 + 2
    // = 850, without a border index 0.
    std::uint32_t inside = pixels[border * c.width + border];
    EXPECT_EQ(inside, 0x0A141Eu);
    EXPECT_EQ(pixels.back(), border ? white : inside);
    releasePicture(picture);
}

INSTANTIATE_TEST_SUITE_P(Targets, Fit, ::testing::ValuesIn(fitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FitTest, TheBorderIsTwoWhitePixelsAroundThePicture) {
    saver.sequencerBusy = 1;
    settings.border = 1;
    HWND window = makeWindow(640, 480);
    Picture picture = solidPicture(4, 3, RGB(0, 0, 255));
    ASSERT_EQ(fitPicture(window, picture, 0), 0);
    ASSERT_EQ(picture.width, 8);
    ASSERT_EQ(picture.height, 7);
    std::string art;
    for (std::uint32_t p : bitmapPixels(picture.bitmap, 8, 7)) {
        art += p == white ? 'w' : p == 0x0000FF ? 'b' : '?';
    }
    EXPECT_EQ(art,
              "wwwwwwww"
              "wwwwwwww"
              "wwbbbbww"
              "wwbbbbww"
              "wwbbbbww"
              "wwwwwwww"
              "wwwwwwww");
    releasePicture(picture);
}

TEST(FitPlacement, RefusesAnEmptyAreaOrPicture) {
    // With 10 pixels off either side, 15 - 20 leaves no room at all.
    FitRequest tiny{15, 15, 10, 10, false, false, false, false, true, 168};
    EXPECT_FALSE(fitPlacement(tiny));
    FitRequest empty{640, 480, 0, 10, true, false, false, true, true, 168};
    EXPECT_FALSE(fitPlacement(empty));
}

// successes is how many calls of the faulted function still work first: TargetContext lets one
// CreateCompatibleDC through and fails the second.
struct FitFaultCase {
    const char* name;
    platform::Fault fault;
    int successes;
};

void PrintTo(const FitFaultCase& c, std::ostream* out) {
    *out << c.name;
}

class FitFault : public FitTest, public ::testing::WithParamInterface<FitFaultCase> {};

TEST_P(FitFault, FailsWithThePictureUnchanged) {
    const FitFaultCase& c = GetParam();
    saver.sequencerBusy = 1;
    settings.fullScreen = 1;
    HWND window = makeWindow(640, 480);
    Picture picture = solidPicture(100, 50, RGB(1, 2, 3));
    Picture original = picture;
    auto before = liveCounts();
    // Armed after solidPicture, which itself calls CreateCompatibleDC and CreateCompatibleBitmap
    // and would otherwise run into the fault.
    platform::failAfter(c.fault, c.successes);
    EXPECT_EQ(fitPicture(window, picture, 1), -1);
    platform::clearFaults();
    EXPECT_EQ(liveCounts(), before);
    EXPECT_EQ(picture.bitmap, original.bitmap);
    // A fit that went through would have made it 640 x 320.
    EXPECT_EQ(picture.width, 100);
    EXPECT_EQ(picture.height, 50);
    releasePicture(picture);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FitFault,
    ::testing::Values(FitFaultCase{"WindowContext", platform::Fault::GetDC, 0},
                      FitFaultCase{"SourceContext", platform::Fault::CreateCompatibleDC, 0},
                      FitFaultCase{"TargetContext", platform::Fault::CreateCompatibleDC, 1},
                      FitFaultCase{"NewBitmap", platform::Fault::CreateCompatibleBitmap, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
