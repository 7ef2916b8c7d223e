/*
 * Runs the configuration dialog in two layers: runConfiguration opens an outer dialog, whose
 * WM_INITDIALOG handler runs the inner one to its end and then ends the outer.
 */
#include "shell/configuration_mode.h"

#include "config/config_dialog.h"
#include "resources/dialog_templates.h"
#include "shell/app_globals.h"
#include "shell/modal_dialog.h"

BOOL SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) {
        return FALSE;
    }
    Ctl3dRegister(app.appInstance);
    Ctl3dAutoSubclass(app.appInstance);
    // Blocks until the inner dialog ends, so Ctl3d stays registered for as long as it is up.
    runModalDialog(app.appInstance, dialogConfiguration, dialog, ConfigDialog);
    Ctl3dUnregister(app.appInstance);
    // Ended before it is shown, so this outer dialog never appears.
    EndDialog(dialog, 1);
    return FALSE;
}

int runConfiguration(HINSTANCE instance, int withOwner) {
    const HWND owner = withOwner != 0 ? GetActiveWindow() : HWND();
    app.saverWindowHandle = HWND();
    const bool ran =
        runModalDialog(instance, dialogConfiguration, owner, SCREENSAVERCONFIGUREDIALOG)
            .has_value();
    return ran ? 1 : 0;
}
