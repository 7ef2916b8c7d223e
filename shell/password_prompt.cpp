#include "shell/password_prompt.h"

#include "resources/dialog_templates.h"
#include "shell/modal_dialog.h"
#include "shell/password_dialogs.h"

// Made with the saver window's own instance, as the window was.
int runPasswordPrompt(HWND window) {
    const HINSTANCE instance(GetWindowWord(window, GWW_HINSTANCE));
    return runModalDialog(instance, dialogPasswordPrompt, window, DLGGETPASSWORD) == 1 ? 1 : 0;
}
