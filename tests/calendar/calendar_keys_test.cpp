/*
 * Sends keystrokes to a window whose procedure has been replaced by the calendar's key procedure,
 * and checks which keys it keeps and which reach the procedure behind it. The fixture builds the
 * window, puts the calendar's procedure in front of a recording one and sets a known date and
 * countdown. The tests then press keys, let the headless platform run, and read the global saver
 * state and shown date along with the recorded messages. Because that state outlives a test,
 * settings and the shown date are reset both before and after.
 */
#include "calendar/calendar_keys.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "calendar/calendar_panel.h"
#include "calendar/date_arithmetic.h"
#include "calendar/shown_date.h"
#include "engine/saver_state.h"
#include "settings/settings_store.h"
#include "tests/calendar/date_value.h"
#include "tests/calendar/panel_surfaces.h"
#include "tests/support/headless_platform.h"

namespace {

using namespace calendar_testing;

// The key messages that reached the procedure behind the calendar's.
std::vector<WPARAM> passedKeys;
// Holds every message that reached procedureBehind, in order, so it also collects those from
// creating the window until SetUp clears it.
std::vector<UINT> passedMessages;

LRESULT procedureBehind(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    passedMessages.push_back(message);
    if (message == WM_KEYDOWN) {
        passedKeys.push_back(wParam);
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// A saver-like window with the calendar's key procedure put in front of
// its own, the panel's surfaces, and a browsed date of 1 January 1996.
class CalendarKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = procedureBehind;
        windowClass.lpszClassName = "CalendarKeysTest";
        RegisterClass(&windowClass);
        window = CreateWindow("CalendarKeysTest", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, HWND(),
                              HMENU(), HINSTANCE(), nullptr);
        surfaces.emplace(window);
        // SetWindowLong returns the procedure it replaces. It is kept in the saver state, and
        // TearDown puts it back from there.
        saver.previousSaverProc = reinterpret_cast<WNDPROC>(
            SetWindowLong(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(calendarKeyProc)));
        settings.reset();
        settings.calendar = 1;
        shownDate.reset();
        showDate({1996, 1, 1});
        // A navigation key leaves 0 and 300 in these two, so starting from 1 and 7 shows whether a
        // key touched them.
        saver.calendarFollowsToday = 1;
        saver.TickCountdown = 7;
        // Messages left over from creating the window are handled here, before the records are
        // cleared.
        platform.runFor(100);
        passedKeys.clear();
        passedMessages.clear();
    }
    void TearDown() override {
        // The window gets its own procedure back first, so the messages of its destruction no
        // longer go through the calendar's once the surfaces are gone.
        SetWindowLong(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(saver.previousSaverProc));
        surfaces.reset();
        DestroyWindow(window);
        settings.reset();
        shownDate.reset();
    }

    // Presses the keys, Ctrl held around those that ask for it.
    void press(std::initializer_list<std::pair<int, bool>> keys) {
        for (auto [key, withControl] : keys) {
            if (withControl) {
                platform.keyDown(VK_CONTROL);
            }
            platform.pressKey(key);
            if (withControl) {
                platform.keyUp(VK_CONTROL);
            }
        }
        // Time runs once, after the last key, so several keys in one call are handled without a
        // check between them.
        platform.runFor(100);
    }

    // Declared before the surfaces, so it is destroyed after them.
    testing_support::HeadlessPlatform platform{640, 480};
    HWND window;
    std::optional<PanelSurfaces> surfaces;
};

TEST_F(CalendarKeys, MoveTheShownDateAndRedrawThePanelAtOnce) {
    const std::pair<int, bool> pageDown{VK_NEXT, false}, pageUp{VK_PRIOR, false},
        controlPageDown{VK_NEXT, true}, controlPageUp{VK_PRIOR, true}, left{VK_LEFT, false},
        right{VK_RIGHT, false}, up{VK_UP, false}, down{VK_DOWN, false};
    // A day the new month lacks becomes that month's last day, and the lost days do not come back:
    // 31 March 1995 goes to 28 February and then to 28 January. Up and Down move by seven days,
    // across a year's end too. In the last case Clear and Ctrl leave the date alone but still
    // count as browsing.
    const struct {
        Date start;
        std::initializer_list<std::pair<int, bool>> keys;
        Date expected;
    } cases[] = {
        {{1995, 1, 31}, {pageDown}, {1995, 2, 28}},
        {{1996, 1, 31}, {pageDown}, {1996, 2, 29}},
        {{1996, 2, 29}, {controlPageDown}, {1997, 2, 28}},
        {{1996, 2, 29}, {controlPageUp}, {1995, 2, 28}},
        {{1995, 3, 1}, {left}, {1995, 2, 28}},
        {{1996, 3, 1}, {left}, {1996, 2, 29}},
        {{1995, 12, 31}, {right}, {1996, 1, 1}},
        {{1995, 12, 28}, {down}, {1996, 1, 4}},
        {{1996, 1, 3}, {up}, {1995, 12, 27}},
        {{1995, 3, 31}, {pageUp, pageUp}, {1995, 1, 28}},
        {{1996, 3, 31}, {pageUp, pageUp}, {1996, 1, 29}},
        {{1996, 3, 31}, {{VK_CLEAR, false}, {VK_CONTROL, false}}, {1996, 3, 31}},
    };
    for (const auto& c : cases) {
        showDate(c.start);
        // The previous case left this at 0, so it is set again to make each case clear it itself.
        saver.calendarFollowsToday = 1;
        press(c.keys);
        SCOPED_TRACE(c.start);
        EXPECT_EQ(shown(), c.expected);
        EXPECT_EQ(saver.calendarFollowsToday, 0);
        // Cells count from 0 at the top left, with Sunday as weekday 0. For 28 February 1995 the
        // month starts on a Wednesday, so the cell is 3 + 28 - 1 = 30, the Tuesday of the fifth
        // row.
        const int shownCell = weekdayOf(c.expected.year, c.expected.month, 1) + c.expected.day - 1;
        EXPECT_EQ(dayCellInk(shownCell), Ink::Cyan);
    }
    EXPECT_TRUE(passedKeys.empty());
}

TEST_F(CalendarKeys, ShowThePanelOnTheScreenAtOnce) {
    press({{VK_RIGHT, false}});
    const Picture& panel = saver.panelPicture;
    int cyanPixels = 0;
    // The panel is 180 rows high; the two extra rows allow for a copy that starts with the two
    // rows left behind by a downward move.
    for (int y = panel.y; y < panel.y + 182; ++y) {
        for (int x = panel.x; x < panel.x + 168; ++x) {
            cyanPixels += (platform.screenPixel(x, y) & 0xFFFFFF) == cyan;
        }
    }
    EXPECT_GT(cyanPixels, 0);
}

TEST_F(CalendarKeys, EachNavigationKeyHoldsTheSlideshowFifteenSecondsFromItself) {
    press({{VK_DOWN, false}});
    EXPECT_EQ(saver.calendarBrowsed, 1);
    EXPECT_EQ(saver.TickCountdown, 300);
    // Lowered so that the next key has to set the full 300 again; adding to the rest would give
    // 312.
    saver.TickCountdown = 12;
    press({{VK_UP, false}});
    EXPECT_EQ(saver.TickCountdown, 300);

    // A key held down: every repeated key-down message steps again.
    saver.TickCountdown = 12;
    // Three key-downs without a key-up between them stand for the repeats, moving 1 January to 4
    // January.
    for (int repeat = 0; repeat < 3; ++repeat) {
        platform.keyDown(VK_RIGHT);
    }
    platform.keyUp(VK_RIGHT);
    platform.runFor(100);
    EXPECT_EQ(shown(), (Date{1996, 1, 4}));
    EXPECT_EQ(saver.TickCountdown, 300);
}

TEST_F(CalendarKeys, HomeReturnsToTodayKeepingTheHoldAndEndResumesTheSlideshow) {
    press({{VK_RIGHT, false}, {VK_HOME, false}});
    EXPECT_EQ(shown(), (Date{1996, 1, 2}));  // today comes with the next tick
    EXPECT_EQ(saver.calendarFollowsToday, 1);
    EXPECT_EQ(saver.calendarBrowsed, 1);
    EXPECT_EQ(saver.TickCountdown, 300);

    // Right steps on from 2 January, since Home changed only the flag and not the date. End sets
    // the flag as well, but drops the countdown to 0.
    press({{VK_RIGHT, false}, {VK_END, false}});
    EXPECT_EQ(shown(), (Date{1996, 1, 3}));
    EXPECT_EQ(saver.calendarFollowsToday, 1);
    EXPECT_EQ(saver.TickCountdown, 0);
}

TEST_F(CalendarKeys, PauseHoldsAndASecondPauseEndsTheHoldWithOrWithoutTheCalendar) {
    for (int calendar : {1, 0}) {
        settings.calendar = static_cast<std::int16_t>(calendar);
        // The first round ends with the countdown at 0, so both values are set again before the
        // round with the calendar off.
        saver.calendarBrowsed = 0;
        saver.TickCountdown = 7;
        press({{VK_PAUSE, false}});
        SCOPED_TRACE(calendar);
        EXPECT_EQ(saver.calendarBrowsed, 1);
        EXPECT_EQ(saver.TickCountdown, 300);
        press({{VK_PAUSE, false}});
        EXPECT_EQ(saver.TickCountdown, 0);
        EXPECT_EQ(shown(), (Date{1996, 1, 1}));
        EXPECT_EQ(saver.calendarFollowsToday, 1);
    }
    EXPECT_TRUE(passedKeys.empty());
}

TEST_F(CalendarKeys, WithTheCalendarOffNavigationKeysArePassedOn) {
    settings.calendar = 0;
    const std::vector<WPARAM> keys = {VK_CLEAR, VK_CONTROL, VK_PRIOR, VK_NEXT,  VK_END,
                                      VK_HOME,  VK_LEFT,    VK_UP,    VK_RIGHT, VK_DOWN};
    for (WPARAM key : keys) {
        press({{key, false}});
    }
    // Compares order and number too: each key must arrive exactly once.
    EXPECT_EQ(passedKeys, keys);
    EXPECT_EQ(shown(), (Date{1996, 1, 1}));
    EXPECT_EQ(saver.calendarBrowsed, 0);
    EXPECT_EQ(saver.calendarFollowsToday, 1);
    EXPECT_EQ(saver.TickCountdown, 7);
}

TEST_F(CalendarKeys, OtherKeysAndMessagesArePassedOn) {
    press({{VK_ESCAPE, false}, {'A', false}, {VK_SPACE, false}});
    EXPECT_EQ(passedKeys, (std::vector<WPARAM>{VK_ESCAPE, 'A', VK_SPACE}));
    passedMessages.clear();
    // SendMessage calls the window's procedure directly, so the record holds exactly these two.
    // The key-up of a navigation key is passed on even with the calendar on; it is the key-down
    // that is kept.
    SendMessage(window, WM_KEYUP, VK_RIGHT, 0);
    SendMessage(window, WM_TIMER, 200, 0);
    EXPECT_EQ(passedMessages, (std::vector<UINT>{WM_KEYUP, WM_TIMER}));
    EXPECT_EQ(shown(), (Date{1996, 1, 1}));
    EXPECT_EQ(saver.TickCountdown, 7);
}

}  // namespace
