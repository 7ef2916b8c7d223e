// Creating, destroying, showing and enabling windows, and walking the tree.
#include <algorithm>

#include "platform/faults.h"
#include "platform/gdi/rect_math.h"
#include "platform/user/messages/focus.h"
#include "platform/user/messages/message_queue.h"
#include "platform/user/messages/timers.h"
#include "platform/user/windows/compositor.h"
#include "platform/user/windows/painting.h"
#include "platform/user/windows/window_class.h"
#include "platform/user/windows/window_table.h"

namespace user {

namespace {

// CW_USEDEFAULT places a window at the origin with three quarters of the
// screen.
void applyDefaultPlacement(int& x, int& y, int& width, int& height) {
    // A default x also replaces y, and a default width also replaces height, so whatever the
    // caller passed for y or height is dropped in that case. On a 640 by 480 screen a default size
    // becomes 480 by 360.
    const SIZE screen = screenSize();
    if (x == CW_USEDEFAULT) {
        x = 0;
        y = 0;
    }
    if (width == CW_USEDEFAULT) {
        width = screen.cx * 3 / 4;
        height = screen.cy * 3 / 4;
    }
}

// The result is in the same coordinates as window.rect: the parent's client area for a child, the
// screen for a top-level window. CreateWindowEx reports it in WM_MOVE.
POINT clientOriginInParent(const Window& window) {
    const FrameInsets insets = frameInsetsOf(window);
    return gdi::offsetBy(POINT{window.rect.left, window.rect.top}, insets.left, insets.top);
}

// Flags the whole subtree before the first WM_DESTROY goes out, so a procedure that calls
// DestroyWindow or ShowWindow on part of it gets FALSE. The child handles are dereferenced
// unchecked, so each one listed must still have a record.
void markDestroying(Window& window) {
    window.destroying = true;
    for (HWND child : window.children) {
        markDestroying(*findWindow(child));
    }
}

// Parents hear WM_DESTROY before their children. The record is looked up after the message and the
// child list copied, because a procedure may change either while the recursion runs.
void sendDestroy(HWND handle) {
    SendMessage(handle, WM_DESTROY, 0, 0);
    if (Window* window = findWindow(handle)) {
        const std::vector<HWND> children = window->children;
        for (HWND child : children) {
            sendDestroy(child);
        }
    }
}

// Records go bottom up, the reverse of the message order in sendDestroy. Each child unlinks itself
// from this window's list, so the loop walks a copy.
void release(HWND handle) {
    Window* window = findWindow(handle);
    if (window == nullptr) {
        return;
    }
    const std::vector<HWND> children = window->children;
    for (HWND child : children) {
        release(child);
    }
    // References to the handle are dropped while its record still exists. unlinkWindow reads the
    // record, so freeWindow has to come last.
    killWindowTimers(handle);
    purgeMessagesFor(handle);
    forgetWindow(handle);
    unlinkWindow(*window);
    freeWindow(handle);
}

// Finds direct owners only; DestroyWindow reaches deeper levels by recursion. The result is a
// separate list, so destroying its members does not disturb the caller's loop.
std::vector<HWND> ownedWindows(HWND owner) {
    std::vector<HWND> owned;
    for (HWND candidate : topLevelWindows()) {
        if (findWindow(candidate)->owner == owner) {
            owned.push_back(candidate);
        }
    }
    return owned;
}

// Visibility and area are taken before the style bit is cleared, since isVisibleOnScreen would be
// false afterwards. A window under a hidden ancestor just loses its bit, as it uncovers nothing.
void hide(Window& window) {
    const bool wasOnScreen = isVisibleOnScreen(window);
    const RECT area = windowRectOnScreen(window);
    window.style &= ~WS_VISIBLE;
    if (wasOnScreen) {
        exposeUncovered(window, area);
    }
}

}  // namespace

}  // namespace user

