#include "shell/close_verification.h"

#include "settings/settings_store.h"
#include "settings/settings_strings.h"
#include "shell/app_globals.h"
#include "shell/password_prompt.h"

int verifyBeforeClose(HWND window) {
    // A read that fails (no file, no access, no section) gives back what the
    // last one found: only the file saying so lowers the protection.
    settings.pwProtected = static_cast<std::int16_t>(
        GetPrivateProfileInt(app.appSectionName, programStrings.pwProtectedKey,
                             settings.pwProtected, programStrings.profileFileName));
    if (settings.pwProtected == 0) {
        return 1;
    }
    return runPasswordPrompt(window);
}
