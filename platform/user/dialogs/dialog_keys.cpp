// The dialog keys: Tab and Shift+Tab over the tab stops, the arrow keys
// within a group, Enter for the default button, Escape for Cancel, and the
// mnemonics ("&x" in a control's text).
#include <cctype>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/user/dialogs/dialog_manager.h"

namespace user {

namespace {

// Turns keyboard messages into focus moves and commands. IsDialogMessage finds the control with
// the focus and hands key presses to takeKey and characters to takeCharacter; what neither takes
// is translated and dispatched as usual. The focused control can claim keys for itself through its
// dialog code. Searches for the next control run over the list from controlsOf, wrap round at its
// ends and pass over hidden or disabled controls. No state is kept here between calls.
DWORD styleOf(HWND window) {
    return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
}

// The control's own state: a dialog's controls count as shown while the
// dialog is still hidden during WM_INITDIALOG.
bool usable(HWND control) {
    return (styleOf(control) & WS_VISIBLE) && IsWindowEnabled(control);
}

int indexOf(const std::vector<HWND>& controls, HWND control) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i] == control) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool isStaticClass(HWND control) {
    char name[16];
    return GetClassName(control, name, sizeof name) > 0 && lstrcmpi(name, "static") == 0;
}

// The letter after a single "&", upper-cased; 0 when there is none. The
// text of an edit or a list is the user's, never a mnemonic.
char mnemonicOf(HWND control) {
    if ((dialogCodeOf(control) & (DLGC_HASSETSEL | DLGC_WANTCHARS)) ||
        (isStaticClass(control) && (styleOf(control) & SS_NOPREFIX))) {
        return 0;
    }
    char text[256];
    const int length = GetWindowText(control, text, sizeof text);
    // Stopping one short of the end leaves a final "&" without a letter. A doubled "&" stands for
    // itself and both halves are skipped: "A && &b" gives 'B'.
    for (int i = 0; i + 1 < length; ++i) {
        if (text[i] != '&') {
            continue;
        }
        if (text[i + 1] != '&') {
            return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
        }
        ++i;
    }
    return 0;
}

// A label hands its mnemonic on to the next control that can take input.
HWND partnerOf(const std::vector<HWND>& controls, int label) {
    // Starts after the label, wraps past the end and stops before reaching the label again. A
    // label followed by another label passes on to the first usable control beyond both.
    for (std::size_t step = 1; step < controls.size(); ++step) {
        const HWND candidate = controls[(label + step) % controls.size()];
        if (usable(candidate) && !(dialogCodeOf(candidate) & DLGC_STATIC)) {
            return candidate;
        }
    }
    return HWND();
}

void pressButton(HWND button) {
    SendMessage(button, WM_KEYDOWN, VK_SPACE, 0);
    SendMessage(button, WM_KEYUP, VK_SPACE, 0);
}

bool takeMnemonic(HWND dialog, HWND focus, char key) {
    const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
    // mnemonicOf answers 0 for a control without a mnemonic, so a zero key would match each of
    // those.
    if (wanted == 0 || wanted == ' ') {
        return false;
    }
    const std::vector<HWND> controls = controlsOf(dialog);
    const int start = indexOf(controls, focus);
    for (std::size_t step = 1; step <= controls.size(); ++step) {
        // An unknown focus gives start -1, so the first step looks at index 0. With the focus at 2
        // of 4 controls the order is 3, 0, 1, 2: the focused control comes last, which lets a
        // repeated letter go round the controls that share it.
        const int at = static_cast<int>((start + step) % controls.size());
        const HWND control = controls[at];
        if (!usable(control) || mnemonicOf(control) != wanted) {
            continue;
        }
        const LRESULT code = dialogCodeOf(control);
        if (code & DLGC_STATIC) {
            if (const HWND partner = partnerOf(controls, at)) {
                giveFocus(dialog, partner);
            }
        } else if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            sendCommand(dialog, GetDlgCtrlID(control));
        } else {
            giveFocus(dialog, control);
            if (code & DLGC_BUTTON) {
                pressButton(control);
            }
        }
        return true;
    }
    return false;
}

