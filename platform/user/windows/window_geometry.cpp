// Moving, sizing and restacking windows, and their rectangles and
// coordinates.
#include <algorithm>

#include "platform/gdi/rect_math.h"
#include "platform/user/messages/focus.h"
#include "platform/user/windows/compositor.h"
#include "platform/user/windows/painting.h"
#include "platform/user/windows/visible_region.h"
#include "platform/user/windows/window_table.h"

namespace user {

namespace {

int widthOf(const RECT& rect) {
    return rect.right - rect.left;
}
int heightOf(const RECT& rect) {
    return rect.bottom - rect.top;
}

// The handle must be known. The record, the surface and the damage are all brought up to date
// before any message goes out, because a handler may look at the window, move it again or destroy
// it. An unchanged placement sends nothing.
void reposition(HWND handle, const RECT& placement) {
    Window* window = findWindow(handle);
    const RECT oldRect = window->rect;
    const RECT oldOnScreen = windowRectOnScreen(*window);
    const bool moved = oldRect.left != placement.left || oldRect.top != placement.top;
    const bool resized =
        widthOf(oldRect) != widthOf(placement) || heightOf(oldRect) != heightOf(placement);
    if (!moved && !resized) {
        return;
    }
    window->rect = placement;
    if (window->surface && resized) {
        gdi::resizeSurface(*window->surface, widthOf(placement), heightOf(placement));
    }
    if (isVisibleOnScreen(*window)) {
        const RECT newOnScreen = windowRectOnScreen(*window);
        // Only the part no longer covered is exposed: a 100 by 100 window moved 30 to the right
        // uncovers the strip from 0 to 30.
        for (const RECT& uncovered : gdi::subtract({oldOnScreen}, newOnScreen)) {
            exposeUncovered(*window, uncovered);
        }
        // A child is drawn at an offset within its top-level window's surface, so any move means
        // painting it again. A top-level window that only moves keeps its pixels and needs just
        // the screen damage below.
        if (isChildWindow(*window) || resized) {
            invalidateWholeTree(*window);
        }
        if (!isChildWindow(*window)) {
            damageScreen(newOnScreen);
        }
    }
    const FrameInsets insets = frameInsetsOf(*window);
    // WM_MOVE carries the client area's corner, not the window's: left 100 with a left inset of 4
    // is sent as 104.
    if (moved) {
        SendMessage(handle, WM_MOVE, 0,
                    MAKELPARAM(static_cast<WORD>(placement.left + insets.left),
                               static_cast<WORD>(placement.top + insets.top)));
    }
    // Looked up again because the WM_MOVE handler may have destroyed the window. The size sent is
    // the current one, even if that handler changed it.
    if (resized && (window = findWindow(handle)) != nullptr) {
        SendMessage(handle, WM_SIZE, SIZE_RESTORED,
                    MAKELPARAM(static_cast<WORD>(clientWidth(*window)),
                               static_cast<WORD>(clientHeight(*window))));
    }
}

// The handle is taken out first so that the position found is right for the shortened list: A
// placed after C in A, B, C gives B, C, A. If insertAfter is no sibling, the window goes to the
// bottom.
void placeAfter(std::vector<HWND>& siblings, HWND handle, HWND insertAfter) {
    std::erase(siblings, handle);
    auto at = std::find(siblings.begin(), siblings.end(), insertAfter);
    siblings.insert(at == siblings.end() ? siblings.end() : at + 1, handle);
}

// Siblings that were below the window and are now above it were covered by
// it and must be painted again where it lay.
void restack(HWND handle, HWND insertAfter) {
    Window* window = findWindow(handle);
    std::vector<HWND>& siblings = siblingsOf(*window);
    // A copy, since siblings refers to the live list that the steps below reorder; the two are
    // compared at the end.
    const std::vector<HWND> before = siblings;
    // Both values change the topmost flag and then act as HWND_TOP. The flag has to be set first
    // because raiseTopLevel picks the group by it.
    if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        if (insertAfter == HWND_TOPMOST) {
            window->exStyle |= WS_EX_TOPMOST;
        } else {
            window->exStyle &= ~WS_EX_TOPMOST;
        }
        insertAfter = HWND_TOP;
    }
    if (insertAfter == HWND_TOP) {
        if (isChildWindow(*window)) {
            std::erase(siblings, handle);
            siblings.insert(siblings.begin(), handle);
        } else {
            raiseTopLevel(handle);
        }
    } else if (insertAfter == HWND_BOTTOM) {
        if (isChildWindow(*window)) {
            std::erase(siblings, handle);
            siblings.push_back(handle);
        } else {
            lowerTopLevel(handle);
        }
    } else if (findWindow(insertAfter) != nullptr && insertAfter != handle) {
        placeAfter(siblings, handle, insertAfter);
    }
    if (!isVisibleOnScreen(*window)) {
        return;
    }
    const RECT area = windowRectOnScreen(*window);
    const auto position = [](const std::vector<HWND>& order, HWND item) {
        return std::find(order.begin(), order.end(), item) - order.begin();
    };
    // Lowering A in A, B, C gives B, C, A: B and C were below A and are now above it, so both are
    // painted again within its area. Raising a window finds no such sibling.
    for (HWND sibling : siblings) {
        if (position(before, sibling) > position(before, handle) &&
            position(siblings, sibling) < position(siblings, handle)) {
            invalidateScreenArea(*findWindow(sibling), area);
        }
    }
    if (!isChildWindow(*window)) {
        damageScreen(area);
    }
}

}  // namespace

}  // namespace user

