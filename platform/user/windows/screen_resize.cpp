/*
 * Compares the screen size with the last one seen and stretches windows that exactly filled the
 * old screen over the new one.
 */
#include "platform/user/windows/screen_resize.h"

#include <vector>

#include "platform/user/windows/compositor.h"
#include "platform/user/windows/window_table.h"

namespace user {

namespace {

SIZE knownSize{};

bool coversWholeScreen(const Window& window, SIZE screen) {
    return window.rect.left == 0 && window.rect.top == 0 && window.rect.right == screen.cx &&
           window.rect.bottom == screen.cy;
}

}  // namespace

void followScreenSize() {
    const SIZE now = screenSize();
    const SIZE was = knownSize;
    knownSize = now;
    // The first call has no earlier size and just records one.
    if (was.cx == 0 || (was.cx == now.cx && was.cy == now.cy))
        return;
    // A copy, because MoveWindow can run window procedures that change the list; the null test
    // below covers windows gone meanwhile.
    const std::vector<HWND> windows = topLevelWindows();
    for (HWND handle : windows) {
        const Window* window = findWindow(handle);
        if (window != nullptr && coversWholeScreen(*window, was))
            MoveWindow(handle, 0, 0, now.cx, now.cy, TRUE);
    }
}

void clearScreenSize() {
    knownSize = SIZE{};
}

}  // namespace user
