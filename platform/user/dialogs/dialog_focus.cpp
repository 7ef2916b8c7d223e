// The dialog's controls as the dialog manager sees them: their codes, the
// control that has the focus, and the look of the default push button.
#include "platform/user/dialogs/dialog_manager.h"

namespace user {

namespace {

bool isPushButton(LRESULT code) {
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

}  // namespace

// A recorded dialog answers with its record's items in their order, leaving out those destroyed or
// moved to another parent. Other windows give their direct children in sibling order.
std::vector<HWND> controlsOf(HWND dialog) {
    std::vector<HWND> controls;
    if (const DialogRecord* record = findDialog(dialog)) {
        for (HWND item : record->items) {
            if (IsWindow(item) && GetParent(item) == dialog) {
                controls.push_back(item);
            }
        }
        return controls;
    }
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        controls.push_back(child);
    }
    return controls;
}

// With a message, the control can answer for that very key; without one, it gives its general
// code.
LRESULT dialogCodeOf(HWND control, MSG* msg) {
    const WPARAM key = msg != nullptr ? msg->wParam : 0;
    return SendMessage(control, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(msg));
}

// Climbs to the dialog's direct child, so the edit field inside a combo box gives the combo box.
// The dialog itself, and anything reached through a window that is not a child, gives null.
HWND controlOf(HWND dialog, HWND window) {
    if (!dialog || window == dialog) {
        return HWND();
    }
    for (HWND current = window; current;) {
        const HWND parent = GetParent(current);
        const bool child = (GetWindowLong(current, GWL_STYLE) & WS_CHILD) != 0;
        if (!child) {
            return HWND();
        }
        if (parent == dialog) {
            return current;
        }
        current = parent;
    }
    return HWND();
}

void giveFocus(HWND, HWND control) {
    SetFocus(control);
    // The focus is checked again because a control may pass it on while receiving it. The range 0
    // to 0xFFFF selects the whole text, so typing replaces it.
    if (GetFocus() == control && (dialogCodeOf(control) & DLGC_HASSETSEL)) {
        SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    }
}

void showDefaultButton(HWND dialog) {
    const DialogRecord* record = findDialog(dialog);
    if (record == nullptr) {
        return;
    }
    // A push button with the focus takes the default look; otherwise the button with the record's
    // default id has it. If neither exists, no button keeps it.
    HWND shown = controlOf(dialog, GetFocus());
    if (!shown || !isPushButton(dialogCodeOf(shown))) {
        shown = record->hasDefaultId ? GetDlgItem(dialog, record->defaultId) : HWND();
    }
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const LRESULT code = dialogCodeOf(child);
        // Only buttons whose look has to change get BM_SETSTYLE, which spares the others a
        // repaint.
        if ((code & DLGC_DEFPUSHBUTTON) && child != shown) {
            SendMessage(child, BM_SETSTYLE, static_cast<WPARAM>(BS_PUSHBUTTON), TRUE);
        } else if ((code & DLGC_UNDEFPUSHBUTTON) && child == shown) {
            SendMessage(child, BM_SETSTYLE, static_cast<WPARAM>(BS_DEFPUSHBUTTON), TRUE);
        }
    }
}

// The command goes out even if no control has this id, with a null handle in the low word. A
// dialog without a Cancel button can thus still receive IDCANCEL.
void sendCommand(HWND dialog, int id) {
    const HWND control = GetDlgItem(dialog, id);
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id),
                MAKELPARAM(control.value(), static_cast<WORD>(BN_CLICKED)));
}

}  // namespace user