using namespace user;

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL) {
    if (findWindow(handle) == nullptr) {
        return FALSE;
    }
    reposition(handle, placementRect(x, y, width, height));
    return TRUE;
}

// The steps run in a fixed order: place, restack, hide, show, activate. Each may send messages
// that destroy the window, so the handle is looked up again before the next one. The result is
// TRUE once the window was found, even if it is gone by the end.
BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    Window* window = findWindow(handle);
    if (window == nullptr) {
        return FALSE;
    }
    // Filling in the present values lets reposition see no change in the part the caller wants
    // kept.
    if (flags & SWP_NOMOVE) {
        x = window->rect.left;
        y = window->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        width = widthOf(window->rect);
        height = heightOf(window->rect);
    }
    reposition(handle, placementRect(x, y, width, height));
    if (!(flags & SWP_NOZORDER) && findWindow(handle) != nullptr) {
        restack(handle, insertAfter);
    }
    if ((flags & SWP_HIDEWINDOW) && findWindow(handle) != nullptr) {
        ShowWindow(handle, SW_HIDE);
    }
    if ((flags & SWP_SHOWWINDOW) && findWindow(handle) != nullptr) {
        ShowWindow(handle, SW_SHOWNA);
    }
    window = findWindow(handle);
    // Only a top-level window is activated, and not one that this call was asked to hide.
    if (!(flags & SWP_NOACTIVATE) && !(flags & SWP_HIDEWINDOW) && window != nullptr &&
        !isChildWindow(*window)) {
        activateWindow(handle, WA_ACTIVE);
    }
    return TRUE;
}

// A top-level window rises only to the top of its own group, so an ordinary one stays below the
// topmost ones; it is also activated, which a child is not.
BOOL BringWindowToTop(HWND handle) {
    Window* window = findWindow(handle);
    if (window == nullptr) {
        return FALSE;
    }
    restack(handle, HWND_TOP);
    if (!isChildWindow(*window)) {
        activateWindow(handle, WA_ACTIVE);
    }
    return TRUE;
}

// The client area starts at 0, 0 by definition, so right and bottom are its width and height. An
// unknown window gives an empty rectangle.
void GetClientRect(HWND handle, RECT* rect) {
    if (rect == nullptr) {
        return;
    }
    const Window* window = findWindow(handle);
    *rect = window != nullptr ? gdi::makeRect(0, 0, clientWidth(*window), clientHeight(*window))
                              : RECT{};
}

void GetWindowRect(HWND handle, RECT* rect) {
    if (rect == nullptr) {
        return;
    }
    const Window* window = findWindow(handle);
    *rect = window != nullptr ? windowRectOnScreen(*window) : RECT{};
}

// An unknown window leaves the point unchanged. With the client area at 104, 73 on the screen, 10,
// 10 becomes 114, 83; ScreenToClient takes the same origin away again.
void ClientToScreen(HWND handle, POINT* point) {
    const Window* window = findWindow(handle);
    if (window != nullptr && point != nullptr) {
        const POINT origin = clientOriginOnScreen(*window);
        *point = gdi::offsetBy(*point, origin.x, origin.y);
    }
}

void ScreenToClient(HWND handle, POINT* point) {
    const Window* window = findWindow(handle);
    if (window != nullptr && point != nullptr) {
        const POINT origin = clientOriginOnScreen(*window);
        *point = gdi::offsetBy(*point, -origin.x, -origin.y);
    }
}

HWND WindowFromPoint(POINT point) {
    const Window* window = windowAtScreenPoint(point.x, point.y);
    return window != nullptr ? window->handle : HWND();
}

// The point is in the parent's client coordinates, as the children's rectangles are. Only direct
// children are tried, topmost first, and hidden or disabled ones count too. A point inside the
// client area but on no child gives the parent itself.
HWND ChildWindowFromPoint(HWND parent, POINT point) {
    const Window* window = findWindow(parent);
    if (window == nullptr ||
        !gdi::containsPoint(gdi::makeRect(0, 0, clientWidth(*window), clientHeight(*window)),
                            point.x, point.y)) {
        return HWND();
    }
    for (HWND child : window->children) {
        if (gdi::containsPoint(findWindow(child)->rect, point.x, point.y)) {
            return child;
        }
    }
    return parent;
}
