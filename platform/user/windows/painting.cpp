/*
 * Records what each window still has to paint and lends out device contexts clipped to its visible
 * part. Invalidation grows one rectangle per window, update, in client coordinates, beside the
 * flags eraseNeeded and frameNeeded. windowNeedingPaint searches the trees for such work,
 * BeginPaint takes it over and clears it, and EndPaint gives the context back. Clip rectangles are
 * in the coordinates of the top-level window's surface, which its children draw on too.
 */
#include "platform/user/windows/painting.h"

#include "platform/faults.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/rect_math.h"
#include "platform/user/windows/compositor.h"
#include "platform/user/windows/visible_region.h"

namespace user {

namespace {

RECT wholeClient(const Window& window) {
    return gdi::makeRect(0, 0, clientWidth(window), clientHeight(window));
}

// An area outside the client area, or a window not visible on screen, leaves both the rectangle
// and the erase flag as they were.
void addInvalid(Window& window, const RECT& clientArea, bool erase) {
    const RECT area = gdi::intersection(clientArea, wholeClient(window));
    if (gdi::isEmpty(area) || !isVisibleOnScreen(window)) {
        return;
    }
    // One bounding rectangle is kept: (0,0,10,10) and then (90,90,100,100) give (0,0,100,100),
    // with the space between included.
    window.update = gdi::boundingUnion(window.update, area);
    window.eraseNeeded = window.eraseNeeded || erase;
}

// A hidden or dying window ends the search of its whole branch. The filter does not: windows above
// it are passed over, but their children are still searched.
HWND firstNeedingPaint(const Window& window, HWND filter) {
    if (!(window.style & WS_VISIBLE) || window.destroying) {
        return HWND();
    }
    if (needsPaint(window) && (!filter || isAncestorOrSelf(filter, window.handle))) {
        return window.handle;
    }
    for (HWND child : window.children) {
        if (HWND found = firstNeedingPaint(*findWindow(child), filter)) {
            return found;
        }
    }
    return HWND();
}

std::shared_ptr<gdi::Surface> surfaceOf(Window& window) {
    Window* top = topLevelOf(&window);
    return top != nullptr ? top->surface : nullptr;
}

HDC clientDC(Window& window, const std::vector<RECT>& clip) {
    auto surface = surfaceOf(window);
    return surface ? gdi::createWindowDC(surface, clientOriginInSurface(window), clip) : HDC();
}

}  // namespace

// A frame alone is enough, so WM_PAINT may come with an empty update rectangle.
bool needsPaint(const Window& window) {
    return !gdi::isEmpty(window.update) || window.frameNeeded;
}

HWND windowNeedingPaint(HWND filter) {
    for (HWND top : topLevelWindows()) {
        if (HWND found = firstNeedingPaint(*findWindow(top), filter)) {
            return found;
        }
    }
    return HWND();
}

void invalidateWholeTree(Window& window) {
    if (!isVisibleOnScreen(window)) {
        return;
    }
    addInvalid(window, wholeClient(window), true);
    window.frameNeeded = window.frameNeeded || hasFrame(window);
    // Children need their own entries, because a parent's visible region leaves out its visible
    // children.
    for (HWND child : window.children) {
        invalidateWholeTree(*findWindow(child));
    }
}

void invalidateScreenArea(Window& window, const RECT& screenArea) {
    if (!isVisibleOnScreen(window)) {
        return;
    }
    const RECT outer = gdi::intersection(windowRectOnScreen(window), screenArea);
    // Stopping here skips the children too; they are clipped to this window's client area, so none
    // of them can show inside screenArea.
    if (gdi::isEmpty(outer)) {
        return;
    }
    const POINT origin = clientOriginOnScreen(window);
    const RECT client = gdi::intersection(clientRectOnScreen(window), outer);
    if (!gdi::isEmpty(client)) {
        // Screen to client coordinates: with the client origin at x = 100, a left edge of 120
        // becomes 20.
        addInvalid(window, gdi::offsetBy(client, -origin.x, -origin.y), true);
    }
    // Whatever is left of the touched part after cutting out the client area lies on the frame,
    // which is then repainted whole.
    if (hasFrame(window) && !gdi::subtract({outer}, clientRectOnScreen(window)).empty()) {
        window.frameNeeded = true;
    }
    for (HWND child : window.children) {
        invalidateScreenArea(*findWindow(child), screenArea);
    }
}

// Siblings are listed front to back. The flag is set after the test, so neither window itself nor
// the siblings above it are invalidated.
void exposeUncovered(const Window& window, const RECT& screenArea) {
    bool below = false;
    for (HWND sibling : siblingsOf(window)) {
        if (below) {
            invalidateScreenArea(*findWindow(sibling), screenArea);
        }
        below = below || sibling == window.handle;
    }
    if (!isChildWindow(window)) {
        damageScreen(screenArea);
        return;
    }
    if (Window* parent = findWindow(window.parent)) {
        const POINT origin = clientOriginOnScreen(*parent);
        addInvalid(*parent,
                   gdi::offsetBy(gdi::intersection(screenArea, clientRectOnScreen(*parent)),
                                 -origin.x, -origin.y),
                   true);
    }
}

}  // namespace user

