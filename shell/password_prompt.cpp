#include "shell/password_prompt.h"

#include "resources/dialog_templates.h"
#include "shell/modal_dialog.h"
#include "shell/password_dialogs.h"
#include "shell/prompt_timeout.h"

// Made with the saver window's own instance, as the window was.
int runPasswordPrompt(HWND window) {
    const HINSTANCE instance(GetWindowWord(window, GWW_HINSTANCE));
    startPromptTimeout(instance);
    const int result =
        runModalDialog(instance, dialogPasswordPrompt, window, DLGGETPASSWORD) == 1 ? 1 : 0;
    endPromptTimeout();
    return result;
}
