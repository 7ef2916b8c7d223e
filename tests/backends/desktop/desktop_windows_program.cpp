// A program run by the backend tests with "/c": a dialog with a list and
// drop-down list and three buttons, placed at kDialogLeft, kDialogTop;
// "Open" runs a modal sub-dialog owned by it, "Help" opens the help viewer
// on kHelpFile, and OK ends the run with
// kExitBase plus the list's selection plus kChoiceWeight times the
// drop-down's.
#include <initializer_list>
#include <iterator>
#include <string>

#include "backends/host/host.h"
#include "platform/win.h"
#include "tests/backends/desktop/desktop_layout.h"

namespace {

constexpr int kList = 211;
// Must differ from IDOK (1) and IDCANCEL (2), which arrive in the same switch of mainProc.
constexpr int kOpen = 3;
constexpr int kChoice = 1030;
constexpr int kHelp = 201;

// The order of the rows is the Tab order; places and sizes are in dialog units. Neither list has a
// sort style, so a selection's index is the item's place in the order mainProc adds them. The
// drop-down's height of 40 includes its opened list, so its closed field is lower than that.
const DialogItemTemplate kMainItems[] = {
    {kList, "listbox", "", 8, 8, 60, 40, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP},
    {kChoice, "combobox", "", 8, 50, 60, 40, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    {IDOK, "button", "OK", 80, 8, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {kOpen, "button", "&Open", 80, 26, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {kHelp, "button", "&Help", 80, 44, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {IDCANCEL, "button", "Cancel", 80, 62, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
};

// The 0, 0 place does not last: mainProc moves the dialog to its pixel position during
// WM_INITDIALOG.
const DialogTemplate kMain = {DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                              0,
                              0,
                              128,
                              80,
                              desktop::kMainTitle,
                              8,
                              "MS Sans Serif",
                              kMainItems,
                              static_cast<std::int16_t>(std::size(kMainItems))};

const DialogItemTemplate kSubItems[] = {
    {IDOK, "button", "OK", 20, 10, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
};

// The place, 30 across and 40 down, is in dialog units and counts from the owner's client area, so
// the sub-dialog follows wherever the main dialog stands.
const DialogTemplate kSub = {DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                             30,
                             40,
                             80,
                             34,
                             desktop::kSubTitle,
                             8,
                             "MS Sans Serif",
                             kSubItems,
                             static_cast<std::int16_t>(std::size(kSubItems))};

BOOL subProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    // IDCANCEL is handled although there is no Cancel button, because Esc and the system menu's
    // Close send it.
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// The drop-down's field in the dialog's client area, for the test to find
// it on the screen.
void writeFieldPlace(HWND dialog) {
    RECT field;
    GetWindowRect(GetDlgItem(dialog, kChoice), &field);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    // Both corners and the origin are screen coordinates, so subtracting gives client ones: with
    // the client area starting at 44, a field whose left edge is at 60 is written as 16.
    const std::string text = std::to_string(field.left - origin.x) + " " +
                             std::to_string(field.top - origin.y) + " " +
                             std::to_string(field.right - origin.x) + " " +
                             std::to_string(field.bottom - origin.y) + "\n";
    const HFILE file = _lcreat(desktop::kFieldFile, 0);
    // When the file cannot be created the dialog still runs, only without the field's place being
    // written.
    if (file != HFILE_ERROR) {
        _hwrite(file, text.data(), static_cast<long>(text.size()));
        _lclose(file);
    }
}

int selectionOf(HWND dialog, int id, UINT message) {
    return static_cast<int>(SendDlgItemMessage(dialog, id, message, 0, 0));
}

BOOL mainProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        SetWindowPos(dialog, HWND(), desktop::kDialogLeft, desktop::kDialogTop, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
        for (const char* item : {"one", "two", "three", "four"}) {
            SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
            SendDlgItemMessage(dialog, kChoice, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        }
        // The drop-down starts on "one". The list is left without a selection, so LB_GETCURSEL
        // gives LB_ERR (-1) until an item is picked.
        SendDlgItemMessage(dialog, kChoice, CB_SETCURSEL, 0, 0);
        writeFieldPlace(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    // wParam is compared whole, as the control's id alone. Notifications from the list and the
    // drop-down carry their own ids and fall to the default.
    switch (wParam) {
        case IDOK:
            // With "three" (2) in the list and "two" (1) in the drop-down the result is 10 + 2 +
            // 20 * 1 = 32; with nothing picked in the list and "one" in the drop-down it is 10 - 1
            // + 0 = 9. The list contributes -1 to 3, less than the weight can confuse, so each
            // pair has its own code, and none equals Cancel's 2.
            EndDialog(dialog,
                      desktop::kExitBase + selectionOf(dialog, kList, LB_GETCURSEL) +
                          desktop::kChoiceWeight * selectionOf(dialog, kChoice, CB_GETCURSEL));
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 2);
            return TRUE;
        case kHelp:
            WinHelp(dialog, desktop::kHelpFile, HELP_INDEX, 0);
            return TRUE;
        case kOpen:
            // Owned by this dialog, which stays disabled until the sub-dialog ends; the call
            // returns only then. The instance is read from the window because a dialog procedure
            // is not given it.
            DialogBoxIndirect(HINSTANCE(GetWindowWord(dialog, GWW_HINSTANCE)), &kSub, dialog,
                              subProc);
            return TRUE;
        default:
            return FALSE;
    }
}

int programMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // The modal dialog runs its own message loop, so none is needed here, and the value given to
    // EndDialog in mainProc becomes the return value.
    return DialogBoxIndirect(instance, &kMain, HWND(), mainProc);
}

}  // namespace

int main(int argc, char** argv) {
    return host::run(argc, argv, programMain);
}
