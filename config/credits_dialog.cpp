/*
 * Shows the credits in a modal dialog that carries no result: its procedure closes it with 0, and
 * the caller learns only whether it ran.
 */
#include "config/credits_dialog.h"

#include "config/centre_dialog.h"
#include "resources/dialog_templates.h"
#include "shell/app_globals.h"
#include "shell/modal_dialog.h"

BOOL creditsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            centreDialog(dialog);
            return TRUE;
        case WM_COMMAND:
            // Escape and the system menu's Close arrive as IDCANCEL, so both ids must end the
            // dialog.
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
    const bool ran =
        runModalDialog(app.appInstance, dialogCredits, owner, creditsDialogProc).has_value();
    return ran ? TRUE : FALSE;
}
