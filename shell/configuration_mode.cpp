#include "shell/configuration_mode.h"

#include "config/config_dialog.h"
#include "resources/dialog_templates.h"
#include "shell/app_globals.h"

namespace {

// Runs dialog's procedure through an instance made for it; false when the
// instance could not be made.
bool runDialog(HINSTANCE instance, HWND owner, DLGPROC procedure) {
    const FARPROC thunk = MakeProcInstance(reinterpret_cast<FARPROC>(procedure), instance);
    if (thunk == nullptr) {
        return false;
    }
    DialogBox(instance, MAKEINTRESOURCE(dialogConfiguration), owner,
              reinterpret_cast<DLGPROC>(thunk));
    FreeProcInstance(thunk);
    return true;
}

}  // namespace

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) {
        return FALSE;
    }
    Ctl3dRegister(app.appInstance);
    Ctl3dAutoSubclass(app.appInstance);
    runDialog(app.appInstance, dialog, ConfigDialog);
    Ctl3dUnregister(app.appInstance);
    // Ended before it is shown, so this outer dialog never appears.
    EndDialog(dialog, 1);
    return FALSE;
}

int runConfiguration(HINSTANCE instance, int withOwner) {
    const HWND owner = withOwner != 0 ? GetActiveWindow() : HWND();
    app.saverWindowHandle = HWND();
    return runDialog(instance, owner, SCREENSAVERCONFIGUREDIALOG) ? 1 : 0;
}
