/*
 * Runs the saver's window on a headless platform: placement of the calendar panel, creation from a
 * profile, closing, and what the screen shows as time passes. A test writes its files first,
 * because the settings and the picture list are read while startSaver creates the window, then
 * lets time run and counts pixels or live objects. runFor returns false while the saver is still
 * running and true once it has ended. The last tests bypass the clock and send WM_TIMER straight
 * to the window procedure, to count single ticks of the shared saver state.
 */
#include "engine/saver_window.h"

#include <gtest/gtest.h>

#include "engine/image_list.h"
#include "engine/saver_state.h"
#include "platform/ctl3d/ctl3d_look.h"
#include "platform/faults.h"
#include "platform/gdi/gdi_state.h"
#include "platform/kernel/kernel_state.h"
#include "platform/user/user_state.h"
#include "settings/settings_store.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/headless_platform.h"
#include "tests/support/saver_run.h"

namespace {

using testing_support::HeadlessPlatform;

// Meant for after the window is gone and its last messages have run; before that a running saver
// rightly holds bitmaps and other objects. A failing kind is printed as its number.
void expectNothingLive() {
    for (const gdi::ObjectKind kind :
         {gdi::ObjectKind::Context, gdi::ObjectKind::Bitmap, gdi::ObjectKind::Palette,
          gdi::ObjectKind::Brush, gdi::ObjectKind::Font}) {
        EXPECT_EQ(gdi::liveObjects(kind), 0) << static_cast<int>(kind);
    }
    EXPECT_EQ(user::liveWindows(), 0);
    EXPECT_EQ(user::liveTimers(), 0);
    EXPECT_EQ(user::liveProcInstances(), 0);
    EXPECT_EQ(user::liveHooks(), 0);
    EXPECT_EQ(kernel::liveGlobalBlocks(), 0);
    EXPECT_EQ(kernel::liveResources(), 0);
    EXPECT_EQ(ctl3d::registrations(), 0);
}

TEST(PanelPlacement, TheStripAlongTheRightEdgeFollowsTheScreenWidth) {
    const struct {
        int width;
        int height;
        RECT bounds;
        POINT first;
    } cases[] = {
        {640, 480, {448, 24, 640, 276}, {450, 26}},
        {800, 600, {596, 36, 800, 384}, {598, 38}},
        {1024, 768, {787, 69, 1024, 519}, {789, 71}},
        {700, 480, {508, 24, 700, 276}, {510, 26}},  // 3 * 70 is below 216
    };
    for (const auto& c : cases) {
        Picture panel{};
        placePanel(panel, c.width, c.height);
        EXPECT_EQ(panel.width, 168);
        EXPECT_EQ(panel.height, 180);
        EXPECT_EQ(panel.bounds.left, c.bounds.left) << c.width;
        EXPECT_EQ(panel.bounds.top, c.bounds.top) << c.width;
        EXPECT_EQ(panel.bounds.right, c.bounds.right) << c.width;
        EXPECT_EQ(panel.bounds.bottom, c.bounds.bottom) << c.width;
        EXPECT_EQ(panel.x, c.first.x) << c.width;
        EXPECT_EQ(panel.y, c.first.y) << c.width;
        EXPECT_EQ(panel.dx, 0);
        EXPECT_EQ(panel.dy, 2);
    }
}

TEST(SaverWindow, CreationReadsTheSettingsAndMakesTheSurfacesAndTimer) {
    HeadlessPlatform platform;
    platform.root().writeFile("c/windows/vantelle.ini",
                              "[ScreenSaver.Vantelle]\nImage Display=1\nImage Effects=1\n");
    const HWND window = testing_support::startSaver();
    ASSERT_TRUE(window);
    EXPECT_NE(saver.timer, 0);
    EXPECT_TRUE(saver.imageListBox);
    EXPECT_EQ(GetParent(saver.imageListBox), window);
    EXPECT_FALSE(IsWindowVisible(saver.imageListBox));
    EXPECT_TRUE(saver.panelPicture.dc);
    EXPECT_TRUE(saver.panelPicture.bitmap);
    EXPECT_TRUE(saver.panelWorkDC);
    EXPECT_EQ(saver.randomEffects, 1);
    EXPECT_EQ(saver.calendarFollowsToday, 1);
    EXPECT_TRUE(ctl3d::lookActive());               // for the password prompt over the saver
    EXPECT_EQ(settings.imageDisplay, 0);            // no selection: all pictures
    EXPECT_STREQ(settings.imageDirectory, "c:\\");  // c:\vantelle is missing
}

TEST(SaverWindow, ClosingLeavesNothingLive) {
    HeadlessPlatform platform;
    // The folder exists but holds no picture, so the saver runs with an empty list.
    platform.root().writeFile("c/vantelle/readme.txt", "no pictures here");
    ASSERT_TRUE(testing_support::startSaver());
    EXPECT_FALSE(platform.runFor(3000));
    // Shows that the saver did hold bitmaps, so that the zero counts after closing mean something.
    EXPECT_GT(gdi::liveObjects(gdi::ObjectKind::Bitmap), 0);
    platform.pressKey(VK_ESCAPE);
    EXPECT_TRUE(platform.runFor(100));
    EXPECT_EQ(platform.exitCode(), 0);
    expectNothingLive();
}

TEST(SaverWindow, FailedResourcesAtCreationLeaveARunnableWindowAndNoLeaks) {
    for (const platform::Fault fault :
         {platform::Fault::GetDC, platform::Fault::SetTimer, platform::Fault::CreateCompatibleDC,
          platform::Fault::CreateCompatibleBitmap, platform::Fault::MakeProcInstance}) {
        HeadlessPlatform platform;
        // Armed before the window is created, so the failure falls within creation and the saver
        // has to run on without that resource.
        platform::failAfter(fault, 0);
        const HWND window = testing_support::startSaver();
        ASSERT_TRUE(window) << static_cast<int>(fault);
        EXPECT_FALSE(platform.runFor(500));
        // Cleared before the window is destroyed, so that the clean-up itself does not meet the
        // fault.
        platform::clearFaults();
        DestroyWindow(window);
        EXPECT_TRUE(platform.runFor(100));
        expectNothingLive();
    }
}

int pixelsOfColour(HeadlessPlatform& platform, std::uint32_t colour, RECT area = {0, 0, 640, 480}) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            // The top byte of a screen pixel is masked off, leaving red, green and blue as
            // 0xRRGGBB. The right and bottom of the area are not counted.
            count += (platform.screenPixel(x, y) & 0xFFFFFF) == colour ? 1 : 0;
        }
    }
    return count;
}

