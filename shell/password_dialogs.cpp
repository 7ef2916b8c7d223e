/*
 * Runs the password prompt, the notice for a refused password and the Change Password dialog. The
 * prompt compares the typed text with the stored hash; after a mismatch, or while the delay runs,
 * it puts the notice on top and cancels itself once that closes. Change Password checks the old
 * password and the retyped one before it writes a new hash. The dialogs share passwordDialogs: its
 * flags tell the prompt that the notice is up, heldPassword is the fallback for a failed read, and
 * storedPassword is what a change is checked against.
 */
#include "shell/password_dialogs.h"

#include <string.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "resources/dialog_templates.h"
#include "settings/settings_store.h"
#include "settings/settings_strings.h"
#include "settings/windows_file_name.h"
#include "shell/app_globals.h"
#include "shell/modal_dialog.h"
#include "shell/password_delay.h"
#include "shell/password_hash.h"
#include "shell/prompt_timeout.h"

PasswordDialogs passwordDialogs;

void PasswordDialogs::reset() {
    *this = PasswordDialogs{};
}

// Half the screen plus half the negated window size: a dialog 300 wide on a 640 screen starts at
// 320 - 150 = 170. One wider than the screen gets a negative origin and hangs over both sides
// alike.
POINT centredDialogOrigin(RECT window, SIZE screen) {
    POINT origin{};
    origin.x = static_cast<std::int16_t>(screen.cx / 2 + (window.left - window.right) / 2);
    origin.y = static_cast<std::int16_t>(screen.cy / 2 + (window.top - window.bottom) / 2);
    return origin;
}

