/*
 * Answers queries for screen and window-part sizes by mapping each index to a value from the
 * shared metrics or the current screen size. Nothing is cached, so a changed screen size shows in
 * the next call.
 */
#include "platform/user/system_metrics.h"

#include "platform/user/user.h"
#include "platform/user/windows/compositor.h"

using namespace user;

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN:
        case SM_CXFULLSCREEN:
            return screenSize().cx;
        case SM_CYSCREEN:
            return screenSize().cy;
        // The height left below a caption: a 480-line screen with a 20-line caption gives 460.
        case SM_CYFULLSCREEN:
            return screenSize().cy - metrics::caption();
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
        case SM_CXHSCROLL:
        case SM_CYVTHUMB:
        case SM_CXHTHUMB:
            return metrics::scrollBar();
        case SM_CYCAPTION:
            return metrics::caption();
        case SM_CXBORDER:
        case SM_CYBORDER:
            return metrics::border;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return metrics::dialogFrame;
        case SM_CXFRAME:
        case SM_CYFRAME:
            return metrics::sizingFrame;
        case SM_CXICON:
        case SM_CYICON:
            return metrics::icon;
        case SM_CXCURSOR:
        case SM_CYCURSOR:
            return metrics::cursor;
        case SM_CYMENU:
            return metrics::menuBar;
        case SM_CXSIZE:
        case SM_CYSIZE:
            return metrics::captionButton;
        case SM_CXMIN:
            return 100;
        // Room for the caption and both sizing frames: a caption of 20 gives 20 + 2 * 4 = 28.
        case SM_CYMIN:
            return metrics::caption() + 2 * metrics::sizingFrame;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
            return metrics::doubleClickArea;
        case SM_PENWINDOWS:
            return 0;  // no pen extensions here
        // An unknown index also gives 0, so callers cannot tell it from a metric that is 0.
        default:
            return 0;
    }
}

UINT GetDoubleClickTime() {
    return metrics::doubleClickMs;
}

// The display has no bell to ring.
void MessageBeep(UINT) {}