void writeRedPicture(HeadlessPlatform& platform) {
    // The folder has to exist before the file is written into it. ASSERT_TRUE returns from the
    // function it stands in, which is why this helper returns void.
    std::filesystem::create_directories(platform.root().drive('c') / "vantelle");
    ASSERT_TRUE(testing_support::writeBytes(platform.root().drive('c') / "vantelle" / "red.bmp",
                                            testing_support::solidBmpFile(64, 48, 0xFF0000)));
}

TEST(SaverWindow, ThePicturesFollowTheLogoAndLeaveNothingLive) {
    HeadlessPlatform platform;
    writeRedPicture(platform);
    platform.root().writeFile("c/windows/vantelle.ini",
                              "[ScreenSaver.Vantelle]\nImage Effects=0\nCalendar=0\n");
    ASSERT_TRUE(testing_support::startSaver());
    EXPECT_EQ(imageFiles.imageCount, 1);
    // At 500 ms the logo still has the screen, so no red may show; by 1500 ms the picture must
    // have replaced it.
    EXPECT_FALSE(platform.runFor(500));
    EXPECT_EQ(pixelsOfColour(platform, 0xFF0000), 0);
    EXPECT_FALSE(platform.runFor(1000));
    // More red than the file's own 64 * 48 = 3072 pixels means that the picture was enlarged for
    // the screen.
    EXPECT_GT(pixelsOfColour(platform, 0xFF0000), 64 * 48);
    platform.pressKey(VK_ESCAPE);
    EXPECT_TRUE(platform.runFor(100));
    expectNothingLive();
}