namespace {

// Not an ordinary memset, which the compiler may drop for a buffer that is
// not read again.
template <std::size_t N>
void wipe(char (&text)[N]) {
    explicit_bzero(text, sizeof text);
}

void readPassword(HWND dialog, int editId, char (&text)[passwordBufferSize]) {
    GetDlgItemText(dialog, editId, text, passwordBufferSize);
}

// The default is empty, which passwordIsSet takes as no password.
void readStoredPassword(char (&text)[storedPasswordSize]) {
    GetPrivateProfileString(programStrings.passwordSection, programStrings.passwordKey, "", text,
                            storedPasswordSize, programStrings.profileFileName);
}

// A read that fails (no file, no access, no section) gives the password the
// saver last read, so a file that goes away opens nothing.
void readSaverPassword(char (&text)[storedPasswordSize]) {
    GetPrivateProfileString(programStrings.passwordSection, programStrings.passwordKey,
                            passwordDialogs.heldPassword, text, storedPasswordSize,
                            programStrings.profileFileName);
    // When the read fell back on heldPassword this copy changes nothing; a value from the file
    // becomes the fallback for the next read.
    copyText(passwordDialogs.heldPassword, text);
}

// Overwrites the control's text in place before emptying it, so the typed
// characters do not stay behind in the control's storage.
void clearPasswordEdit(HWND dialog, int editId) {
    // Zeroed in full, so the asterisks end in a terminator whatever length the clamp below lets
    // through.
    char filler[passwordBufferSize] = {};
    int length = GetWindowTextLength(GetDlgItem(dialog, editId));
    if (length > maxPasswordLength) {
        length = maxPasswordLength;
    }
    for (int i = 0; i < length; ++i) {
        filler[i] = '*';
    }
    SetDlgItemText(dialog, editId, filler);
    SetDlgItemText(dialog, editId, "");
}

void limitPasswordEdit(HWND dialog, int editId) {
    PostMessage(GetDlgItem(dialog, editId), EM_LIMITTEXT, maxPasswordLength, 0);
}

void setSystemIcon(HWND dialog, LPCSTR icon) {
    SendDlgItemMessage(dialog, passwordIconId, STM_SETICON, LoadIcon(HINSTANCE(), icon).value(), 0);
}

bool isDeactivation(UINT message, WPARAM wParam) {
    // All three messages carry a zero wParam when the window or the application loses activation.
    return (message == WM_ACTIVATE || message == WM_ACTIVATEAPP || message == WM_NCACTIVATE) &&
           wParam == 0;
}

UINT systemCommandOf(WPARAM wParam) {
    // Windows uses the low four bits of a WM_SYSCOMMAND wParam itself, so they are masked off
    // before comparing: 0xF063 becomes 0xF060, SC_CLOSE.
    return wParam & 0xFFF0;
}

// --- The prompt ---

void centreOnScreen(HWND dialog) {
    RECT window{};
    GetWindowRect(dialog, &window);
    const SIZE screen{static_cast<std::int16_t>(GetSystemMetrics(SM_CXSCREEN)),
                      static_cast<std::int16_t>(GetSystemMetrics(SM_CYSCREEN))};
    const POINT origin = centredDialogOrigin(window, screen);
    MoveWindow(dialog, origin.x, origin.y, window.right - window.left, window.bottom - window.top,
               FALSE);
}

BOOL openPrompt(HWND dialog) {
    setSystemIcon(dialog, IDI_EXCLAMATION);
    SetWindowText(dialog, passwordDialogs.promptTitle);
    centreOnScreen(dialog);
    limitPasswordEdit(dialog, promptPasswordEditId);
    ShowWindow(dialog, SW_SHOWNORMAL);
    // GetSystemMenu with FALSE gives this window its own copy of the menu, so the greyed Close
    // affects just the prompt. cancelPrompt puts the menu back.
    EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
    armPromptTimeout(dialog);
    return TRUE;
}

// Reads the stored value again for each attempt, so a password changed while the saver runs counts
// at the next try. Both buffers are wiped before the result is returned.
bool typedPasswordMatches(HWND dialog) {
    char typed[passwordBufferSize];
    char stored[storedPasswordSize];
    readPassword(dialog, promptPasswordEditId, typed);
    readSaverPassword(stored);
    const bool match = passwordMatches(typed, stored);
    wipe(typed);
    wipe(stored);
    return match;
}

// The shared way out for Cancel, the timeout and a refused password. It ends the prompt with 0,
// against the 1 of an accepted password.
BOOL cancelPrompt(HWND dialog) {
    clearPasswordEdit(dialog, promptPasswordEditId);
    // TRUE drops the window's copy of the system menu and restores the standard one.
    GetSystemMenu(dialog, TRUE);
    EndDialog(dialog, 0);
    return FALSE;
}

// While the delay after a wrong password runs, a typed password is not
// even compared: the notice comes up again until the delay is over.
BOOL acceptPrompt(HWND dialog) {
    // An attempt during the delay skips noteWrongPassword too, so pressing OK early does not
    // lengthen the series.
    if (msUntilPasswordsTaken() == 0) {
        if (typedPasswordMatches(dialog)) {
            noteRightPassword();
            clearPasswordEdit(dialog, promptPasswordEditId);
            EndDialog(dialog, 1);
            return TRUE;
        }
        noteWrongPassword();
    }
    // The notice runs its own message loop inside this call, and the prompt still receives
    // messages meanwhile. The flag lets its handlers give up activation and ignore their timer for
    // that time.
    passwordDialogs.invalidNoticeUp = 1;
    runModalDialog(app.appInstance, dialogInvalidPassword, dialog, DLGINVALIDPASSWORD);
    passwordDialogs.invalidNoticeUp = 0;
    // A refused password ends the prompt as well; another try needs a new prompt.
    return cancelPrompt(dialog);
}

// The notice's own timer runs while it is up over the prompt.
BOOL promptTimer(HWND dialog, WPARAM id) {
    // Ending the prompt here would pull it away from under the notice, whose loop is still
    // running; acceptPrompt cancels it after the notice returns.
    if (id != promptTimeoutTimerId || passwordDialogs.invalidNoticeUp) {
        return FALSE;
    }
    if (promptTimedOut()) {
        return cancelPrompt(dialog);
    }
    armPromptTimeout(dialog);
    return FALSE;
}

BOOL promptSystemCommand(WPARAM wParam) {
    switch (systemCommandOf(wParam)) {
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
            // TRUE reports the command as handled, so the switch to another window does not
            // happen. With the notice up the command goes on to the default handling, while the
            // commands below are swallowed in either state.
            return passwordDialogs.invalidNoticeUp ? FALSE : TRUE;
        case SC_CLOSE:
        case SC_TASKLIST:
        case SC_HOTKEY:
            return TRUE;
        default:
            return FALSE;
    }
}

// --- The notice ---

constexpr UINT noticeHoldTimerId = 0x7A02;

void endNotice(HWND dialog) {
    // Set before EndDialog, so that the notice's WM_NCACTIVATE case no longer resists the loss of
    // activation that closing brings.
    passwordDialogs.invalidNoticeEnded = 1;
    EndDialog(dialog, 1);
}

// While no password is taken the notice stays up, its button grey, so the
// person sees that what they type now goes nowhere.
void holdNotice(HWND dialog) {
    const DWORD held = msUntilPasswordsTaken();
    const HWND button = GetDlgItem(dialog, IDOK);
    if (held == 0) {
        KillTimer(dialog, noticeHoldTimerId);
        // Enabled before it gets the focus, as a disabled window cannot take it.
        EnableWindow(button, TRUE);
        SetFocus(button);
        return;
    }
    EnableWindow(button, FALSE);
    // One tick covers the whole remaining wait: with 3000 ms left the timer is set to 3000. Should
    // the tick come with some time still left, holdNotice runs again and sets the same timer to
    // the rest.
    SetTimer(dialog, noticeHoldTimerId, static_cast<UINT>(held), nullptr);
}

// Past the timeout the notice goes as if dismissed, and the prompt with it;
// not before the delay is over.
void noticeTimer(HWND dialog, WPARAM id) {
    if (id == noticeHoldTimerId) {
        holdNotice(dialog);
    } else if (id == promptTimeoutTimerId) {
        if (promptTimedOut() && msUntilPasswordsTaken() == 0) {
            endNotice(dialog);
        } else {
            armPromptTimeout(dialog);
        }
    }
}

// --- Change Password ---

bool passwordIsSet() {
    // Looks at the copy openChangePassword took, not at the file as it is now, so the answer stays
    // the same while the dialog is open.
    return passwordDialogs.storedPassword[0] != '\0';
}

void enableControl(HWND dialog, int id, bool enable) {
    EnableWindow(GetDlgItem(dialog, id), enable ? TRUE : FALSE);
}

void enableNewAndRetype(HWND dialog, bool enable) {
    for (const int id :
         {newPasswordEditId, newPasswordLabelId, retypePasswordEditId, retypePasswordLabelId}) {
        enableControl(dialog, id, enable);
    }
}

bool editHasText(HWND dialog, int editId) {
    char text[passwordBufferSize];
    readPassword(dialog, editId, text);
    const bool hasText = text[0] != '\0';
    wipe(text);
    return hasText;
}

BOOL openChangePassword(HWND dialog) {
    for (const int id : {oldPasswordEditId, newPasswordEditId, retypePasswordEditId}) {
        limitPasswordEdit(dialog, id);
    }
    readStoredPassword(passwordDialogs.storedPassword);
    // With a password set, the new fields stay disabled until something is typed as the old one.
    // Without one, the old field is disabled instead, and Cancel is the default button because
    // there is nothing to save yet.
    if (passwordIsSet()) {
        enableNewAndRetype(dialog, false);
        SetFocus(GetDlgItem(dialog, oldPasswordEditId));
    } else {
        enableControl(dialog, oldPasswordEditId, false);
        enableControl(dialog, oldPasswordLabelId, false);
        SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0);
        enableControl(dialog, IDOK, false);
        SetFocus(GetDlgItem(dialog, newPasswordEditId));
    }
    // FALSE tells the dialog manager that the focus has been set here; TRUE would move it to the
    // first control.
    return FALSE;
}

