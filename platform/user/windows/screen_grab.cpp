/*
 * Checks whether a visible top-most window fills the screen and tells the backend when the answer
 * changes.
 */
#include "platform/user/windows/screen_grab.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/gdi/rect_math.h"
#include "platform/user/windows/compositor.h"
#include "platform/user/windows/window_table.h"

namespace user {

namespace {

bool grabbed = false;

bool screenCoveredByTopmostWindow() {
    const SIZE screen = screenSize();
    const RECT whole = gdi::makeRect(0, 0, screen.cx, screen.cy);
    return std::any_of(topLevelWindows().begin(), topLevelWindows().end(), [&](HWND handle) {
        const Window* window = findWindow(handle);
        // Nothing of the screen may be left over, so a window larger than the screen counts as
        // well.
        return (window->exStyle & WS_EX_TOPMOST) && isVisibleOnScreen(*window) &&
               gdi::subtract({whole}, window->rect).empty();
    });
}

}  // namespace

void updateScreenGrab() {
    const bool wanted = screenCoveredByTopmostWindow();
    platform::Backend* backend = platform::backend();
    // Without a backend the old state is kept, so the change is passed on by a later call.
    if (wanted != grabbed && backend != nullptr) {
        grabbed = wanted;
        backend->grabInput(wanted);
    }
}

void clearScreenGrab() {
    grabbed = false;
}

}  // namespace user
