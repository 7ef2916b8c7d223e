/*
 * Wraps DialogBox in the making and freeing of a procedure instance; DialogBox blocks, so the
 * instance lasts as long as the dialog.
 */
#include "shell/modal_dialog.h"

std::optional<int> runModalDialog(HINSTANCE instance, UINT templateId, HWND owner,
                                  DLGPROC procedure) {
    const FARPROC thunk = MakeProcInstance(reinterpret_cast<FARPROC>(procedure), instance);
    if (thunk == nullptr) {
        return std::nullopt;
    }
    const int result =
        DialogBox(instance, MAKEINTRESOURCE(templateId), owner, reinterpret_cast<DLGPROC>(thunk));
    FreeProcInstance(thunk);
    return result;
}