void pressDefault(HWND dialog, HWND focus, LRESULT focusCode) {
    int id = IDOK;
    if (focus && (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        id = GetDlgCtrlID(focus);
    } else {
        const LRESULT defined = SendMessage(dialog, DM_GETDEFID, 0, 0);
        // DefDlgProc answers 0 when no default id is set; the high word then differs from
        // DC_HASDEFID and id stays IDOK.
        if (HIWORD(defined) == DC_HASDEFID) {
            id = static_cast<std::int16_t>(LOWORD(defined));
        }
    }
    const HWND button = GetDlgItem(dialog, id);
    // Only a disabled button blocks the key. An id without a control still sends its command, so
    // the procedure of a dialog without an OK button can hear of Enter.
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    sendCommand(dialog, id);
}

void pressCancel(HWND dialog) {
    const HWND button = GetDlgItem(dialog, IDCANCEL);
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    sendCommand(dialog, IDCANCEL);
}

void moveFocusTo(HWND dialog, HWND target) {
    if (target) {
        giveFocus(dialog, target);
    }
}

// A key the dialog takes before the control with the focus sees it.
bool takeKey(HWND dialog, MSG* msg, HWND focus) {
    const LRESULT code = focus ? dialogCodeOf(focus, msg) : 0;
    if (code & DLGC_WANTALLKEYS) {
        return false;
    }
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (msg->wParam) {
        case VK_TAB:
            if (code & DLGC_WANTTAB) {
                return false;
            }
            // The key counts as taken even when no tab stop is found, so it is not dispatched to
            // the control.
            moveFocusTo(dialog, GetNextDlgTabItem(dialog, focus, shift));
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if ((code & DLGC_WANTARROWS) || !focus) {
                return false;
            }
            moveFocusTo(dialog, GetNextDlgGroupItem(
                                    dialog, focus, msg->wParam == VK_LEFT || msg->wParam == VK_UP));
            return true;
        case VK_RETURN:
            pressDefault(dialog, focus, code);
            return true;
        case VK_ESCAPE:
        case VK_CANCEL:
            pressCancel(dialog);
            return true;
        default:
            return false;
    }
}

bool takeCharacter(HWND dialog, MSG* msg, HWND focus) {
    // The control can claim only plain characters: WM_SYSCHAR, which comes with Alt held, goes on
    // to the mnemonics even from an edit.
    if (msg->message == WM_CHAR && focus && (dialogCodeOf(focus, msg) & DLGC_WANTCHARS)) {
        return false;
    }
    return takeMnemonic(dialog, focus, static_cast<char>(msg->wParam));
}

// The group of control: from the control that starts it (WS_GROUP, or the
// first of the dialog) to the one before the next start.
std::pair<int, int> groupAround(const std::vector<HWND>& controls, int at) {
    // Both ends are inclusive. With groups starting at 0 and 3 among six controls, at = 4 gives
    // {3, 5} and at = 1 gives {0, 2}.
    int first = at;
    while (first > 0 && !(styleOf(controls[first]) & WS_GROUP)) {
        --first;
    }
    int last = at;
    while (last + 1 < static_cast<int>(controls.size()) &&
           !(styleOf(controls[last + 1]) & WS_GROUP)) {
        ++last;
    }
    return {first, last};
}

}  // namespace

}  // namespace user

using namespace user;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    const std::vector<HWND> controls = controlsOf(dialog);
    const int count = static_cast<int>(controls.size());
    if (count == 0) {
        return HWND();
    }
    int start = indexOf(controls, controlOf(dialog, control));
    if (start < 0) {
        // Chosen so that the first step lands on the last control going back and on the first
        // going forward.
        start = previous ? 0 : count - 1;
    }
    for (int step = 1; step <= count; ++step) {
        // In C++ the remainder of a negative number is not positive, hence the added count: one
        // step back from 0 of 5 gives -1 + 5 = 4. The last step comes back to start itself.
        const int at = ((start + (previous ? -step : step)) % count + count) % count;
        const HWND candidate = controls[at];
        if ((styleOf(candidate) & WS_TABSTOP) && usable(candidate)) {
            return candidate;
        }
    }
    return HWND();
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    const std::vector<HWND> controls = controlsOf(dialog);
    const int at = indexOf(controls, controlOf(dialog, control));
    if (at < 0) {
        return HWND();
    }
    const auto [first, last] = groupAround(controls, at);
    const int size = last - first + 1;
    for (int step = 1; step <= size; ++step) {
        const int offset = ((at - first + (previous ? -step : step)) % size + size) % size;
        const HWND candidate = controls[first + offset];
        if (usable(candidate) && !(dialogCodeOf(candidate) & DLGC_STATIC)) {
            return candidate;
        }
    }
    // Nothing in the group can take the focus, so the caller gets its own control back.
    return control;
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    // FALSE leaves the message to the caller's loop. Past this test the result is TRUE even for a
    // key nobody took, because it is dispatched here; a caller that dispatched it again would
    // deliver it twice.
    if (msg == nullptr || !IsWindow(dialog) ||
        (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))) {
        return FALSE;
    }
    const HWND focus = controlOf(dialog, GetFocus());
    bool taken = false;
    switch (msg->message) {
        case WM_KEYDOWN:
            taken = takeKey(dialog, msg, focus);
            break;
        case WM_CHAR:
        case WM_SYSCHAR:
            taken = takeCharacter(dialog, msg, focus);
            break;
        default:
            break;
    }
    if (!taken) {
        // A taken WM_KEYDOWN is not translated, so no WM_CHAR follows from it.
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    showDefaultButton(dialog);
    return TRUE;
}
