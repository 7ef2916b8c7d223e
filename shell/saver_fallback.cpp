/*
 * Turns the saver window's input into close requests. Key and button presses go straight to
 * closeRequest, while pointer movement and deactivation must first pass mouseMovement's threshold.
 * closeRequest posts WM_CLOSE only when verifyBeforeClose agrees. saverInput carries the state
 * from one message to the next: the anchor that movement is measured from, and the flag that drops
 * requests while one is being decided.
 */
#include "shell/saver_fallback.h"

#include <cstdlib>

#include "shell/app_globals.h"
#include "shell/close_verification.h"

SaverInput saverInput;

void SaverInput::reset() {
    *this = SaverInput{};
}

bool movedBeyondThreshold(POINT anchor, POINT now) {
    // From (100, 100), a cursor at (102, 101) gives 2 + 1 = 3 and is not beyond; (102, 102) gives
    // 4 and is.
    return std::abs(now.x - anchor.x) + std::abs(now.y - anchor.y) > mouseThreshold;
}

namespace {

LRESULT closeRequest(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (saverInput.closeCheckBusy) {
        return 0;
    }
    // Set before the check, so that input reaching this window while the check runs does not start
    // another.
    saverInput.closeCheckBusy = 1;
    if (verifyBeforeClose(app.saverWindowHandle)) {
        // closeCheckBusy stays set: no second prompt while the window closes.
        PostMessage(window, WM_CLOSE, 0, 0);
    } else {
        saverInput.closeCheckBusy = 0;
        SetFocus(window);
        if (message == WM_MOUSEMOVE) {
            // The cursor now lies beyond the old anchor, so keeping it would make the next small
            // movement ask again; that movement sets a new anchor instead.
            saverInput.mouseAnchorSet = 0;
        }
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// The cursor, not the message's point, so that a deactivation counts too.
LRESULT mouseMovement(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    POINT now{};
    GetCursorPos(&now);
    if (!saverInput.mouseAnchorSet) {
        saverInput.mouseAnchor = now;
        saverInput.mouseAnchorSet = 1;
        return DefWindowProc(window, message, wParam, lParam);
    }
    if (!movedBeyondThreshold(saverInput.mouseAnchor, now)) {
        return DefWindowProc(window, message, wParam, lParam);
    }
    return closeRequest(window, message, wParam, lParam);
}

// One pixel up and to the right; to the left when the first move was refused
// on both axes, as in the screen's bottom-right corner.
void nudgeCursor() {
    // From (100, 100) the cursor goes to (101, 101) and ends at (101, 99). At (639, 479) on a 640
    // by 480 screen the first move changes nothing, and it ends at (638, 478).
    POINT p{};
    GetCursorPos(&p);
    ++p.x;
    ++p.y;
    SetCursorPos(p.x, p.y);
    POINT q{};
    GetCursorPos(&q);
    if (q.x != p.x && q.y != p.y) {
        p.x -= 2;
    }
    p.y -= 2;
    SetCursorPos(p.x, p.y);
}

}  // namespace

LRESULT saverFallbackProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY:
            PostQuitMessage(0);
            break;
        case WM_ACTIVATE:
        case WM_ACTIVATEAPP:
            if (wParam == 0) {
                return mouseMovement(window, message, wParam, lParam);
            }
            break;
        case WM_SETCURSOR:
            SetCursor(HCURSOR());
            break;
        case WM_NCACTIVATE:
            // Returning 0 refuses the deactivation. During a close check it goes through, so that
            // a prompt can become the active window.
            if (wParam == 0 && !saverInput.closeCheckBusy) {
                return 0;
            }
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            return closeRequest(window, message, wParam, lParam);
        case WM_SYSCOMMAND:
            if (wParam == SC_SCREENSAVE || wParam == SC_CLOSE) {
                return 0;
            }
            break;
        case WM_MOUSEMOVE:
            return mouseMovement(window, message, wParam, lParam);
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            nudgeCursor();
            return closeRequest(window, message, wParam, lParam);
        default:
            break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}
