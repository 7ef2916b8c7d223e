/*
 * Keeps the active window, the focus and the capture in one shared state and sends the messages
 * that go with each change. SetFocus activates the window's top-level window before it moves the
 * focus, and activateWindow takes the focus away when it lies outside the active window.
 * SendMessage runs window procedures that may destroy windows or call back in here, so handles are
 * looked up again after a send. When a window leaves, activation moves on first, then focus and
 * capture are released.
 */
#include "platform/user/messages/focus.h"

#include "platform/user/windows/compositor.h"

namespace user {

namespace {

struct FocusState {
    HWND active;
    HWND focus;
    HWND capture;
};

FocusState state;

void sendToAllTopLevel(UINT message, WPARAM wParam) {
    // The list is copied before the first send, so a handler that opens or closes windows does not
    // disturb the loop.
    const std::vector<HWND> windows = topLevelWindows();
    for (HWND window : windows) {
        SendMessage(window, message, wParam, 0);
    }
}

bool canBeActivated(const Window* window) {
    return window != nullptr && !isChildWindow(*window) && !window->destroying &&
           !(window->style & WS_DISABLED);
}

// Follows the owners upwards to any depth: if C is owned by B and B by A, C counts as owned by A.
// A window does not count as owned by itself.
bool ownedBy(const Window& window, HWND owner) {
    for (const Window* current = &window; current != nullptr;
         current = findWindow(current->owner)) {
        if (current->owner == owner) {
            return true;
        }
    }
    return false;
}

// Prefers the owner, then takes the first suitable window in the order of topLevelWindows. Windows
// owned by the leaving one are passed over. An empty handle means that nothing is left to
// activate.
HWND successorOf(const Window& leaving) {
    const Window* owner = findWindow(leaving.owner);
    if (canBeActivated(owner) && (owner->style & WS_VISIBLE)) {
        return owner->handle;
    }
    for (HWND candidate : topLevelWindows()) {
        const Window* window = findWindow(candidate);
        if (candidate != leaving.handle && canBeActivated(window) && (window->style & WS_VISIBLE) &&
            !ownedBy(*window, leaving.handle)) {
            return candidate;
        }
    }
    return HWND();
}

void moveFocus(HWND window) {
    const HWND old = state.focus;
    if (old == window) {
        return;
    }
    if (findWindow(old) != nullptr) {
        SendMessage(old, WM_KILLFOCUS, window.value(), 0);
    }
    // The WM_KILLFOCUS handler may have destroyed window, so it is looked up again.
    if (window && findWindow(window) == nullptr) {
        return;
    }
    state.focus = window;
    if (window) {
        SendMessage(window, WM_SETFOCUS, old.value(), 0);
    }
}

}  // namespace

void activateWindow(HWND window, WPARAM how) {
    Window* record = findWindow(window);
    if (window && !canBeActivated(record)) {
        return;
    }
    const HWND old = state.active;
    // Comes before the comparison below, so that activating the active window again still raises
    // it. record is used only up to here, before a handler could remove it.
    if (window) {
        raiseTopLevel(window);
        damageScreen(windowRectOnScreen(*record));
    }
    if (old == window) {
        return;
    }
    // Set before the messages, so a handler that asks for the active window gets the new one.
    state.active = window;
    const bool oldAlive = findWindow(old) != nullptr;
    if (oldAlive) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(window.value(), 0));
    }
    if (oldAlive && !window) {
        // WM_ACTIVATEAPP marks going from a window to none, or from none to a window. A change
        // between two living windows sends neither.
        sendToAllTopLevel(WM_ACTIVATEAPP, FALSE);
    }
    if (window && findWindow(window) != nullptr) {
        if (!oldAlive) {
            sendToAllTopLevel(WM_ACTIVATEAPP, TRUE);
        }
        SendMessage(window, WM_NCACTIVATE, TRUE, 0);
        SendMessage(window, WM_ACTIVATE, how, MAKELPARAM(old.value(), 0));
    }
    Window* focused = findWindow(state.focus);
    Window* focusTop = topLevelOf(focused);
    // Compares with state.active, not window, because a handler may have activated another one
    // meanwhile.
    if (focused != nullptr && (focusTop == nullptr || focusTop->handle != state.active)) {
        moveFocus(HWND());
    }
}

void inputLeaving(HWND window) {
    if (state.capture && isAncestorOrSelf(window, state.capture)) {
        state.capture = HWND();
    }
    if (state.focus && isAncestorOrSelf(window, state.focus)) {
        moveFocus(HWND());
    }
}

void windowLeaving(const Window& window) {
    // Copied first, because the messages of activateWindow could remove the record that window
    // refers to.
    const HWND handle = window.handle;
    if (state.active == handle) {
        activateWindow(successorOf(window), WA_ACTIVE);
    }
    inputLeaving(handle);
}

// Compares handles exactly, so children of window that hold focus or capture are not affected.
void forgetWindow(HWND window) {
    if (state.active == window) {
        state.active = HWND();
    }
    if (state.focus == window) {
        state.focus = HWND();
    }
    if (state.capture == window) {
        state.capture = HWND();
    }
}

void clearFocusState() {
    state = FocusState{};
}

}  // namespace user

using namespace user;

HWND SetFocus(HWND window) {
    // Read before activateWindow, which may already clear the focus, so the caller gets the window
    // that had it before the call.
    const HWND old = state.focus;
    if (window) {
        Window* record = findWindow(window);
        if (record == nullptr || record->destroying || !isEnabledForInput(*record)) {
            return HWND();
        }
        Window* top = topLevelOf(record);
        if (top != nullptr && top->handle != state.active) {
            activateWindow(top->handle, WA_ACTIVE);
        }
    }
    moveFocus(window);
    return old;
}

HWND GetFocus() {
    return state.focus;
}

HWND SetActiveWindow(HWND window) {
    const HWND old = state.active;
    if (!canBeActivated(findWindow(window))) {
        return HWND();
    }
    activateWindow(window, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow() {
    return state.active;
}

HWND SetCapture(HWND window) {
    const HWND old = state.capture;
    // An unknown window leaves the capture where it was, and the return value is the same as on
    // success.
    if (findWindow(window) != nullptr) {
        state.capture = window;
    }
    return old;
}

void ReleaseCapture() {
    state.capture = HWND();
}

HWND GetCapture() {
    return state.capture;
}
