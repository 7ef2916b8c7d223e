#include "shell/close_verification.h"

#include "settings/settings_strings.h"
#include "shell/app_globals.h"
#include "shell/password_prompt.h"

int verifyBeforeClose(HWND window) {
    const UINT protectedFlag = GetPrivateProfileInt(
        app.appSectionName, programStrings.pwProtectedKey, 0, programStrings.profileFileName);
    if (protectedFlag == 0) {
        return 1;
    }
    return runPasswordPrompt(window);
}
