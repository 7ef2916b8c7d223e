// The drop-down combo list: a closed box with the selected text and an
// arrow button, and a top-level list box popup below it while open. The
// box keeps the focus and, while open, the capture, so the dialog stays
// active and every click reaches the box, which hands clicks inside the
// popup on to it.
#include <algorithm>
#include <map>

#include "platform/ctl3d/ctl3d_look.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls/combobox_class.h"
#include "platform/user/controls/control_painting.h"
#include "platform/user/controls/list_controls.h"
#include "platform/user/controls/listbox_class.h"
#include "platform/user/controls/listbox_view.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/windows/compositor.h"
#include "platform/user/windows/window_class.h"

namespace user {

namespace {

// The items and the current selection live in the popup list box, not here; this record holds only
// what the closed box and the opening and closing need.
struct ComboBox {
    HWND list;
    HFONT font;
    int droppedHeight = 0;  // the created height: box and open list together
    bool dropped = false;
    bool focused = false;
    // The selection that counts as settled while the list is open: cancelling goes back to it, and
    // closing reports a change only against it.
    int selectionAtOpen = -1;
    WPARAM closingKey = 0;  // Enter or Escape that closed it, until its character
};

std::map<std::uint16_t, ComboBox> combos;

ComboBox* comboOf(HWND window) {
    auto found = combos.find(window.value());
    return found == combos.end() ? nullptr : &found->second;
}

void notifyOwner(HWND combo, UINT code) {
    const HWND parent = GetParent(combo);
    // The control id travels in wParam, and the combo's handle and the code share lParam as low
    // and high word. SendMessage returns only after the owner has handled it, so the owner may
    // have changed or destroyed the combo by then.
    if (parent) {
        SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(combo)),
                    MAKELPARAM(combo.value(), code));
    }
}

int itemHeight(const ComboBox& box) {
    // At least 1, also when the list answers with an error, because dropDownRect divides by it.
    return std::max<int>(1, static_cast<int>(SendMessage(box.list, LB_GETITEMHEIGHT, 0, 0)));
}

int closedHeight(const ComboBox& box) {
    return itemHeight(box) + 6;
}