using namespace user;

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu,
                          instance, param);
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    void* param) {
    const WindowClass* windowClass = findClass(className);
    Window* parentRecord = findWindow(parent);
    // A null parent is accepted unless WS_CHILD is set, while a parent handle without a record is
    // refused. These checks come before allocation, so failing here leaves nothing to undo.
    if (windowClass == nullptr || (parent && parentRecord == nullptr) ||
        ((style & WS_CHILD) && parentRecord == nullptr) ||
        platform::injectFailure(platform::Fault::CreateWindow)) {
        return HWND();
    }
    Window* window = allocateWindow();
    if (window == nullptr) {
        return HWND();
    }
    applyDefaultPlacement(x, y, width, height);
    window->windowClass = windowClass;
    window->procedure = windowClass->procedure;
    // WS_VISIBLE is held back until the end. ShowWindow then sees a hidden window becoming visible
    // and sends WM_SHOWWINDOW, invalidates it and damages the screen, which it skips for one
    // already visible.
    window->style = style & ~WS_VISIBLE;
    window->exStyle = exStyle;
    // For a child the menu argument carries the control id. Otherwise the parent becomes the
    // owner, raised to its top-level window so that a child is never recorded as owner.
    if (style & WS_CHILD) {
        window->parent = parent;
        window->id = menu.value();
    } else if (parentRecord != nullptr) {
        window->owner = topLevelOf(parentRecord)->handle;
    }
    window->instance = instance;
    window->text = windowName != nullptr ? windowName : "";
    window->extraBytes.assign(static_cast<std::size_t>(windowClass->windowExtraBytes), 0);
    window->rect = placementRect(x, y, width, height);
    // placementRect may have limited the size, so both sides are read back. The surface and the
    // CREATESTRUCT then agree with the stored rectangle.
    width = window->rect.right - window->rect.left;
    height = window->rect.bottom - window->rect.top;
    if (!(style & WS_CHILD)) {
        window->surface = gdi::makeSurface(width, height);
    }
    // Linking comes before WM_CREATE so that the handler already finds the window among its
    // siblings.
    linkNewWindow(*window);

    // The handle is copied out because the record pointer may be stale after any SendMessage
    // below.
    const HWND handle = window->handle;
    CREATESTRUCT create{param,
                        instance,
                        menu,
                        parent,
                        static_cast<std::int16_t>(height),
                        static_cast<std::int16_t>(width),
                        static_cast<std::int16_t>(y),
                        static_cast<std::int16_t>(x),
                        static_cast<LONG>(style),
                        windowName,
                        className,
                        exStyle};
    const LRESULT created = SendMessage(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create));
    if (findWindow(handle) == nullptr) {
        return HWND();
    }
    // A result of -1 refuses the window. It is destroyed in the ordinary way, so its procedure
    // still receives WM_DESTROY.
    if (created == -1) {
        DestroyWindow(handle);
        return HWND();
    }
    window = findWindow(handle);
    // Taken before WM_SIZE, whose handler may destroy the window; WM_MOVE can then be built
    // without the record.
    const POINT origin = clientOriginInParent(*window);
    SendMessage(handle, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(static_cast<WORD>(clientWidth(*window)),
                           static_cast<WORD>(clientHeight(*window))));
    SendMessage(handle, WM_MOVE, 0,
                MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
    if ((style & WS_VISIBLE) && findWindow(handle) != nullptr) {
        ShowWindow(handle, SW_SHOW);
    }
    return findWindow(handle) != nullptr ? handle : HWND();
}

// Owned windows go first, then this one is hidden, its subtree marked, told and finally released.
// The record is looked up again after steps that can run procedures. If a nested call has already
// destroyed or marked the window, the result is TRUE and the rest is left to that call.
BOOL DestroyWindow(HWND handle) {
    Window* window = findWindow(handle);
    if (window == nullptr || window->destroying) {
        return FALSE;
    }
    for (HWND owned : ownedWindows(handle)) {
        DestroyWindow(owned);
    }
    if ((window = findWindow(handle)) == nullptr || window->destroying) {
        return TRUE;
    }
    // Hiding happens while the window is still linked and its rectangle can still be worked out.
    if (window->style & WS_VISIBLE) {
        hide(*window);
    }
    windowLeaving(*window);
    if ((window = findWindow(handle)) == nullptr || window->destroying) {
        return TRUE;
    }
    markDestroying(*window);
    sendDestroy(handle);
    release(handle);
    return TRUE;
}

