// The dialog's item helpers: controls by id, their texts, numbers and
// check marks.
#include <cstdio>
#include <cstdlib>

#include "platform/user/dialogs/dialog_manager.h"

using namespace user;

// Reaches a dialog's controls by id: the other functions look the control up through GetDlgItem,
// then work on it with a window text call or a message. The lookup walks the dialog's direct
// children and returns the first whose id agrees in its low 16 bits, so -1 and 65535 name the same
// control. Numbers travel as decimal text through SetDlgItemText and GetDlgItemText.
HWND GetDlgItem(HWND dialog, int id) {
    const WORD wanted = static_cast<WORD>(id);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (static_cast<WORD>(GetDlgCtrlID(child)) == wanted) {
            return child;
        }
    }
    return HWND();
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    return SetWindowText(GetDlgItem(dialog, id), text);
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
    const HWND control = GetDlgItem(dialog, id);
    if (!control) {
        // Without a control the caller still gets an empty string, which GetDlgItemInt then reads
        // as no number.
        if (buffer != nullptr && size > 0) {
            buffer[0] = '\0';
        }
        return 0;
    }
    return GetWindowText(control, buffer, size);
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    char text[8];
    if (isSigned) {
        // The low 16 bits are read as signed, so 65535 is written as -1.
        std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<std::int16_t>(value)));
    } else {
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    }
    SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    char text[32];
    GetDlgItemText(dialog, id, text, sizeof text);
    const char* start = text;
    while (*start == ' ') {
        ++start;
    }
    char* end = nullptr;
    const long value = std::strtol(start, &end, 10);
    while (end != nullptr && *end == ' ') {
        ++end;
    }
    // Both ranges are 16-bit: 40000 fits only when isSigned is false, and 70000 fits neither.
    const long lowest = isSigned ? -32768 : 0;
    const long highest = isSigned ? 32767 : 65535;
    // With no digits strtol leaves end at start. A minus sign is refused for unsigned numbers,
    // even in "-0".
    const bool fits = end != start && end != nullptr && *end == '\0' && value >= lowest &&
                      value <= highest && (isSigned || *start != '-');
    if (translated != nullptr) {
        *translated = fits ? TRUE : FALSE;
    }
    return fits ? static_cast<UINT>(value) : 0;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND control = GetDlgItem(dialog, id);
    return control ? SendMessage(control, message, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    const HWND button = GetDlgItem(dialog, id);
    if (!button) {
        return FALSE;
    }
    SendMessage(button, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    const HWND button = GetDlgItem(dialog, id);
    return button ? static_cast<UINT>(SendMessage(button, BM_GETCHECK, 0, 0)) : 0;
}