void newPasswordEdited(HWND dialog) {
    const bool hasText = editHasText(dialog, newPasswordEditId);
    // An empty new text is allowed when a password is set, since that is how it is removed.
    // Without one, the OK button and the default button both follow whether the field has text.
    if (passwordIsSet()) {
        enableControl(dialog, IDOK, true);
        return;
    }
    SendMessage(dialog, DM_SETDEFID, hasText ? IDOK : IDCANCEL, 0);
    enableControl(dialog, IDOK, hasText);
}

void closePasswordHelp(HWND dialog) {
    // Asks the help program to quit if this dialog's latest help request succeeded.
    if (passwordDialogs.passwordHelpOpened) {
        WinHelp(dialog, programStrings.helpFileName, HELP_QUIT, 0);
    }
}

void clearAllPasswordEdits(HWND dialog) {
    for (const int id : {newPasswordEditId, retypePasswordEditId, oldPasswordEditId}) {
        clearPasswordEdit(dialog, id);
    }
}

// Both new fields are emptied in either case. The old password is emptied just when it was the
// wrong one, so after a retyping mistake it need not be entered again.
void refuseChange(HWND dialog, LPCSTR text, int focusId) {
    MessageBox(dialog, text, programStrings.changePasswordCaption, MB_OK | MB_ICONHAND);
    clearPasswordEdit(dialog, newPasswordEditId);
    clearPasswordEdit(dialog, retypePasswordEditId);
    if (focusId == oldPasswordEditId) {
        clearPasswordEdit(dialog, oldPasswordEditId);
    }
    SetFocus(GetDlgItem(dialog, focusId));
}

