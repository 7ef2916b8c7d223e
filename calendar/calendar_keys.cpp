/*
 * Sorts the saver window's key presses into Pause, calendar navigation and everything else, which
 * goes to the previous window procedure. Pause and the navigation keys share one hold, made of the
 * calendarBrowsed flag and a countdown. A navigation key starts the hold first, then changes the
 * shown date and repaints the panel within the same call.
 */
#include "calendar/calendar_keys.h"

#include "calendar/calendar_panel.h"
#include "calendar/shown_date.h"
#include "engine/saver_state.h"
#include "settings/option_tables.h"
#include "settings/settings_store.h"

namespace {

constexpr int browsingHoldRow = 7;  // "15 seconds"

bool isNavigationKey(WPARAM key) {
    switch (key) {
        case VK_CLEAR:
        case VK_CONTROL:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            return true;
        default:
            return false;
    }
}

void startBrowsingHold(HWND window) {
    saver.calendarBrowsed = 1;
    setCountdown(window, PauseTable[browsingHoldRow].milliseconds);
}

bool controlIsDown() {
    // GetKeyState sets the high bit of its 16-bit result while the key is down, which makes the
    // value negative.
    return GetKeyState(VK_CONTROL) < 0;
}

}  // namespace

LRESULT calendarKeyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN) {
        if (wParam == VK_PAUSE) {
            // The flag decides which way Pause goes. The hold can start here even with the
            // calendar off.
            if (saver.calendarBrowsed) {
                setCountdown(window, 0);
            } else {
                startBrowsingHold(window);
            }
            return 0;
        }
        // Control alone also counts: it starts the hold and reaches the default case below, which
        // moves no date.
        if (settings.calendar && isNavigationKey(wParam)) {
            startBrowsingHold(window);
            navigateCalendar(window, wParam);
            return 0;
        }
    }
    return CallWindowProc(saver.previousSaverProc, window, message, wParam, lParam);
}

void navigateCalendar(HWND window, WPARAM virtualKey) {
    // Cleared before the switch so that Home and End can set it again.
    saver.calendarFollowsToday = 0;
    switch (virtualKey) {
        case VK_PRIOR:
            controlIsDown() ? previousYear() : previousMonth();
            break;
        case VK_NEXT:
            controlIsDown() ? nextYear() : nextMonth();
            break;
        case VK_END:
            // Replaces the countdown that calendarKeyProc has just started; Home leaves that one
            // running.
            setCountdown(window, 0);
            saver.calendarFollowsToday = 1;
            break;
        case VK_HOME:
            saver.calendarFollowsToday = 1;
            break;
        case VK_LEFT:
            previousDay();
            break;
        case VK_UP:
            previousWeek();
            break;
        case VK_RIGHT:
            nextDay();
            break;
        case VK_DOWN:
            nextWeek();
            break;
        default:
            break;
    }
    drawPanel(window);
    showPanel(window);
}
