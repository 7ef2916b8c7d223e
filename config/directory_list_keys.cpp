/*
 * Swaps the window procedure of the image location list while it has the focus, so that Enter
 * reaches the list and becomes a double-click notification. configDialog holds the saved procedure
 * and the thunk; a non-null thunk means the swap is in place.
 */
#include "config/directory_list_keys.h"

#include "config/config_state.h"
#include "config/control_ids.h"
#include "shell/app_globals.h"

namespace {

// One constant serves both messages: 13 is the virtual key of Enter and the character it produces.
constexpr WPARAM returnKey = 13;

}  // namespace

LRESULT directoryListKeyProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETDLGCODE && wParam == returnKey) {
        // The dialog manager asks this before acting on a key; wanting it keeps Enter from
        // pressing the default button.
        return DLGC_WANTALLKEYS;
    }
    if (message == WM_CHAR && wParam == returnKey) {
        SendMessage(GetParent(list), WM_COMMAND, directoryListId,
                    MAKELPARAM(0, static_cast<WORD>(LBN_DBLCLK)));
        return 0;
    }
    return CallWindowProc(configDialog.savedDirectoryListProc, list, message, wParam, lParam);
}

void putKeysInFrontOfDirectoryList() {
    // A second LBN_SETFOCUS must not save this procedure as the list's own.
    if (configDialog.directoryListKeyThunk != nullptr) {
        return;
    }
    const FARPROC thunk =
        MakeProcInstance(reinterpret_cast<FARPROC>(directoryListKeyProc), app.appInstance);
    if (thunk == nullptr) {
        return;
    }
    configDialog.directoryListKeyThunk = thunk;
    // Saved before the swap, because every message passed on from then on goes through this
    // pointer.
    configDialog.savedDirectoryListProc =
        reinterpret_cast<WNDPROC>(GetWindowLong(configDialog.directoryList, GWL_WNDPROC));
    SetWindowLong(configDialog.directoryList, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(thunk));
}

void giveDirectoryListItsKeysBack() {
    if (configDialog.directoryListKeyThunk == nullptr) {
        return;
    }
    // The list must stop calling the thunk before it is freed. Clearing both fields afterwards
    // makes a second call, at the dialog's end after the focus was lost, do nothing.
    SetWindowLong(configDialog.directoryList, GWL_WNDPROC,
                  reinterpret_cast<LONG_PTR>(configDialog.savedDirectoryListProc));
    FreeProcInstance(configDialog.directoryListKeyThunk);
    configDialog.directoryListKeyThunk = nullptr;
    configDialog.savedDirectoryListProc = nullptr;
}
