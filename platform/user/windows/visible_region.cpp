/*
 * Works out which rectangles of a window can be drawn on, and which window lies under a screen
 * point. visibleRegion narrows one rectangle through the ancestors' client areas, then cuts away
 * the windows covering it; the hit test walks down from the top-level windows. Both count on the
 * window lists running from front to back.
 */
#include "platform/user/windows/visible_region.h"

#include "platform/gdi/rect_math.h"

namespace user {

namespace {

bool shown(HWND handle) {
    const Window* window = findWindow(handle);
    return window != nullptr && (window->style & WS_VISIBLE) && !window->destroying;
}

// The frontmost shown child under the point wins and is searched in turn; with no such child the
// window itself is the answer.
Window* deepestChildAt(Window* window, int x, int y) {
    for (HWND child : window->children) {
        Window* candidate = findWindow(child);
        // shown is tested first because it is false for a handle without a window, and candidate
        // would then be null.
        if (shown(child) && gdi::containsPoint(windowRectOnScreen(*candidate), x, y)) {
            return deepestChildAt(candidate, x, y);
        }
    }
    return window;
}

}  // namespace

RECT windowRectInSurface(const Window& window) {
    const POINT origin = windowOriginInSurface(window);
    return gdi::makeRect(origin.x, origin.y, origin.x + window.rect.right - window.rect.left,
                         origin.y + window.rect.bottom - window.rect.top);
}

RECT clientRectInSurface(const Window& window) {
    const POINT origin = clientOriginInSurface(window);
    return gdi::makeRect(origin.x, origin.y, origin.x + clientWidth(window),
                         origin.y + clientHeight(window));
}

std::vector<RECT> visibleRegion(const Window& window, bool wholeWindow) {
    if (!isVisibleOnScreen(window)) {
        return {};
    }
    RECT area = wholeWindow ? windowRectInSurface(window) : clientRectInSurface(window);
    // An intersection of rectangles is again one rectangle: a child spanning 150 to 250 in a
    // parent spanning 0 to 200 keeps 150 to 200.
    for (const Window* current = &window; isChildWindow(*current);) {
        current = findWindow(current->parent);
        if (current == nullptr) {
            return {};
        }
        area = gdi::intersection(area, clientRectInSurface(*current));
    }
    if (gdi::isEmpty(area)) {
        return {};
    }
    std::vector<RECT> region{area};
    // Siblings listed before a window lie above it. Climbing repeats this for each ancestor that
    // is a child, since what covers a parent covers its children too. The loop above has already
    // found these parents.
    for (const Window* current = &window; isChildWindow(*current);
         current = findWindow(current->parent)) {
        for (HWND sibling : siblingsOf(*current)) {
            if (sibling == current->handle) {
                break;
            }
            if (shown(sibling)) {
                region = gdi::subtract(region, windowRectInSurface(*findWindow(sibling)));
            }
        }
    }
    for (HWND child : window.children) {
        if (shown(child)) {
            region = gdi::subtract(region, windowRectInSurface(*findWindow(child)));
        }
    }
    return region;
}

Window* windowAtScreenPoint(int x, int y) {
    for (HWND top : topLevelWindows()) {
        Window* candidate = findWindow(top);
        if (shown(top) && gdi::containsPoint(candidate->rect, x, y)) {
            return deepestChildAt(candidate, x, y);
        }
    }
    return nullptr;
}

}  // namespace user
