/*
 * Receives the messages of a list box window and turns them into calls on its ListBoxData. The
 * data lives in a map keyed by the window's handle value, filled on WM_CREATE and emptied on
 * WM_DESTROY, and other code reaches it through listBoxData. Messages about items, selection and
 * caret are answered here; the rest go on to listBoxViewMessage, which works on a second map of
 * view state kept in step with this one. Changes end in changed or caretMoved, so that the window
 * is repainted after its data.
 */
#include "platform/user/controls/listbox_class.h"

#include <map>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/listbox_view.h"
#include "platform/user/windows/window_class.h"

namespace user {

namespace {

// Keyed by handle value. A map entry stays at its address while others come and go, so a
// ListBoxData pointer holds until its own window is destroyed or clearListBoxes runs.
std::map<std::uint16_t, ListBoxData> lists;

// Keeps the low 16 bits and extends their sign, so a wParam of 0xFFFF becomes -1, which insert
// takes as the end and the searches as "from the top".
int indexFrom(WPARAM wParam) {
    return static_cast<std::int16_t>(wParam);
}

// Repaints after a change to the items. Index 0 and a remaining count of 0 are successes, so the
// test is against LB_ERR and not for a positive result.
LRESULT changed(HWND window, LRESULT result) {
    if (result != LB_ERR) {
        InvalidateRect(window, nullptr, TRUE);
    }
    return result;
}

LRESULT eraseBackground(HWND window, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    const HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    // A nonzero answer to WM_ERASEBKGND says that the background has been erased.
    return 1;
}

LRESULT handleListMessage(HWND window, ListBoxData& list, UINT message, WPARAM wParam,
                          LPARAM lParam) {
    const LPCSTR text = reinterpret_cast<LPCSTR>(lParam);
    const int index = indexFrom(wParam);
    switch (message) {
        case LB_ADDSTRING:
            return changed(window, list.add(text));
        case LB_INSERTSTRING:
            return changed(window, list.insert(index, text));
        case LB_DELETESTRING:
            return changed(window, list.remove(index));
        case LB_RESETCONTENT:
            list.clear();
            // clear returns nothing, so LB_OKAY is passed to make changed repaint.
            return changed(window, LB_OKAY);
        case LB_DIR:
            return changed(window, addDirectoryListing(list, wParam, text));
        case LB_GETCOUNT:
            return list.count();
        case LB_GETTEXT:
            return list.copyText(index, reinterpret_cast<LPSTR>(lParam));
        case LB_GETTEXTLEN:
            return list.textLength(index);
        case LB_FINDSTRING:
            return list.findPrefix(index, text);
        case LB_SELECTSTRING: {
            const LRESULT found = list.findPrefix(index, text);
            // With no match the selection stays as it was. Calling setCurrentSelection with LB_ERR
            // instead would clear it.
            return found == LB_ERR ? LB_ERR
                                   : caretMoved(window, list,
                                                list.setCurrentSelection(static_cast<int>(found)));
        }
        case LB_SETCURSEL:
            // Goes through caretMoved and not changed: an index of -1 clears the selection yet
            // answers LB_ERR, and the window must still be repainted.
            return caretMoved(window, list, list.setCurrentSelection(index));
        case LB_GETCURSEL:
            return list.currentSelection();
        case LB_SETSEL:
            // Here wParam is the new state and the index sits in the low word of lParam. Its sign
            // is kept so that 0xFFFF reaches setSelected as -1, meaning every item.
            return changed(
                window,
                list.setSelected(wParam != 0,
                                 static_cast<int>(static_cast<std::int16_t>(LOWORD(lParam)))));
        case LB_GETSEL:
            return list.isSelected(index);
        case LB_GETSELCOUNT:
            return list.selectedCount();
        case LB_GETSELITEMS:
            return list.selectedItems(wParam, reinterpret_cast<int*>(lParam));
        case LB_GETITEMDATA:
            return list.itemData(index);
        case LB_SETITEMDATA:
            return list.setItemData(index, static_cast<DWORD>(lParam));
        case LB_GETTOPINDEX:
            return list.topIndex();
        case LB_SETTOPINDEX:
            // scrollListBoxTo clamps without reporting, so a bad index has to be refused first. A
            // valid index near the end is accepted but may not become the top: with 10 items and 4
            // visible rows, asking for 9 gives 6.
            if (index < 0 || index >= list.count()) {
                return LB_ERR;
            }
            scrollListBoxTo(window, list, index);
            return LB_OKAY;
        case LB_GETCARETINDEX:
            return list.caret();
        case LB_SETCARETINDEX:
            return caretMoved(window, list, list.setCaret(index));
        default:
            return listBoxViewMessage(window, list, message, wParam, lParam);
    }
}

}  // namespace

LRESULT listBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
            // The data must exist before the view is made, because createListBoxView can resize
            // the window and so send messages back to this procedure. Assigning also replaces an
            // entry left under a reused handle value.
            lists.insert_or_assign(window.value(), ListBoxData(static_cast<DWORD>(create->style)));
            createListBoxView(window, static_cast<DWORD>(create->style));
            return 0;
        }
        case WM_DESTROY:
            lists.erase(window.value());
            forgetListBoxView(window);
            return 0;
        case WM_ERASEBKGND:
            return eraseBackground(window, HDC(wParam));
        default:
            break;
    }
    ListBoxData* list = listBoxData(window);
    // Messages that arrive before WM_CREATE or after WM_DESTROY find no data and get the default
    // handling.
    if (list == nullptr) {
        return DefWindowProc(window, message, wParam, lParam);
    }
    return handleListMessage(window, *list, message, wParam, lParam);
}

ListBoxData* listBoxData(HWND window) {
    auto found = lists.find(window.value());
    return found == lists.end() ? nullptr : &found->second;
}

// Drops the data and the view state together, since the message handling expects a window to have
// both.
void clearListBoxes() {
    lists.clear();
    clearListBoxViews();
}

}  // namespace user
