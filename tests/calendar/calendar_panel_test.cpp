/*
 * Checks the calendar panel from its placement through its texts and drawing to its copy onto the
 * window. Placement and text tests call their functions with plain numbers. Drawing tests set a
 * date, call drawPanel and read the panel's own bitmap, while showing tests fill that bitmap with
 * known colours, call showPanel and read the screen and the work surface. Both of these need a
 * screen first and then the surfaces made for its window, and reach the panel through the shared
 * saver.panelPicture.
 */
#include "calendar/calendar_panel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "calendar/shown_date.h"
#include "engine/saver_state.h"
#include "platform/faults.h"
#include "settings/settings_store.h"
#include "tests/calendar/date_value.h"
#include "tests/calendar/panel_surfaces.h"
#include "tests/engine/slideshow_screen.h"
#include "tests/platform/gdi/gdi_fixture.h"
#include "tests/support/headless_platform.h"
#include "tests/support/local_time.h"

namespace {

using namespace calendar_testing;
using slideshow_testing::SlideshowScreen;
using testing_support::localTime;

// The letters that art writes for the panel's colours, so that two pictures can be compared as
// text.
const std::map<std::uint32_t, char> panelColours = {
    {black, '.'}, {cyan, 'c'}, {red, 'r'}, {white, 'w'}};

// The strip is three times a tenth of the screen's width, the tenth rounded down, and the panel is
// centred in it. At 1024 by 768 that is 3 * 102 = 306, with a margin of (306 - 168) / 2 = 69. So
// left is 1024 - 306 + 69 = 787, top is 69 and bottom is 768 - 180 - 69 = 519.
TEST(PanelPlacement, SitsInAStripAlongTheRightEdgeAtLeast216Wide) {
    const struct {
        int width, height;
        RECT bounds;
    } cases[] = {
        {640, 480, {448, 24, 640, 276}},
        {800, 600, {596, 36, 800, 384}},
        {1024, 768, {787, 69, 1024, 519}},
        {700, 480, {508, 24, 700, 276}},  // 3 * 70 = 210 is below the 216 minimum
    };
    for (const auto& c : cases) {
        Picture panel{};
        placePanel(panel, c.width, c.height);
        SCOPED_TRACE(c.width);
        EXPECT_EQ(panel.width, 168);
        EXPECT_EQ(panel.height, 180);
        EXPECT_EQ(panel.bounds.left, c.bounds.left);
        EXPECT_EQ(panel.bounds.top, c.bounds.top);
        EXPECT_EQ(panel.bounds.right, c.bounds.right);
        EXPECT_EQ(panel.bounds.bottom, c.bounds.bottom);
        EXPECT_EQ(panel.dx, 0);
        EXPECT_EQ(panel.dy, 2);
        EXPECT_EQ(panel.x, c.bounds.left + 2);
        EXPECT_EQ(panel.y, c.bounds.top + 2);
    }
}

// At 192 dpi the System font is twice as high, and so is every size of the
// panel; the margins of the strip stay, as the picture's fit keeps them.
TEST(PanelPlacement, ABiggerSystemFontEnlargesThePanelInProportion) {
    for (const int dpi : {96, 192}) {
        testing_support::HeadlessPlatform platform(1920, 1080);
        platform.restartAtDpi(dpi);
        // Drops the layout measured at the previous resolution, so this round measures anew.
        panelLayout.reset();
        const int f = dpi / 96;
        Picture panel{};
        placePanel(panel, 700, 480);
        layoutPanel(HWND());
        SCOPED_TRACE(dpi);
        EXPECT_EQ(panel.width, 168 * f);
        EXPECT_EQ(panel.height, 180 * f);
        // The strip is the panel plus two margins of 24, which do not scale: 700 - 216 + 24 = 508
        // at 96 dpi and 700 - 384 + 24 = 340 at 192.
        EXPECT_EQ(panel.bounds.left, 700 - (168 * f + 48) + 24);
        EXPECT_EQ(panelLayout.panelCopyHeight, 180 * f);
        // Cell 8 is row 1, column 1. Cells are 24 by 18 at 96 dpi and the grid starts at row 54,
        // which puts its top at 54 + 18 = 72.
        const RECT& monday = panelLayout.dayCells[8];  // second row
        EXPECT_EQ(monday.left, 24 * f);
        EXPECT_EQ(monday.top, 72 * f);
        EXPECT_EQ(monday.right, 48 * f);
        EXPECT_EQ(monday.bottom, 90 * f);
        EXPECT_EQ(panelLayout.weekdayCells[6].top, 36 * f);
    }
    // The layout is global, so the doubled sizes must not stay behind for later tests.
    panelLayout.reset();
    // The run at 192 dpi has ended: what follows it measures at 96.
    Picture after{};
    placePanel(after, 700, 480);
    EXPECT_EQ(after.width, 168);
}

// Hours 0 and 12 both read as 12, with am and pm telling them apart. Minutes and seconds are
// padded to two digits, the hour is not.
TEST(PanelText, TimeLineIsOnTheTwelveHourClock) {
    const struct {
        int hour, minute, second;
        const char* text;
    } cases[] = {
        {0, 5, 9, "12:05:09am"}, {11, 59, 59, "11:59:59am"}, {12, 0, 0, "12:00:00pm"},
        {13, 7, 2, "1:07:02pm"}, {23, 0, 10, "11:00:10pm"},
    };
    for (const auto& c : cases) {
        char text[panelTextSize];
        formatPanelTime(text, c.hour, c.minute, c.second);
        EXPECT_STREQ(text, c.text);
    }
}

TEST(PanelText, TitleIsMonthDayCommaYear) {
    char text[panelTextSize];
    formatPanelTitle(text, 1995, 3, 5);
    EXPECT_STREQ(text, "March 5, 1995");
    formatPanelTitle(text, 2000, 12, 31);
    EXPECT_STREQ(text, "December 31, 2000");
}

// The time, the title and the weekday initials as the panel must show them,
// drawn independently into a bitmap of the panel's width.
std::string expectedUpperBands(const char* time, const char* title) {
    // Three bands of 18 rows, with each text starting 3 rows into its band: at 3, 21 and 39.
    MemoryBitmap expected(168, 54);
    SetBkMode(expected.dc, TRANSPARENT);
    SetTextColor(expected.dc, RGB(0, 255, 255));
    SetTextAlign(expected.dc, TA_CENTER | TA_TOP);
    // Null stands for the time being switched off: its band stays empty and the title does not
    // move up.
    if (time != nullptr) {
        TextOut(expected.dc, 84, 3, time, static_cast<int>(std::strlen(time)));
    }
    TextOut(expected.dc, 84, 21, title, static_cast<int>(std::strlen(title)));
    SetTextColor(expected.dc, RGB(255, 0, 0));
    SetTextAlign(expected.dc, TA_RIGHT | TA_TOP);
    const char* initials[] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
    for (int i = 0; i < 7; ++i) {
        // Right-aligned on the right edge of its column: the first ends at 24, the last at 24 * 6
        // + 24 = 168.
        TextOut(expected.dc, 24 * i + 24, 39, initials[i], 2);
    }
    return art(expected.bitmap, panelColours);
}

TEST(PanelDrawing, ShowsTheTimeTheTitleAndRedWeekdayInitials) {
    for (int timeSetting : {1, 0}) {
        SlideshowScreen screen(640, 480, localTime(1995, 3, 5, 13, 7, 2));
        PanelSurfaces surfaces(screen.window());
        settings.reset();
        settings.time = static_cast<std::int16_t>(timeSetting);
        showDate({1995, 3, 5});
        ASSERT_EQ(drawPanel(screen.window()), 0);
        SCOPED_TRACE(timeSetting);
        EXPECT_EQ(art(panelRows(0, 54), 168, panelColours),
                  expectedUpperBands(timeSetting ? "1:07:02pm" : nullptr, "March 5, 1995"));
        // The six grid rows end at 54 + 6 * 18 = 162, so these last 18 rows lie below the grid and
        // must stay black.
        for (std::uint32_t p : panelRows(162, 18)) {
            ASSERT_EQ(p & 0xFFFFFF, black);
        }
    }
}

// Cells as rows of seven: '.' empty, 'w' white number, 'c' cyan number.
std::string gridArt() {
    std::string text;
    for (int cell = 0; cell < 42; ++cell) {
        // Indexed by the value of the cell's Ink, so the marks must keep the order of that
        // enumeration. expectedGrid never writes '?', so a cell that yields it fails the
        // comparison.
        const char marks[] = {'.', 'w', 'c', '?'};
        text += marks[static_cast<int>(dayCellInk(cell))];
        text += cell % 7 == 6 ? "\n" : "";
    }
    return text;
}

// Cells before day 1 and after the last day are empty. With a first cell of 5 and 31 days, cell 5
// is day 1 and cell 35, the first of the sixth row, is day 31.
std::string expectedGrid(int firstCell, int length, int shownDay) {
    std::string text;
    for (int cell = 0; cell < 42; ++cell) {
        const int day = cell - firstCell + 1;
        text += day < 1 || day > length ? '.' : day == shownDay ? 'c' : 'w';
        text += cell % 7 == 6 ? "\n" : "";
    }
    return text;
}

TEST(PanelDrawing, GridRunsSundayToSaturdayWithOnlyTheShownDayInCyan) {
    const struct {
        std::int32_t year;
        std::int16_t month, day;
        int firstCell, length;
    } cases[] = {
        {1995, 1, 1, 0, 31},   // starts on a Sunday: day 1 top left
        {1996, 3, 31, 5, 31},  // 31 days from a Friday reach the sixth row
        {1995, 7, 15, 6, 31},  // 31 days from a Saturday
        {1996, 6, 30, 6, 30},  // 30 days from a Saturday
        {2015, 2, 14, 0, 28},  // exactly four rows
        {1996, 2, 29, 4, 29},
    };
    // One set of surfaces serves all the cases, so drawing a month must also remove the numbers of
    // the one before.
    SlideshowScreen screen(640, 480);
    PanelSurfaces surfaces(screen.window());
    for (const auto& c : cases) {
        showDate({c.year, c.month, c.day});
        ASSERT_EQ(drawPanel(screen.window()), 0);
        EXPECT_EQ(gridArt(), expectedGrid(c.firstCell, c.length, c.day))
            << c.year << "-" << c.month;
    }
}

TEST(PanelDrawing, RefusedWithoutTheSurfacesContextOrBitmap) {
    SlideshowScreen screen(640, 480);
    PanelSurfaces surfaces(screen.window());
    showDate({1995, 3, 5});
    Picture& panel = saver.panelPicture;
    // Kept so that each call lacks just one handle, and so that the picture is whole again when
    // the surfaces are released.
    const Picture kept = panel;
    panel.bitmap = HBITMAP();
    EXPECT_EQ(drawPanel(screen.window()), -1);
    panel = kept;
    panel.dc = HDC();
    EXPECT_EQ(drawPanel(screen.window()), -1);
    panel = kept;
    // A refused drawing must leave the bitmap untouched, not half drawn.
    for (std::uint32_t p : panelPixels()) {
        ASSERT_EQ(p & 0xFFFFFF, black);
    }
}

// Gives each panel row its own colour, from 0x100001 for row 0 to 0x1000B4 for row 179, none of
// them black or white.
constexpr std::uint32_t rowColour(int row) {
    return 0x100000u | static_cast<std::uint32_t>(row + 1);
}

TEST(PanelShowing, RepaintsTheTwoRowsItLeavesBehindWhenMovingDownButNotUp) {
    const struct {
        // Moving down, the copy starts with two black rows over the old position, so screen row 2
        // shows panel row 0 and 180 + 2 rows are covered. Moving up, it starts at panel row 2 and
        // covers 178.
        int dy;
        int screenRows;          // rows from y that the copy covers
        int firstPanelRow;       // the panel row on screen row y, -1 for black
        std::uint32_t workRow0;  // what work surface row 0 holds after the copy
    } cases[] = {
        {2, 182, -1, black},
        {-2, 178, 2, rowColour(2)},
    };
    for (const auto& c : cases) {
        SlideshowScreen screen(640, 480);
        PanelSurfaces surfaces(screen.window());
        auto& pixels = panelPixels();
        for (int i = 0; i < 168 * 180; ++i) {
            pixels[i] = rowColour(i / 168);
        }
        HDC dc = GetDC(screen.window());
        // On a white window, both a pixel written outside the copy and a row left out of it show.
        PatBlt(dc, 0, 0, 640, 480, WHITENESS);
        ReleaseDC(screen.window(), dc);
        Picture& panel = saver.panelPicture;
        panel.y = 100;
        panel.dy = static_cast<std::int16_t>(c.dy);

        showPanel(screen.window());

        SCOPED_TRACE(c.dy);
        // Takes one pixel more on every side. In each line of 170, index 0 and 169 are the columns
        // just outside the panel, 1 and 168 its first and last.
        const auto shown = screen.region(panel.x - 1, panel.y - 1, 170, 184);
        for (int row = -1; row < 183; ++row) {
            std::uint32_t expected = white;
            if (row >= 0 && row < c.screenRows) {
                const int panelRow = c.firstPanelRow < 0 ? row - 2 : row + c.firstPanelRow;
                expected = panelRow < 0 ? black : rowColour(panelRow);
            }
            ASSERT_EQ(shown[(row + 1) * 170], white) << row;
            ASSERT_EQ(shown[(row + 1) * 170 + 1], expected) << row;
            ASSERT_EQ(shown[(row + 1) * 170 + 168], expected) << row;
            ASSERT_EQ(shown[(row + 1) * 170 + 169], white) << row;
        }
        EXPECT_EQ(workPixel(0, 0), c.workRow0);
    }
}

TEST(PanelShowing, DoesNothingWithoutTheWindowsContext) {
    SlideshowScreen screen(640, 480);
    PanelSurfaces surfaces(screen.window());
    // White in the panel would show up on the black screen or work surface if anything were
    // copied.
    PatBlt(saver.panelPicture.dc, 0, 0, 168, 180, WHITENESS);
    // With a count of 0 the very next GetDC fails, which is the one showPanel asks for.
    platform::failAfter(platform::Fault::GetDC, 0);
    showPanel(screen.window());
    platform::clearFaults();
    // Row 5 lies below the two rows that a downward move blackens, so black here means that
    // nothing was copied.
    EXPECT_EQ(screen.pixel(saver.panelPicture.x + 1, saver.panelPicture.y + 5), black);
    EXPECT_EQ(workPixel(1, 5), black);
}

}  // namespace