// Returns the window's own visible bit as it was before the call, whatever its ancestors' state.
// Showing a visible top-level window again can still activate it.
BOOL ShowWindow(HWND handle, int command) {
    Window* window = findWindow(handle);
    if (window == nullptr || window->destroying) {
        return FALSE;
    }
    const bool wasVisible = (window->style & WS_VISIBLE) != 0;
    if (command == SW_HIDE) {
        if (!wasVisible) {
            return FALSE;
        }
        SendMessage(handle, WM_SHOWWINDOW, FALSE, 0);
        if ((window = findWindow(handle)) != nullptr) {
            hide(*window);
            windowLeaving(*window);
        }
        return TRUE;
    }
    // The bit is set only after WM_SHOWWINDOW, and the record is looked up in between because the
    // handler may destroy the window.
    if (!wasVisible) {
        SendMessage(handle, WM_SHOWWINDOW, TRUE, 0);
        if ((window = findWindow(handle)) == nullptr) {
            return FALSE;
        }
        window->style |= WS_VISIBLE;
        invalidateWholeTree(*window);
        if (!isChildWindow(*window)) {
            damageScreen(windowRectOnScreen(*window));
        }
    }
    const bool activate = !isChildWindow(*window) && command != SW_SHOWNA &&
                          command != SW_SHOWNOACTIVATE && command != SW_SHOWMINNOACTIVE;
    if (activate) {
        activateWindow(handle, WA_ACTIVE);
    }
    return wasVisible ? TRUE : FALSE;
}

// Returns whether the window was disabled before. WM_ENABLE is sent only on a real change and
// after the style bit, so the handler sees the new state.
BOOL EnableWindow(HWND handle, BOOL enable) {
    Window* window = findWindow(handle);
    if (window == nullptr) {
        return FALSE;
    }
    const bool wasDisabled = (window->style & WS_DISABLED) != 0;
    if (enable && wasDisabled) {
        window->style &= ~WS_DISABLED;
        SendMessage(handle, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        window->style |= WS_DISABLED;
        inputLeaving(handle);
        SendMessage(handle, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindow(HWND handle) {
    return findWindow(handle) != nullptr ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND handle) {
    const Window* window = findWindow(handle);
    return window != nullptr && isVisibleOnScreen(*window) ? TRUE : FALSE;
}

// Tests the window's own bit only, unlike IsWindowVisible, which also needs every ancestor
// visible.
BOOL IsWindowEnabled(HWND handle) {
    const Window* window = findWindow(handle);
    return window != nullptr && !(window->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND handle) {
    return parent != handle && findWindow(parent) != nullptr && isAncestorOrSelf(parent, handle)
               ? TRUE
               : FALSE;
}

HWND GetParent(HWND handle) {
    const Window* window = findWindow(handle);
    if (window == nullptr) {
        return HWND();
    }
    return isChildWindow(*window) ? window->parent : window->owner;
}

HWND GetWindow(HWND handle, UINT relation) {
    const Window* window = findWindow(handle);
    if (window == nullptr) {
        return HWND();
    }
    if (relation == GW_OWNER) {
        return window->owner;
    }
    if (relation == GW_CHILD) {
        return window->children.empty() ? HWND() : window->children.front();
    }
    // Siblings run from top to bottom. For A, B, C, GW_HWNDNEXT of B gives C, the one below, and
    // GW_HWNDPREV gives A; past either end the result is null.
    const std::vector<HWND>& siblings = siblingsOf(*window);
    const auto at = std::find(siblings.begin(), siblings.end(), handle);
    if (siblings.empty() || at == siblings.end()) {
        return HWND();
    }
    switch (relation) {
        case GW_HWNDFIRST:
            return siblings.front();
        case GW_HWNDLAST:
            return siblings.back();
        case GW_HWNDNEXT:
            return at + 1 != siblings.end() ? *(at + 1) : HWND();
        case GW_HWNDPREV:
            return at != siblings.begin() ? *(at - 1) : HWND();
        default:
            return HWND();
    }
}