void fitClosedHeight(HWND combo, const ComboBox& box) {
    // Only the height changes; SWP_NOMOVE and SWP_NOZORDER keep the place and the stacking, and
    // the width is passed back as it was.
    RECT outer;
    GetWindowRect(combo, &outer);
    SetWindowPos(combo, HWND(), 0, 0, outer.right - outer.left, closedHeight(box),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int selection(const ComboBox& box) {
    return static_cast<int>(SendMessage(box.list, LB_GETCURSEL, 0, 0));
}

int count(const ComboBox& box) {
    return static_cast<int>(SendMessage(box.list, LB_GETCOUNT, 0, 0));
}

// The open list's place on the screen: below the box, or above it when
// the screen ends first.
RECT dropDownRect(HWND combo, const ComboBox& box) {
    RECT outer;
    GetWindowRect(combo, &outer);
    const int row = itemHeight(box);
    // With a created height of 100 and rows of 16, the closed box takes 22 and the border 2, so 76
    // / 16 = 4 rows fit. Ten items then show 4 rows in a height of 66, and an empty list still
    // shows one.
    const int roomRows = std::max(1, (box.droppedHeight - closedHeight(box) - 2) / row);
    const int rows = std::clamp(count(box), 1, roomRows);
    const int height = rows * row + 2;
    int top = outer.bottom;
    // The list goes above only when it fits there; when neither side has the room it stays below.
    if (top + height > screenSize().cy && outer.top - height >= 0) {
        top = outer.top - height;
    }
    return rectOf(outer.left, top, outer.right, top + height);
}

void drop(HWND combo) {
    ComboBox* box = comboOf(combo);
    if (box == nullptr || box->dropped) {
        return;
    }
    notifyOwner(combo, CBN_DROPDOWN);
    // The owner may have destroyed the combo or opened it itself while handling CBN_DROPDOWN, so
    // the record is looked up again. The place is worked out only afterwards, so items added by
    // that handler count towards the height.
    box = comboOf(combo);
    if (box == nullptr || box->dropped) {
        return;
    }
    const RECT place = dropDownRect(combo, *box);
    box->dropped = true;
    box->selectionAtOpen = selection(*box);
    SetWindowPos(box->list, HWND_TOPMOST, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    SendMessage(box->list, LB_SETTOPINDEX, 0, 0);
    SendMessage(box->list, LB_SETCURSEL, static_cast<WPARAM>(box->selectionAtOpen), 0);
    // From here on clicks anywhere arrive at mouse(), which is how a click outside closes the
    // list.
    SetCapture(combo);
    InvalidateRect(combo, nullptr, FALSE);
}

// accept: the item the open list shows becomes the selection; otherwise
// the selection returns to the one it had when the list opened.
void closeUp(HWND combo, bool accept) {
    ComboBox* box = comboOf(combo);
    if (box == nullptr || !box->dropped) {
        return;
    }
    // Cleared before anything else, so that a second call, say from a loss of focus during the
    // messages below, returns at once.
    box->dropped = false;
    // Copied out because the owner's handlers may destroy the combo; the record is not touched
    // after the first notification.
    const HWND list = box->list;
    const int before = box->selectionAtOpen;
    if (!accept) {
        SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(before), 0);
    }
    const int after = selection(*box);
    ShowWindow(list, SW_HIDE);
    if (GetCapture() == combo) {
        ReleaseCapture();
    }
    InvalidateRect(combo, nullptr, FALSE);
    notifyOwner(combo, CBN_CLOSEUP);
    // A cancelled list has its old selection back by now, so only an accepted, different item is
    // reported.
    if (after != before) {
        notifyOwner(combo, CBN_SELCHANGE);
    }
}

void selectByKey(HWND combo, ComboBox& box, int index) {
    const int before = selection(box);
    // Covers a key with no target, an empty list and a move that stays on the same item; none of
    // them notifies the owner.
    if (index < 0 || index >= count(box) || index == before) {
        return;
    }
    SendMessage(box.list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    if (box.dropped) {
        // This choice is reported at once, so it becomes the settled one. Closing then does not
        // report it again, and Escape returns to it instead of the item from before the list
        // opened.
        box.selectionAtOpen = index;
    }
    InvalidateRect(combo, nullptr, FALSE);
    notifyOwner(combo, CBN_SELCHANGE);
}

void toggle(HWND combo, const ComboBox& box) {
    if (box.dropped) {
        // Closing by key accepts the item the list shows, unlike a click outside, which cancels.
        closeUp(combo, true);
    } else {
        drop(combo);
    }
}

LRESULT keyDown(HWND combo, ComboBox& box, WPARAM key) {
    if (key == VK_F4) {
        toggle(combo, box);
    } else if (box.dropped && (key == VK_RETURN || key == VK_ESCAPE)) {
        // Stored before closeUp, whose notifications may destroy the combo.
        box.closingKey = key;
        closeUp(combo, key == VK_RETURN);
    } else if (const ListBoxData* list = listBoxData(box.list)) {
        selectByKey(combo, box, listBoxKeyTarget(box.list, *list, selection(box), key));
    }
    return 0;
}

LRESULT character(HWND combo, ComboBox& box, WPARAM wParam) {
    const auto byte = static_cast<unsigned char>(wParam);
    // Enter and Escape have the same number as key and as character (13 and 27), so the character
    // that follows the closing key can be recognised and swallowed.
    if (box.closingKey == wParam) {
        box.closingKey = 0;
        return 0;
    }
    const ListBoxData* list = listBoxData(box.list);
    // Control characters and the space never start a search.
    if (list == nullptr || byte <= ' ') {
        return 0;
    }
    const char prefix[2] = {static_cast<char>(byte), 0};
    const LRESULT found = list->findPrefix(selection(box), prefix);
    if (found != LB_ERR) {
        selectByKey(combo, box, static_cast<int>(found));
    }
    return 0;
}

LRESULT dialogCode(const ComboBox& box, WPARAM key) {
    LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    // An open list claims each key but Tab, so that Enter and Escape close the list and not the
    // dialog. The claim on the closing key lasts until its character has come, although the list
    // is closed by then.
    if ((box.dropped && key != VK_TAB) || (box.closingKey != 0 && box.closingKey == key)) {
        code |= DLGC_WANTALLKEYS;
    }
    return code;
}

// Whether the point of a captured mouse message lies on the drop-down;
// inList is the point in the drop-down's client coordinates either way.
bool onDropDown(HWND combo, const ComboBox& box, LPARAM lParam, POINT& inList) {
    POINT point{static_cast<std::int16_t>(LOWORD(lParam)),
                static_cast<std::int16_t>(HIWORD(lParam))};
    ClientToScreen(combo, &point);
    RECT listRect;
    GetWindowRect(box.list, &listRect);
    // The test is made in screen coordinates against the popup's whole window, border included,
    // before the point is turned into the popup's own coordinates.
    const bool inside = PtInRect(&listRect, point) != FALSE;
    ScreenToClient(box.list, &point);
    inList = point;
    return inside;
}

LRESULT mouse(HWND combo, ComboBox& box, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindowEnabled(combo)) {
        return 0;
    }
    const bool press = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK;
    if (!box.dropped) {
        if (press) {
            // The focus comes first because an open list closes when the combo loses it. drop
            // looks the record up again, so it copes if the owner destroyed the combo meanwhile.
            if (GetFocus() != combo) {
                SetFocus(combo);
            }
            drop(combo);
        }
        return 0;
    }
    POINT inList{};
    const HWND list = box.list;
    const bool inside = onDropDown(combo, box, lParam, inList);
    const ListBoxView* listView = listBoxView(list);
    const bool listDragging = listView != nullptr && listView->drag != ListBoxView::Drag::None;
    // During a drag that began in the popup, moves and the release go on to it even from outside,
    // or the drag would never end. A press outside, also one on the closed box, cancels instead.
    if (inside || (!press && listDragging)) {
        // A double click is handed on as a plain press.
        SendMessage(list, press ? WM_LBUTTONDOWN : message, wParam,
                    MAKELPARAM(static_cast<WORD>(inList.x), static_cast<WORD>(inList.y)));
    } else if (press) {
        closeUp(combo, false);
    }
    return 0;
}

void paintBox(HWND combo, const ComboBox& box, HDC dc) {
    RECT client;
    GetClientRect(combo, &client);
    const int button = std::min<int>(GetSystemMetrics(SM_CXVSCROLL), client.right);
    // The field runs one pixel under the button, so that the two share one border line.
    const RECT field = rectOf(0, 0, client.right - button + 1, client.bottom);
    fillColour(dc, field, GetSysColor(COLOR_WINDOW));
    if (ctl3d::lookActive()) {
        ctl3d::drawSunkenEdge(dc, field);
    } else {
        const HBRUSH frame = CreateSolidBrush(RGB(0, 0, 0));
        FrameRect(dc, &field, frame);
        DeleteObject(frame);
    }
    const RECT arrow = rectOf(client.right - button, 0, client.right, client.bottom);
    drawButtonBox(dc, arrow, box.dropped);
    drawArrowGlyph(dc, arrow, false);

    const RECT text = rectOf(2, 2, field.right - 2, client.bottom - 2);
    // While the list is open the highlight is left to the popup, and the closed box shows plain
    // text.
    const bool highlighted = box.focused && !box.dropped;
    if (highlighted) {
        fillColour(dc, text, GetSysColor(COLOR_HIGHLIGHT));
    }
    const ListBoxData* list = listBoxData(box.list);
    const int selected = selection(box);
    // With nothing selected the index is negative and the text stays blank.
    if (list != nullptr && selected >= 0) {
        const std::string& shown = list->items()[selected].text;
        const HGDIOBJ previous = box.font ? SelectObject(dc, box.font) : HGDIOBJ();
        SetBkMode(dc, TRANSPARENT);
        COLORREF colour = GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
        if (!IsWindowEnabled(combo)) {
            colour = GetSysColor(COLOR_GRAYTEXT);
        }
        SetTextColor(dc, colour);
        TextOut(dc, text.left + 1, text.top + 1, shown.c_str(), static_cast<int>(shown.size()));
        if (previous) {
            SelectObject(dc, previous);
        }
    }
    if (box.focused) {
        drawFocusRectangle(dc, text, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
}

LRESULT paint(HWND combo, const ComboBox& box) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(combo, &ps);
    if (dc) {
        paintBox(combo, box, dc);
    }
    EndPaint(combo, &ps);
    return 0;
}

LRESULT create(HWND combo, const CREATESTRUCT& create) {
    const DWORD style = static_cast<DWORD>(create.style);
    // LBS_NOINTEGRALHEIGHT keeps the list box from rounding the height that dropDownRect gives it.
    DWORD listStyle = WS_POPUP | WS_BORDER | LBS_NOINTEGRALHEIGHT | (style & WS_VSCROLL);
    if (style & CBS_SORT) {
        listStyle |= LBS_SORT;
    }
    const HWND list =
        CreateWindowEx(WS_EX_TOPMOST, listBoxClassName, "", listStyle, 0, 0,
                       std::max<int>(1, create.cx), 1, combo, HMENU(), create.hInstance, nullptr);
    if (!list) {
        // Returning -1 from WM_CREATE makes the window's creation fail; no record has been stored
        // yet.
        return -1;
    }
    makeComboDropDown(list, combo);
    ComboBox& box = combos.insert_or_assign(combo.value(), ComboBox{}).first->second;
    box.list = list;
    // The height asked for covers box and open list, and has to be kept here because
    // fitClosedHeight shrinks the window next.
    box.droppedHeight = create.cy;
    if (style & WS_VSCROLL) {
        // The scroll bar belongs to the popup, which got the style above; left on the combo, the
        // closed box would have one too.
        SetWindowLong(combo, GWL_STYLE, static_cast<LONG_PTR>(style & ~WS_VSCROLL));
    }
    fitClosedHeight(combo, box);
    return 0;
}

LRESULT setFont(HWND combo, ComboBox& box, WPARAM font, LPARAM redraw) {
    box.font = HFONT(font);
    // The list gets the font before the box is fitted, because the closed height is computed from
    // the list's item height.
    SendMessage(box.list, WM_SETFONT, font, 0);
    fitClosedHeight(combo, box);
    if (LOWORD(redraw)) {
        InvalidateRect(combo, nullptr, TRUE);
    }
    return 0;
}

LRESULT focusChanged(HWND combo, ComboBox& box, bool focused) {
    box.focused = focused;
    if (!focused) {
        // Losing the focus cancels an open list, so the owner hears CBN_CLOSEUP before
        // CBN_KILLFOCUS.
        closeUp(combo, false);
    }
    InvalidateRect(combo, nullptr, FALSE);
    notifyOwner(combo, focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
    return 0;
}

LRESULT droppedRect(HWND combo, const ComboBox& box, LPARAM out) {
    if (out == 0) {
        return CB_ERR;
    }
    RECT outer;
    GetWindowRect(combo, &outer);
    // The answer spans both parts: a box from 100 to 122 with its list from 122 to 188 gives 100
    // to 188, and with the list above from 34 to 100 it gives 34 to 122.
    const RECT below = dropDownRect(combo, box);
    *reinterpret_cast<RECT*>(out) = rectOf(outer.left, std::min(outer.top, below.top), outer.right,
                                           std::max(outer.bottom, below.bottom));
    return CB_OKAY;
}

// The list box message that does each combo box message's job, and
// whether the box shows a change.
struct ListMessage {
    UINT combo;
    UINT list;
    bool repaints;
};

// A message listed here goes to the list with both parameters as they came, and the list's answer
// goes back unchanged. A new message needs only a row, with repaints true if it can change the
// shown text or selection.
constexpr ListMessage listMessages[] = {
    {CB_ADDSTRING, LB_ADDSTRING, true},
    {CB_INSERTSTRING, LB_INSERTSTRING, true},
    {CB_DELETESTRING, LB_DELETESTRING, true},
    {CB_RESETCONTENT, LB_RESETCONTENT, true},
    {CB_DIR, LB_DIR, true},
    {CB_SETCURSEL, LB_SETCURSEL, true},
    {CB_SELECTSTRING, LB_SELECTSTRING, true},
    {CB_SETITEMDATA, LB_SETITEMDATA, false},
    {CB_GETITEMDATA, LB_GETITEMDATA, false},
    {CB_GETCOUNT, LB_GETCOUNT, false},
    {CB_GETCURSEL, LB_GETCURSEL, false},
    {CB_GETLBTEXT, LB_GETTEXT, false},
    {CB_GETLBTEXTLEN, LB_GETTEXTLEN, false},
    {CB_FINDSTRING, LB_FINDSTRING, false},
    {CB_FINDSTRINGEXACT, LB_FINDSTRINGEXACT, false},
};

LRESULT comboMessage(HWND combo, ComboBox& box, UINT message, WPARAM wParam, LPARAM lParam) {
    for (const ListMessage& forwarded : listMessages) {
        if (forwarded.combo == message) {
            const LRESULT result = SendMessage(box.list, forwarded.list, wParam, lParam);
            // Adding or deleting items can shift the selected index, so the settled selection is
            // read again. Cancelling then keeps what the program chose, and closing does not
            // report it as the user's change.
            if (box.dropped && forwarded.repaints) {
                box.selectionAtOpen = selection(box);  // the program's choice is no hover
            }
            if (forwarded.repaints) {
                InvalidateRect(combo, nullptr, FALSE);
            }
            return result;
        }
    }
    switch (message) {
        case CB_GETITEMHEIGHT:
            return itemHeight(box);
        case CB_SHOWDROPDOWN:
            if (wParam) {
                drop(combo);
            } else {
                // Closing by message cancels, so an item merely pointed at is not taken.
                closeUp(combo, false);
            }
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return box.dropped ? TRUE : FALSE;
        case CB_GETDROPPEDCONTROLRECT:
            return droppedRect(combo, box, lParam);
        default:
            return DefWindowProc(combo, message, wParam, lParam);
    }
}

LRESULT windowMessage(HWND combo, ComboBox& box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            return paint(combo, box);
        case WM_ERASEBKGND:
            // paintBox fills the box itself, so erasing first would only flicker.
            return 1;
        case WM_SETFONT:
            return setFont(combo, box, wParam, lParam);
        case WM_GETFONT:
            return box.font.value();
        case WM_SETFOCUS:
            return focusChanged(combo, box, true);
        case WM_KILLFOCUS:
            return focusChanged(combo, box, false);
        case WM_ENABLE:
            InvalidateRect(combo, nullptr, FALSE);
            return 0;
        case WM_GETDLGCODE:
            return dialogCode(box, wParam);
        case WM_KEYDOWN:
            return keyDown(combo, box, wParam);
        case WM_KEYUP:
            // Forgets the closing key on its release even if no character came, so that a later
            // Enter or Escape is not swallowed.
            if (wParam == box.closingKey) {
                box.closingKey = 0;
            }
            return 0;
        case WM_SYSKEYDOWN:
            // Alt with the up or down arrow opens or closes the list, as F4 does.
            if (wParam == VK_DOWN || wParam == VK_UP) {
                toggle(combo, box);
                return 0;
            }
            return DefWindowProc(combo, message, wParam, lParam);
        case WM_CHAR:
            return character(combo, box, wParam);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_LBUTTONUP:
        case WM_MOUSEMOVE:
            return mouse(combo, box, message, wParam, lParam);
        default:
            return comboMessage(combo, box, message, wParam, lParam);
    }
}

}  // namespace

LRESULT comboBoxProcedure(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handled ahead of the lookup, as the record does not exist until create stores it.
    if (message == WM_CREATE) {
        return create(combo, *reinterpret_cast<const CREATESTRUCT*>(lParam));
    }
    ComboBox* box = comboOf(combo);
    if (box == nullptr) {
        return DefWindowProc(combo, message, wParam, lParam);
    }
    if (message == WM_DESTROY) {
        // The handle is copied out before the record goes. Erasing first means that messages sent
        // while the popup is destroyed find no combo and get the default handling.
        const HWND list = box->list;
        combos.erase(combo.value());
        if (GetCapture() == combo) {
            ReleaseCapture();
        }
        DestroyWindow(list);
        return 0;
    }
    return windowMessage(combo, *box, message, wParam, lParam);
}

void clearComboBoxes() {
    // Drops the records only; neither the combos' windows nor their popups are destroyed here.
    combos.clear();
}

void comboDropDownChose(HWND combo, int index) {
    ComboBox* box = comboOf(combo);
    if (box == nullptr || !box->dropped) {
        return;
    }
    // The item is selected first, so closeUp finds it in the list and reports CBN_SELCHANGE if it
    // differs from the settled one. A choice for a list that is already closed is ignored.
    SendMessage(box->list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    closeUp(combo, true);
}

HWND comboDropDownOf(HWND combo) {
    const ComboBox* box = comboOf(combo);
    // No window when the handle is not a live combo's; otherwise the popup, whether open or
    // hidden.
    return box == nullptr ? HWND() : box->list;
}

}  // namespace user
