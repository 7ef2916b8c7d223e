// The dialog window: its class, the dialog manager's records, and what a
// dialog does with a message its procedure leaves (answers FALSE to).
#include <map>

#include "platform/gdi/rect_math.h"
#include "platform/user/controls/control_drawing.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/user/windows/window_class.h"
#include "platform/user/windows/window_table.h"

namespace user {

namespace {

// Keeps one DialogRecord per dialog, keyed by the window handle's value, and answers the dialog's
// messages with it. dialogWindowProc offers a message to the dialog's own procedure first and
// passes what that leaves to DefDlgProc. The focused control is saved when the dialog is
// deactivated and given back when it is activated or receives the focus. A record is added only
// after its window exists, so messages during creation find none and go to DefWindowProc.
std::map<std::uint16_t, DialogRecord> records;

bool isUsableControl(HWND dialog, HWND control) {
    return control && IsChild(dialog, control) && IsWindowEnabled(control) &&
           (GetWindowLong(control, GWL_STYLE) & WS_VISIBLE);
}

void restoreFocus(HWND dialog, DialogRecord& record) {
    HWND target = record.savedFocus;
    // The saved control may have been destroyed, hidden or disabled meanwhile; the first tab stop
    // then takes its place.
    if (!isUsableControl(dialog, target)) {
        target = GetNextDlgTabItem(dialog, HWND(), FALSE);
    }
    if (target) {
        giveFocus(dialog, target);
    } else {
        SetFocus(dialog);  // nothing to take the keys: the dialog takes them itself
    }
}

// The old system's three-dimensional look: bordered controls (edits, list
// boxes) sit in a sunken ring drawn on the dialog around them.
void paintSunkenRings(HWND dialog, HDC dc) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const DWORD style = static_cast<DWORD>(GetWindowLong(child, GWL_STYLE));
        if (!(style & WS_BORDER) || !(style & WS_VISIBLE)) {
            continue;
        }
        RECT area;
        GetWindowRect(child, &area);
        POINT origin{0, 0};
        ClientToScreen(dialog, &origin);
        // The child's screen rectangle is moved into the dialog's client coordinates, and
        // shrinking by -1 grows it a pixel on each side: 10 to 110 becomes 9 to 111.
        const RECT ring = shrunk(gdi::offsetBy(area, -origin.x, -origin.y), -1);
        drawEdges(dc, ring, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    }
}

LRESULT eraseDialog(HWND dialog, HDC dc) {
    RECT client;
    GetClientRect(dialog, &client);
    fillColour(dc, client, GetSysColor(COLOR_BTNFACE));
    paintSunkenRings(dialog, dc);
    return 1;
}

void closeWithCancel(HWND dialog) {
    const HWND cancel = GetDlgItem(dialog, IDCANCEL);
    // A dialog without a Cancel button still gets the command; a disabled one makes the close
    // request do nothing. Posting lets WM_CLOSE return before the command is handled.
    if (!cancel || IsWindowEnabled(cancel)) {
        PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel.value(), BN_CLICKED));
    }
}

LRESULT nextControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
    HWND target;
    // A nonzero low word in lParam makes wParam the target's handle; otherwise wParam is the
    // direction, nonzero for the previous tab stop.
    if (LOWORD(lParam) != 0) {
        target = HWND(wParam);
    } else {
        target = GetNextDlgTabItem(dialog, controlOf(dialog, GetFocus()), wParam != 0);
    }
    if (isUsableControl(dialog, target)) {
        giveFocus(dialog, target);
        showDefaultButton(dialog);
    }
    return 0;
}

}  // namespace

LRESULT dialogWindowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    const DialogRecord* record = findDialog(dialog);
    if (record != nullptr && record->procedure != nullptr && message != WM_INITDIALOG) {
        const BOOL answer = record->procedure(dialog, message, wParam, lParam);
        // A zero answer means the message was left, so DefDlgProc runs. It looks the record up
        // itself, as the procedure may have destroyed the dialog.
        if (answer) {
            return answer;
        }
    }
    return DefDlgProc(dialog, message, wParam, lParam);
}

DialogRecord* findDialog(HWND dialog) {
    // The pointer stays valid while other dialogs come and go, since std::map does not move its
    // elements; erasing this dialog's record ends it.
    const auto found = records.find(dialog.value());
    return found != records.end() ? &found->second : nullptr;
}

DialogRecord& addDialog(HWND dialog) {
    // A handle value used again gets a fresh record, with nothing left of the old state.
    return records.insert_or_assign(dialog.value(), DialogRecord{}).first->second;
}

void forgetDialog(HWND dialog) {
    records.erase(dialog.value());
}

void clearDialogs() {
    records.clear();
}

HWND openModalDialog() {
    for (HWND window : topLevelWindows()) {
        const DialogRecord* record = findDialog(window);
        if (record != nullptr && record->modal && !record->ended)
            return window;
    }
    return HWND();
}

}  // namespace user

using namespace user;

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogRecord* record = findDialog(dialog);
    if (record == nullptr) {
        return DefWindowProc(dialog, message, wParam, lParam);
    }
    switch (message) {
        case WM_ERASEBKGND:
            return eraseDialog(dialog, HDC(wParam));
        case WM_CLOSE:
            closeWithCancel(dialog);
            return 0;
        case WM_ACTIVATE:
            if (wParam == WA_INACTIVE) {
                const HWND focus = controlOf(dialog, GetFocus());
                // When the focus is outside the dialog, the control saved earlier is kept.
                if (focus) {
                    record->savedFocus = focus;
                }
            } else {
                restoreFocus(dialog, *record);
            }
            return 0;
        case WM_SETFOCUS:
            restoreFocus(dialog, *record);
            return 0;
        case WM_NEXTDLGCTL:
            return nextControl(dialog, wParam, lParam);
        case DM_GETDEFID:
            return record->hasDefaultId ? MAKELPARAM(record->defaultId, DC_HASDEFID) : 0;
        case DM_SETDEFID:
            record->defaultId = wParam;
            record->hasDefaultId = true;
            showDefaultButton(dialog);
            return TRUE;
        case WM_GETFONT:
            return record->font.value();
        case WM_DESTROY:
            if (record->font) {
                DeleteObject(record->font);
                // A modal record outlives this message, so it must not keep the deleted font's
                // handle.
                record->font = HFONT();
            }
            if (!record->modal) {
                // This erases what record points to, so nothing after it may use record.
                forgetDialog(dialog);
            }
            return 0;
        default:
            return DefWindowProc(dialog, message, wParam, lParam);
    }
}