using namespace user;

// The null window means the desktop's surface. For others the clip is the visible client area;
// unlike BeginPaint, the update rectangle neither narrows it nor is cleared.
HDC GetDC(HWND window) {
    if (platform::injectFailure(platform::Fault::GetDC)) {
        return HDC();
    }
    if (!window) {
        auto desktop = desktopSurface();
        return gdi::createWindowDC(desktop, POINT{0, 0},
                                   {gdi::makeRect(0, 0, desktop->width, desktop->height)});
    }
    Window* record = findWindow(window);
    return record != nullptr ? clientDC(*record, visibleRegion(*record, false)) : HDC();
}

HDC GetWindowDC(HWND window) {
    Window* record = findWindow(window);
    if (record == nullptr) {
        return HDC();
    }
    auto surface = surfaceOf(*record);
    return surface ? gdi::createWindowDC(surface, windowOriginInSurface(*record),
                                         visibleRegion(*record, true))
                   : HDC();
}

int ReleaseDC(HWND, HDC dc) {
    return gdi::releaseWindowDC(dc) ? 1 : 0;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    Window* record = findWindow(window);
    if (record == nullptr || paint == nullptr) {
        return HDC();
    }
    if (record->frameNeeded) {
        // Cleared before the message, so a frame invalidated by the handler stays pending.
        record->frameNeeded = false;
        SendMessage(window, WM_NCPAINT, 0, 0);
        // The handler may have destroyed the window, which would leave the old record pointer
        // dangling.
        if ((record = findWindow(window)) == nullptr) {
            return HDC();
        }
    }
    const RECT area = record->update;
    const bool erase = record->eraseNeeded;
    // Emptied before the program draws, so areas invalidated during painting count as new work.
    record->update = RECT{};
    record->eraseNeeded = false;

    // The update rectangle is in client coordinates and the region in surface coordinates, so it
    // is shifted before the two are intersected.
    const POINT origin = clientOriginInSurface(*record);
    const HDC dc = clientDC(*record, gdi::intersectAll(visibleRegion(*record, false),
                                                       gdi::offsetBy(area, origin.x, origin.y)));
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    paint->rcPaint = area;
    paint->fErase = FALSE;
    if (erase && dc) {
        // A zero answer means the background was not erased, and fErase passes that job to the
        // program. The record is not used after this call, as the handler may destroy the window.
        paint->fErase = SendMessage(window, WM_ERASEBKGND, dc.value(), 0) ? FALSE : TRUE;
    }
    return dc;
}

void EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (paint != nullptr) {
        gdi::releaseWindowDC(paint->hdc);
    }
}

// Without a window, rect and erase are ignored and the trees of the top-level windows become
// invalid, frames included. With one, its children are left alone.
void InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    if (!window) {
        for (HWND top : topLevelWindows()) {
            invalidateWholeTree(*findWindow(top));
        }
        return;
    }
    if (Window* record = findWindow(window)) {
        addInvalid(*record, rect != nullptr ? *rect : wholeClient(*record), erase != FALSE);
    }
}

void ValidateRect(HWND window, const RECT* rect) {
    Window* record = findWindow(window);
    if (record == nullptr) {
        return;
    }
    if (rect == nullptr) {
        record->update = RECT{};
    } else {
        // The rest is again one bounding rectangle: taking the top 40 rows from (0,0,100,100)
        // leaves (0,40,100,100), but a hole in the middle changes nothing.
        record->update = gdi::boundsOf(gdi::subtract({record->update}, *rect));
    }
    if (gdi::isEmpty(record->update)) {
        record->eraseNeeded = false;
    }
}

BOOL GetUpdateRect(HWND window, RECT* rect, BOOL) {
    const Window* record = findWindow(window);
    if (record == nullptr) {
        return FALSE;
    }
    if (rect != nullptr) {
        *rect = record->update;
    }
    return gdi::isEmpty(record->update) ? FALSE : TRUE;
}

// Sends WM_PAINT directly, to this window alone; children with work of their own are not painted
// by it.
void UpdateWindow(HWND window) {
    const Window* record = findWindow(window);
    if (record != nullptr && isVisibleOnScreen(*record) && needsPaint(*record)) {
        SendMessage(window, WM_PAINT, 0, 0);
    }
}
