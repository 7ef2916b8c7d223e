#include "config/credits_dialog.h"

#include "config/centre_dialog.h"
#include "resources/dialog_templates.h"
#include "shell/app_globals.h"

BOOL creditsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            centreDialog(dialog);
            return TRUE;
        case WM_COMMAND:
            if (wParam == IDOK || wParam == IDCANCEL) {
                EndDialog(dialog, 0);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

BOOL runCreditsDialog(HWND owner) {
    const FARPROC thunk =
        MakeProcInstance(reinterpret_cast<FARPROC>(creditsDialogProc), app.appInstance);
    if (thunk == nullptr) {
        return FALSE;
    }
    DialogBox(app.appInstance, MAKEINTRESOURCE(dialogCredits), owner,
              reinterpret_cast<DLGPROC>(thunk));
    FreeProcInstance(thunk);
    return TRUE;
}
