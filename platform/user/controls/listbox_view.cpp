/*
 * Keeps the window side of a list box: its font, row height, focus and drag state, and the
 * geometry of rows and scroll bar. Painting, mouse handling and scrolling all take their
 * measurements from the functions here, so what is drawn and what is clicked agree. The bar is not
 * a window of its own; its layout is computed afresh from the client area, the item count and the
 * top index whenever it is needed. Scrolling goes through scrollListBoxTo, which clamps and
 * repaints, and caretMoved uses it to bring the caret into view.
 */
#include "platform/user/controls/listbox_view.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/control_painting.h"
#include "platform/user/controls/list_controls.h"
#include "platform/user/controls/listbox_class.h"
#include "platform/user/dialogs/dialogs.h"

namespace user {

namespace {

// Keyed by handle value like the map of list data; an entry is made on WM_CREATE and removed on
// WM_DESTROY.
std::map<std::uint16_t, ListBoxView> views;

int fontHeight(HWND window, HFONT font) {
    const HDC dc = GetDC(window);
    if (!dc) {
        return 16;
    }
    const HGDIOBJ previous = font ? SelectObject(dc, font) : HGDIOBJ();
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    if (previous) {
        SelectObject(dc, previous);
    }
    ReleaseDC(window, dc);
    // Row heights are used as divisors, so the result is at least 1.
    return std::max<int>(1, metrics.tmHeight);
}

// Without LBS_NOINTEGRALHEIGHT the list shows whole rows only: its height
// shrinks to the rows that fit.
void fitIntegralHeight(HWND window, const ListBoxView& view) {
    if (!view.integralHeight) {
        return;
    }
    RECT client;
    GetClientRect(window, &client);
    const int height = client.bottom - client.top;
    const int rows = std::max(1, height / view.itemHeight);
    // A client height of 100 with rows of 16 holds 6 rows and leaves 4 pixels to take off. If not
    // even one row fits, the spare is negative and the window grows to one row.
    const int spare = height - rows * view.itemHeight;
    if (spare == 0) {
        return;
    }
    RECT outer;
    GetWindowRect(window, &outer);
    // The spare is taken from the outer height, which leaves the borders as they are.
    SetWindowPos(window, HWND(), 0, 0, outer.right - outer.left, outer.bottom - outer.top - spare,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT setFont(HWND window, ListBoxView& view, HFONT font, bool redraw) {
    view.font = font;
    // The new row height must be known before the window is fitted to it.
    view.itemHeight = fontHeight(window, font);
    fitIntegralHeight(window, view);
    if (redraw) {
        InvalidateRect(window, nullptr, TRUE);
    }
    return 0;
}

LRESULT focusChanged(HWND window, ListBoxView& view, bool focused) {
    // Stored before the owner is told. The view is not touched after the notification, since the
    // owner may destroy the window.
    view.focused = focused;
    InvalidateRect(window, nullptr, FALSE);
    if (!view.combo) {
        notifyListOwner(window, focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
    }
    return 0;
}

LRESULT paint(HWND window, const ListBoxData& list) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(window, &ps);
    if (dc) {
        paintListBox(window, list, dc);
    }
    // Called even without a device context, as each BeginPaint needs its EndPaint.
    EndPaint(window, &ps);
    return 0;
}

LRESULT selectRange(HWND window, ListBoxData& list, bool selected, LPARAM range) {
    if (!list.multipleSelection()) {
        return LB_ERR;
    }
    const int first = static_cast<std::int16_t>(LOWORD(range));
    const int last = static_cast<std::int16_t>(HIWORD(range));
    // The bounds may come in either order and are cut to the list: with 5 items, 8 and 3 select
    // items 3 and 4.
    for (int index = std::max(0, std::min(first, last));
         index <= std::min(list.count() - 1, std::max(first, last)); ++index) {
        list.setSelected(selected, index);
    }
    InvalidateRect(window, nullptr, FALSE);
    return LB_OKAY;
}

LRESULT itemRect(HWND window, const ListBoxData& list, int index, LPARAM out) {
    if (index < 0 || index >= list.count() || out == 0) {
        return LB_ERR;
    }
    *reinterpret_cast<RECT*>(out) = listBoxItemRect(window, list, index);
    return LB_OKAY;
}

}  // namespace

ListBoxView* listBoxView(HWND window) {
    auto found = views.find(window.value());
    return found == views.end() ? nullptr : &found->second;
}

void createListBoxView(HWND window, DWORD style) {
    ListBoxView& view = views.insert_or_assign(window.value(), ListBoxView{}).first->second;
    view.scrollBar = (style & WS_VSCROLL) != 0;
    view.integralHeight = (style & LBS_NOINTEGRALHEIGHT) == 0;
    view.notify = (style & LBS_NOTIFY) != 0;
    view.extended = (style & LBS_EXTENDEDSEL) != 0;
    if (view.scrollBar) {
        // The list draws its own bar, so the style bit is removed from the window to keep the
        // system from adding another; view.scrollBar remembers the request.
        SetWindowLong(window, GWL_STYLE, static_cast<LONG_PTR>(style & ~WS_VSCROLL));
    }
    // Comes last because it measures the row height and may resize the window, for which
    // integralHeight must already be set.
    setFont(window, view, HFONT(), false);
}

void forgetListBoxView(HWND window) {
    views.erase(window.value());
}

void clearListBoxViews() {
    views.clear();
}

// Marks the list as belonging to a combo box. From then on it takes no focus or capture on a
// click, sends no focus or selection notifications, and reports a chosen item to the combo.
void makeComboDropDown(HWND list, HWND combo) {
    if (ListBoxView* view = listBoxView(list)) {
        view->combo = combo;
    }
}

int listBoxItemHeight(HWND window) {
    const ListBoxView* view = listBoxView(window);
    return view == nullptr ? 16 : view->itemHeight;
}

int listBoxVisibleRows(HWND window, const ListBoxData&) {
    RECT client;
    GetClientRect(window, &client);
    // Counts whole rows, and at least 1, so page sizes and scroll limits stay usable in a very low
    // window.
    return std::max(1, (client.bottom - client.top) / listBoxItemHeight(window));
}

ScrollBarLayout listBoxScrollBar(HWND window, const ListBoxData& list) {
    ScrollBarLayout layout;
    const ListBoxView* view = listBoxView(window);
    const int rows = listBoxVisibleRows(window, list);
    // The bar appears when the items do not all fit. This also makes maxTop below at least 1, so
    // it can be divided by.
    if (view == nullptr || !view->scrollBar || list.count() <= rows) {
        return layout;
    }
    RECT client;
    GetClientRect(window, &client);
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    const int height = client.bottom - client.top;
    // In a low window each arrow shrinks to half the height, so the two never overlap.
    const int arrow = std::min(width, height / 2);
    const int left = std::max(0, static_cast<int>(client.right) - width);
    layout.shown = true;
    layout.bar = rectOf(left, 0, client.right, client.bottom);
    layout.upArrow = rectOf(left, 0, client.right, arrow);
    layout.downArrow = rectOf(left, height - arrow, client.right, client.bottom);
    layout.trackTop = arrow;
    layout.trackBottom = height - arrow;
    const int track = layout.trackBottom - layout.trackTop;
    const int thumb = std::min(width, track);
    const int maxTop = list.count() - rows;
    const int top = std::clamp(list.topIndex(), 0, maxTop);
    // Spreads the top index over the thumb's free travel. With height 100 and width 16 the track
    // runs from 16 to 84 and leaves 52 pixels; with maxTop 14 and top 7 the thumb starts at 16 +
    // 52 * 7 / 14 = 42.
    const int thumbTop = layout.trackTop + (track - thumb) * top / maxTop;
    layout.thumb = rectOf(left, thumbTop, client.right, thumbTop + thumb);
    return layout;
}

// Uses the height of the point alone, so callers check the scroll bar themselves. The space below
// the last item gives -1.
int listBoxItemAt(HWND window, const ListBoxData& list, POINT point) {
    RECT client;
    GetClientRect(window, &client);
    if (point.y < 0 || point.y >= client.bottom) {
        return -1;
    }
    const int index = list.topIndex() + point.y / listBoxItemHeight(window);
    return index < list.count() ? index : -1;
}

RECT listBoxItemRect(HWND window, const ListBoxData& list, int index) {
    RECT client;
    GetClientRect(window, &client);
    const ScrollBarLayout bar = listBoxScrollBar(window, list);
    const int height = listBoxItemHeight(window);
    // Relative to the first visible row, so items scrolled off above have negative positions.
    const int top = (index - list.topIndex()) * height;
    return rectOf(0, top, bar.shown ? bar.bar.left : client.right, top + height);
}

// Takes any value, so callers can pass the top plus or minus a step unchecked. The limit keeps the
// last page full, and nothing is repainted when the top stays the same.
void scrollListBoxTo(HWND window, ListBoxData& list, int top) {
    const int maxTop = std::max(0, list.count() - listBoxVisibleRows(window, list));
    const int wanted = std::clamp(top, 0, maxTop);
    if (wanted != list.topIndex()) {
        list.setTopIndex(wanted);
        InvalidateRect(window, nullptr, FALSE);
    }
}

// Scrolls just far enough to show the caret: with 5 rows from top 2, items 2 to 6 are visible, and
// a caret at 9 makes the top 5. It repaints even without scrolling, as the selection may have
// changed, and hands result back so that a message handler can return it directly.
LRESULT caretMoved(HWND window, ListBoxData& list, LRESULT result) {
    const int caret = list.caret();
    if (caret >= 0) {
        const int rows = listBoxVisibleRows(window, list);
        if (caret < list.topIndex()) {
            scrollListBoxTo(window, list, caret);
        } else if (caret >= list.topIndex() + rows) {
            scrollListBoxTo(window, list, caret - rows + 1);
        }
    }
    InvalidateRect(window, nullptr, FALSE);
    return result;
}

// SendMessage returns after the owner has handled the code, and the owner may have destroyed the
// list by then. Callers that go on afterwards must look up its data and view again.
void notifyListOwner(HWND window, UINT code) {
    const HWND parent = GetParent(window);
    if (parent) {
        SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(window)),
                    MAKELPARAM(window.value(), code));
    }
}

LRESULT listBoxViewMessage(HWND window, ListBoxData& list, UINT message, WPARAM wParam,
                           LPARAM lParam) {
    ListBoxView* view = listBoxView(window);
    if (view == nullptr) {
        return DefWindowProc(window, message, wParam, lParam);
    }
    switch (message) {
        case WM_PAINT:
            return paint(window, list);
        case WM_SETFONT:
            return setFont(window, *view, HFONT(wParam), LOWORD(lParam) != 0);
        case WM_GETFONT:
            return view->font.value();
        case WM_SETFOCUS:
            return focusChanged(window, *view, true);
        case WM_KILLFOCUS:
            return focusChanged(window, *view, false);
        case WM_ENABLE:
        case WM_SIZE:
            InvalidateRect(window, nullptr, TRUE);
            return 0;
        case WM_GETDLGCODE:
            // Asks the dialog code to leave arrow keys and characters to the list instead of using
            // them to move between controls.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_KEYDOWN:
            return listBoxKey(window, wParam);
        case WM_CHAR:
            return listBoxCharacter(window, static_cast<char>(wParam));
        case WM_TIMER:
            return listBoxTimer(window, wParam);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_LBUTTONUP:
        case WM_MOUSEMOVE:
            return listBoxMouse(window, message, wParam, lParam);
        case WM_MOUSEWHEEL:
            return listBoxWheel(window, list, wParam);
        case LB_SELITEMRANGE:
            return selectRange(window, list, wParam != 0, lParam);
        case LB_FINDSTRINGEXACT:
            return list.findExact(static_cast<std::int16_t>(wParam),
                                  reinterpret_cast<LPCSTR>(lParam));
        case LB_GETITEMRECT:
            return itemRect(window, list, static_cast<std::int16_t>(wParam), lParam);
        case LB_GETITEMHEIGHT:
            return view->itemHeight;
        case LB_SETITEMHEIGHT:
            // The lower limit matters because the height divides in the row calculations.
            view->itemHeight = std::clamp(static_cast<int>(LOWORD(lParam)), 1, 255);
            InvalidateRect(window, nullptr, TRUE);
            return LB_OKAY;
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace user
