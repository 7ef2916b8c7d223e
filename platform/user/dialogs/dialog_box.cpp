// Modal and modeless dialogs: DialogBox and its loop, CreateDialog and
// EndDialog.
#include "platform/user/dialogs/dialog_manager.h"

namespace user {

namespace {

// Disabling and activation concern top-level windows, so a child given as owner is replaced by the
// first ancestor without WS_CHILD. A null window gives null.
HWND topLevelOf(HWND window) {
    while (window && (GetWindowLong(window, GWL_STYLE) & WS_CHILD)) {
        window = GetParent(window);
    }
    return window;
}

// Disabling takes the focus away before the owner hears of its
// deactivation, so a dialog owner keeps its focus control here.
void rememberFocus(HWND owner) {
    DialogRecord* record = findDialog(owner);
    const HWND focus = controlOf(owner, GetFocus());
    // With the focus elsewhere, or on the owner itself, controlOf gives null and the control saved
    // earlier is kept.
    if (record != nullptr && focus) {
        record->savedFocus = focus;
    }
}

// False once EndDialog has marked the record, but also when the window was destroyed directly or
// the record is gone, so each of these ends the loop.
bool running(HWND dialog) {
    const DialogRecord* record = findDialog(dialog);
    return IsWindow(dialog) && record != nullptr && !record->ended;
}

void runLoop(HWND dialog, int filterKind) {
    while (running(dialog)) {
        MSG msg;
        if (!GetMessage(&msg, HWND(), 0, 0)) {
            // GetMessage has taken WM_QUIT out of the queue, so it is posted again for the loop
            // outside this one. The cast keeps the sign of a 16-bit exit code: 0xFFFF goes on as
            // -1.
            PostQuitMessage(static_cast<std::int16_t>(msg.wParam));
            return;
        }
        if (CallMsgFilter(&msg, filterKind)) {
            continue;
        }
        // IsDialogMessage dispatches what it accepts, so only the rest is translated and
        // dispatched here.
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

}  // namespace

int runModalDialog(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND owner,
                   DLGPROC procedure, LPARAM initParam, int filterKind) {
    if (dialogTemplate == nullptr || (owner && !IsWindow(owner))) {
        return -1;
    }
    const HWND ownerTop = topLevelOf(owner);
    // Only an owner that was enabled is disabled, and only then enabled again. One that was
    // already disabled, say by an outer dialog, stays so afterwards.
    const bool disabledOwner = ownerTop && IsWindowEnabled(ownerTop);
    if (disabledOwner) {
        rememberFocus(ownerTop);
        EnableWindow(ownerTop, FALSE);
    }
    const HWND dialog =
        createDialogFromTemplate(instance, *dialogTemplate, owner, procedure, initParam, true);
    // The dialog's procedure may call EndDialog while the dialog is being created; it is then
    // never shown, and the loop returns at once.
    if (running(dialog) && !IsWindowVisible(dialog)) {
        ShowWindow(dialog, SW_SHOWNORMAL);
    }
    runLoop(dialog, filterKind);
    // Read before forgetDialog drops the record. A dialog that could not be created gives -1.
    const DialogRecord* record = findDialog(dialog);
    const int result = dialog && record != nullptr ? record->result : -1;
    // Must come before DestroyWindow: while the owner is disabled, the system would pass the
    // activation to some other window.
    if (disabledOwner) {
        EnableWindow(ownerTop, TRUE);
    }
    if (dialog) {
        // Noted now, because after DestroyWindow the dialog can no longer be the active window.
        const bool wasActive = GetActiveWindow() == dialog;
        DestroyWindow(dialog);
        forgetDialog(dialog);
        // The owner takes the activation back even when the dialog never
        // had it (it ended before it was shown).
        if (ownerTop && IsWindowVisible(ownerTop) && (wasActive || !GetActiveWindow())) {
            SetActiveWindow(ownerTop);
        }
    }
    return result;
}

}  // namespace user

using namespace user;

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure) {
    return DialogBoxParam(instance, templateName, owner, procedure, 0);
}

int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                   LPARAM initParam) {
    return runModalDialog(instance, findDialogTemplate(instance, templateName), owner, procedure,
                          initParam, MSGF_DIALOGBOX);
}

int DialogBoxIndirect(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND owner,
                      DLGPROC procedure) {
    return runModalDialog(instance, dialogTemplate, owner, procedure, 0, MSGF_DIALOGBOX);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure) {
    return CreateDialogIndirect(instance, findDialogTemplate(instance, templateName), owner,
                                procedure);
}

HWND CreateDialogIndirect(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND owner,
                          DLGPROC procedure) {
    if (dialogTemplate == nullptr) {
        return HWND();
    }
    const HWND dialog =
        createDialogFromTemplate(instance, *dialogTemplate, owner, procedure, 0, false);
    // Unlike a modal dialog, this one is shown only if its template asks for it with WS_VISIBLE.
    if (running(dialog) && (dialogTemplate->style & WS_VISIBLE)) {
        ShowWindow(dialog, SW_SHOWNORMAL);
    }
    return dialog;
}

// Only marks the dialog as ended, so its own procedure can call this safely in the middle of a
// message. A modal dialog is destroyed by runModalDialog once the loop sees the mark; a modeless
// one is just hidden, and its window remains.
BOOL EndDialog(HWND dialog, int result) {
    DialogRecord* record = findDialog(dialog);
    if (record == nullptr || !IsWindow(dialog)) {
        return FALSE;
    }
    record->result = result;
    record->ended = true;
    if (!record->modal) {
        ShowWindow(dialog, SW_HIDE);
    }
    return TRUE;
}
