/*
 * Turns a failed start of Help into a message box and still answers TRUE, so the request counts as
 * handled.
 */
#include "config/config_help.h"

#include "settings/settings_strings.h"
#include "shell/password_dialogs.h"

BOOL showConfigHelp(HWND dialog) {
    if (!WinHelp(dialog, programStrings.helpFileName, HELP_INDEX, 0)) {
        MessageBox(dialog, programStrings.helpFailedText, passwordDialogs.promptTitle, MB_OK);
    }
    return TRUE;
}