// With no collections, and with every collection empty: black, and the list
// read again at each pause. Once shown, the picture stays ("Forever").
TEST(SaverWindow, AnEmptyListIsReadAgainEachPauseSoPicturesCopiedInLaterAppear) {
    const char* profiles[] = {
        "",
        "Image Changes=1\nNumber of Collections=2\nCurrent Collection=1\n"
        "Collection Number 1=First, c:\\vantelle\nCollection Number 2=Second, c:\\second\n",
    };
    for (const char* collections : profiles) {
        HeadlessPlatform platform;
        std::filesystem::create_directories(platform.root().drive('c') / "vantelle");
        std::filesystem::create_directories(platform.root().drive('c') / "second");
        platform.root().writeFile(
            "c/windows/vantelle.ini",
            std::string("[ScreenSaver.Vantelle]\nImage Effects=0\nCalendar=0\nImage Pauses=18\n") +
                collections);
        ASSERT_TRUE(testing_support::startSaver());
        // Long enough for the logo to have gone, so a wholly black screen is the empty list and
        // not the start.
        EXPECT_FALSE(platform.runFor(7000));
        EXPECT_EQ(pixelsOfColour(platform, 0x000000), 640 * 480) << collections;
        writeRedPicture(platform);
        // An empty list's pause is 40 ticks and the step comes on the next, so 41 ticks of 50 ms
        // make 2050 ms. 4500 ms therefore has room for two pauses, needed when the other, still
        // empty collection has its turn first.
        EXPECT_FALSE(platform.runFor(4500));
        EXPECT_GT(pixelsOfColour(platform, 0xFF0000), 64 * 48) << collections;
    }
}

TEST(SaverWindow, TheCalendarIsDrawnOnceTheLogoHasGoneAndOnlyWithPictures) {
    // The right 192 columns, where the panel moves at this screen width; cyan is counted there as
    // the sign of the calendar.
    const RECT strip{448, 0, 640, 480};
    constexpr std::uint32_t cyan = 0x00FFFF;
    for (const bool pictures : {true, false}) {
        HeadlessPlatform platform;
        if (pictures) {
            writeRedPicture(platform);
        } else {
            // The folder is made in both cases, so the picture is the only difference between
            // them.
            std::filesystem::create_directories(platform.root().drive('c') / "vantelle");
        }
        ASSERT_TRUE(testing_support::startSaver());
        EXPECT_FALSE(platform.runFor(500));
        EXPECT_EQ(pixelsOfColour(platform, cyan, strip), 0);
        EXPECT_FALSE(platform.runFor(2500));
        EXPECT_EQ(pixelsOfColour(platform, cyan, strip) > 0, pictures) << pictures;
    }
}

// Ticks sent straight to the procedure, with an empty list: a step blanks
// the screen and sets the countdown to 2000 ms, 40 ticks.
struct TickCounting {
    // Declared before window, because members are initialised in this order and startSaver needs
    // the platform in place.
    HeadlessPlatform platform;
    HWND window = testing_support::startSaver();

    void tick(int times) {
        for (int i = 0; i < times; ++i) {
            SCREENSAVERPROC(window, WM_TIMER, saverTimerId, 0);
        }
    }
};

TEST(SaverWindow, AStepRunsOnTheTickThatFindsTheCountdownRunOut) {
    const struct {
        std::int32_t milliseconds;
        int ticksBeforeStep;
    } cases[] = {{1000, 20}, {0, 0}, {49, 0}, {50, 1}, {120, 2}, {-75, 0}};
    for (const auto& c : cases) {
        TickCounting run;
        ASSERT_EQ(imageFiles.imageCount, 0);
        setCountdown(run.window, c.milliseconds);
        run.tick(c.ticksBeforeStep);
        EXPECT_EQ(saver.TickCountdown, c.milliseconds / 50 - c.ticksBeforeStep) << c.milliseconds;
        run.tick(1);
        EXPECT_EQ(saver.TickCountdown, 40) << c.milliseconds;
    }
}

TEST(SaverWindow, ABusyTickNeitherCountsNorSteps) {
    TickCounting run;
    setCountdown(run.window, 1000);
    saver.sequencerBusy = 1;
    // Thirty ticks would have used up the 20 and run a step; while the sequencer is busy they are
    // dropped, not saved up for later.
    run.tick(30);
    EXPECT_EQ(saver.TickCountdown, 20);
    saver.sequencerBusy = 0;
    run.tick(1);
    EXPECT_EQ(saver.TickCountdown, 19);
}

TEST(SaverWindow, BrowsingEndsWhenTheCountdownRunsOut) {
    TickCounting run;
    setCountdown(run.window, 100);
    saver.calendarBrowsed = 1;
    saver.calendarFollowsToday = 0;
    // 100 ms are two ticks, which only bring the countdown to 0. The third finds it run out, ends
    // the browsing and lets the calendar follow today again.
    run.tick(2);
    EXPECT_EQ(saver.calendarBrowsed, 1);
    run.tick(1);
    EXPECT_EQ(saver.calendarBrowsed, 0);
    EXPECT_EQ(saver.calendarFollowsToday, 1);
}

}  // namespace