// The file's full name and why it could not be written: a failed save must
// not look like a changed password.
void tellPasswordNotStored(HWND dialog, int error) {
    char name[768];
    describeWindowsFile(programStrings.profileFileName, name);
    char text[1024];
    std::snprintf(text, sizeof text, "The new password could not be saved in %s.\n\n%s.", name,
                  error != 0 ? std::strerror(error) : "The file could not be written");
    MessageBox(dialog, text, programStrings.changePasswordCaption, MB_OK | MB_ICONHAND);
}

// The hash of newText (an empty value for an empty one, which removes the
// password) as "Password". False when that failed, error then holding the
// errno of the failing step (0 when it set none).
bool storeNewPassword(LPCSTR newText, int& error) {
    char stored[storedPasswordSize];
    // Cleared first, so a value left by an earlier call is not reported as the cause.
    errno = 0;
    bool done = hashPassword(newText, stored);
    if (done) {
        done = WritePrivateProfileString(programStrings.passwordSection, programStrings.passwordKey,
                                         stored, programStrings.profileFileName) != FALSE;
    }
    // Copied before later calls can change errno. It can be nonzero after a success too, so
    // callers go by the return value.
    error = errno;
    wipe(stored);
    return done;
}

BOOL acceptChange(HWND dialog) {
    char oldText[passwordBufferSize];
    char newText[passwordBufferSize];
    char retypeText[passwordBufferSize];
    readPassword(dialog, oldPasswordEditId, oldText);
    readPassword(dialog, newPasswordEditId, newText);
    readPassword(dialog, retypePasswordEditId, retypeText);
    // Without a stored password the comparison is skipped and the old field's text does not
    // matter.
    const bool oldWrong =
        passwordIsSet() && !passwordMatches(oldText, passwordDialogs.storedPassword);
    const bool retypeDiffers = lstrcmpi(newText, retypeText) != 0;
    // Wiped as soon as the comparisons are done, because the message box in refuseChange can stay
    // open for any length of time. newText is still needed for storing and is wiped on each path
    // below.
    wipe(oldText);
    wipe(retypeText);
    if (oldWrong || retypeDiffers) {
        wipe(newText);
        // When both checks fail, the old password is the one reported.
        if (oldWrong) {
            refuseChange(dialog, programStrings.oldPasswordWrongText, oldPasswordEditId);
        } else {
            refuseChange(dialog, programStrings.passwordsDifferText, newPasswordEditId);
        }
        return FALSE;
    }
    int error = 0;
    const bool stored = storeNewPassword(newText, error);
    wipe(newText);
    // The dialog stays open with its fields filled, so the user can try again once the file can be
    // written.
    if (!stored) {
        tellPasswordNotStored(dialog, error);
        return FALSE;
    }
    // EndDialog marks the dialog to close, but the window lasts until this procedure returns, so
    // its fields can still be overwritten afterwards.
    EndDialog(dialog, 1);
    clearAllPasswordEdits(dialog);
    closePasswordHelp(dialog);
    return TRUE;
}

BOOL cancelChange(HWND dialog) {
    EndDialog(dialog, 0);
    clearAllPasswordEdits(dialog);
    closePasswordHelp(dialog);
    return FALSE;
}

