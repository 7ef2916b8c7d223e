// What a window does with a message its procedure passes on.
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/windows/frame_painting.h"
#include "platform/user/windows/system_menu.h"
#include "platform/user/windows/window_class.h"
#include "platform/user/windows/window_table.h"

namespace user {

namespace {

// Drawing handles start at 0x100, so a smaller class brush is a system
// colour's index plus one, as of old (COLOR_WINDOW + 1).
constexpr std::uint16_t firstDrawingHandle = 0x100;

// The result tells the sender whether the background was painted: 0 when the class has no brush,
// else 1.
LRESULT eraseBackground(const Window& window, HDC dc) {
    const HBRUSH brush = window.windowClass->background;
    if (!brush) {
        return 0;
    }
    RECT client;
    GetClientRect(window.handle, &client);
    if (brush.value() >= firstDrawingHandle) {
        FillRect(dc, &client, brush);
        return 1;
    }
    // Brush value 6 gives system colour 5. This brush is made for one fill and deleted here; a
    // class brush above must stay, as the next erase uses it again.
    const HBRUSH colour = CreateSolidBrush(GetSysColor(brush.value() - 1));
    FillRect(dc, &client, colour);
    DeleteObject(colour);
    return 1;
}

// The size counts the closing null: "Clock" with size 4 leaves "Clo" in the buffer and returns 3,
// the length copied, not that of the whole text.
LRESULT copyText(const Window& window, WPARAM size, LPARAM buffer) {
    if (size == 0 || buffer == 0) {
        return 0;
    }
    LPSTR target = reinterpret_cast<LPSTR>(buffer);
    lstrcpyn(target, window.text.c_str(), size);
    return lstrlen(target);
}

// A child's parent may set the cursor first; then the class cursor in the
// client area, the arrow on the frame.
LRESULT setCursor(const Window& window, WPARAM wParam, LPARAM lParam) {
    if (isChildWindow(window) && SendMessage(window.parent, WM_SETCURSOR, wParam, lParam)) {
        return TRUE;
    }
    // The hit test is signed: HTERROR, -2, arrives as 0xFFFE in the low word and would not be
    // recognised without the cast.
    const int hitTest = static_cast<std::int16_t>(LOWORD(lParam));
    if (hitTest == HTCLIENT) {
        if (const Window* current = findWindow(window.handle)) {
            if (current->windowClass->cursor) {
                SetCursor(current->windowClass->cursor);
                return TRUE;
            }
        }
        return FALSE;
    }
    if (hitTest != HTERROR) {
        SetCursor(LoadCursor(HINSTANCE(), IDC_ARROW));
        return TRUE;
    }
    return FALSE;
}

// Posts rather than sends, so the key message is finished before the close begins. The command
// goes to the top-level window, since the key may have reached a child, and DefWindowProc checks
// there that closing is allowed. Auto-repeat is ignored, so a held F4 asks once.
void closeOnAltF4(Window& window, WPARAM key, LPARAM lParam) {
    const WORD flags = HIWORD(lParam);
    if (key == VK_F4 && (flags & KF_ALTDOWN) && !(flags & KF_REPEAT)) {
        if (Window* top = topLevelOf(&window)) {
            PostMessage(top->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
    }
}

}  // namespace

}  // namespace user

using namespace user;

LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return procedure != nullptr ? procedure(window, message, wParam, lParam) : 0;
}

LRESULT DefWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = findWindow(handle);
    if (window == nullptr) {
        return 0;
    }
    switch (message) {
        case WM_NCPAINT:
            paintFrame(handle);
            return 0;
        case WM_NCACTIVATE:
            // Only state changes here; paintFrame takes its colours from drawnActive when
            // WM_NCPAINT comes.
            window->drawnActive = wParam != 0;
            window->frameNeeded = hasFrame(*window);
            return TRUE;
        case WM_ACTIVATE:
            if (wParam != WA_INACTIVE) {
                SetFocus(handle);
            }
            return 0;
        case WM_ERASEBKGND:
            return eraseBackground(*window, HDC(wParam));
        // BeginPaint marks the update region as dealt with; without the pair, WM_PAINT would keep
        // coming for a window that does no painting.
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(handle, &paint);
            EndPaint(handle, &paint);
            return 0;
        }
        case WM_SETTEXT:
            window->text = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
            window->frameNeeded = hasFrame(*window);
            return TRUE;
        case WM_GETTEXT:
            return copyText(*window, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(window->text.size());
        case WM_CLOSE:
            DestroyWindow(handle);
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits are the system's own: 0xF063 still counts as SC_CLOSE, 0xF060.
            // WM_CLOSE is sent first so that the window's procedure can ask or refuse before
            // DestroyWindow.
            if ((wParam & 0xFFF0) == SC_CLOSE && systemCommandAllowed(*window, SC_CLOSE)) {
                SendMessage(handle, WM_CLOSE, 0, 0);
            }
            return 0;
        case WM_SYSKEYDOWN:
            closeOnAltF4(*window, wParam, lParam);
            return 0;
        case WM_SETCURSOR:
            return setCursor(*window, wParam, lParam);
        case WM_MOUSEWHEEL:
            // A child that does not scroll leaves the wheel to its parent.
            if ((window->style & WS_CHILD) && GetParent(handle)) {
                return SendMessage(GetParent(handle), message, wParam, lParam);
            }
            return 0;
        default:
            return 0;
    }
}