BOOL openPasswordHelp(HWND dialog) {
    // The result is kept for closePasswordHelp, which both ways out of the dialog call.
    passwordDialogs.passwordHelpOpened = static_cast<std::int16_t>(
        WinHelp(dialog, programStrings.helpFileName, HELP_CONTEXT, passwordHelpContext) ? 1 : 0);
    if (!passwordDialogs.passwordHelpOpened) {
        MessageBox(dialog, programStrings.helpFailedText, passwordDialogs.promptTitle, MB_OK);
    }
    return FALSE;
}

// The notification code is not looked at, so any command from an edit field lands here. The
// handlers work the button states out anew from the current text, and repeated calls do no harm.
BOOL changePasswordCommand(HWND dialog, WPARAM id) {
    switch (id) {
        case oldPasswordEditId:
            enableNewAndRetype(dialog, editHasText(dialog, oldPasswordEditId));
            return FALSE;
        case newPasswordEditId:
            newPasswordEdited(dialog);
            return FALSE;
        case IDOK:
            return acceptChange(dialog);
        case IDCANCEL:
            return cancelChange(dialog);
        case passwordHelpButtonId:
            return openPasswordHelp(dialog);
        default:
            return FALSE;
    }
}

}  // namespace

// Gives the prompt its fallback password, so it has to run before the first prompt. A file that
// does not exist (ENOENT) counts as having no password; another read error goes into
// settings.readError and gives -1, as an empty heldPassword would then stand for nothing the file
// says.
int holdSaverPassword() {
    readStoredPassword(passwordDialogs.heldPassword);
    const int error = lastProfileReadError();
    if (error == 0 || error == ENOENT) {
        return 0;
    }
    settings.readError = error;
    return -1;
}

BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (isDeactivation(message, wParam)) {
        // TRUE reports the deactivation as handled. With the notice up it is let through, as the
        // notice has to take the activation over from the prompt.
        return passwordDialogs.invalidNoticeUp ? FALSE : TRUE;
    }
    switch (message) {
        case WM_INITDIALOG:
            return openPrompt(dialog);
        case WM_COMMAND:
            if (wParam == IDOK) {
                return acceptPrompt(dialog);
            }
            if (wParam == IDCANCEL) {
                return cancelPrompt(dialog);
            }
            return FALSE;
        case WM_SYSCOMMAND:
            return promptSystemCommand(wParam);
        case WM_TIMER:
            return promptTimer(dialog, wParam);
        default:
            return FALSE;
    }
}

BOOL DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            // Cleared for each new notice, since the last one left it at 1.
            passwordDialogs.invalidNoticeEnded = 0;
            setSystemIcon(dialog, IDI_HAND);
            ShowWindow(dialog, SW_SHOWNORMAL);
            SetWindowText(dialog, passwordDialogs.promptTitle);
            // Shows the button grey from the start when a delay is running, which it is after a
            // wrong password.
            holdNotice(dialog);
            armPromptTimeout(dialog);
            return TRUE;
        case WM_COMMAND:
            // The command's id is not looked at, so Escape dismisses the notice like the button
            // does. While the delay runs either is swallowed.
            if (msUntilPasswordsTaken() == 0) {
                endNotice(dialog);
            }
            return TRUE;
        case WM_TIMER:
            noticeTimer(dialog, wParam);
            return TRUE;
        case WM_NCACTIVATE:
            // Resists losing activation until endNotice has set its flag; gaining it goes to the
            // default handling.
            return wParam == 0 && !passwordDialogs.invalidNoticeEnded ? TRUE : FALSE;
        case WM_SYSCOMMAND:
            switch (systemCommandOf(wParam)) {
                case SC_NEXTWINDOW:
                case SC_PREVWINDOW:
                case SC_TASKLIST:
                case SC_HOTKEY:
                    return TRUE;
                default:
                    return FALSE;
            }
        default:
            return FALSE;
    }
}

BOOL DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    // A zero message number means registering it failed: no help request.
    if (app.helpRequestMessage != 0 && message == app.helpRequestMessage) {
        // This is the message that helpKeyFilter posts for F1. Its number is assigned at run time,
        // so it cannot be a case label in the switch below.
        return openPasswordHelp(dialog);
    }
    switch (message) {
        case WM_INITDIALOG:
            return openChangePassword(dialog);
        case WM_COMMAND:
            return changePasswordCommand(dialog, wParam);
        default:
            return FALSE;
    }
}
