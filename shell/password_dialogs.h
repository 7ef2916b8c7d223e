// The three password dialogs: the prompt that guards a protected saver's
// closing, the Incorrect password notice shown over it, and Change Password,
// which stores a new hashed password. A typed password lives only in the
// dialogs' own buffers and is wiped from them (and from the edit controls)
// once it has been compared or stored.
#pragma once

#include <cstdint>

#include "platform/win.h"
#include "shell/password_hash.h"

constexpr int promptTitleSize = 40;

// Change Password's controls.
constexpr int oldPasswordLabelId = 100;
constexpr int newPasswordLabelId = 101;
constexpr int retypePasswordLabelId = 102;
constexpr int oldPasswordEditId = 104;
constexpr int newPasswordEditId = 105;
constexpr int retypePasswordEditId = 106;
constexpr int passwordHelpButtonId = 109;
// The prompt's edit, and the icon of the prompt and the notice.
constexpr int promptPasswordEditId = 107;
constexpr int passwordIconId = 108;

constexpr DWORD passwordHelpContext = 9000;

struct PasswordDialogs {
    char storedPassword[storedPasswordSize];  // hashed or encoded; empty when none is set
    // The saver's stored password as last read: what the prompt compares
    // with when the file can no longer be read.
    char heldPassword[storedPasswordSize];
    std::int16_t invalidNoticeUp;  // the notice is shown over the prompt
    std::int16_t invalidNoticeEnded;
    std::int16_t passwordHelpOpened;  // help was started: close it as the dialog ends
    // The prompt's and the notice's title, the help-failure message's caption.
    char promptTitle[promptTitleSize] = "Vantelle";

    void reset();
};

extern PasswordDialogs passwordDialogs;

// Where the prompt moves to: centred on a screen of screen's size, each half
// truncated toward zero as the old arithmetic did.
POINT centredDialogOrigin(RECT window, SIZE screen);

// At the saver's start: the stored password, held for the prompt. -1, with
// settings.readError saying why, when the file is there but cannot be read.
int holdSaverPassword();

// Result 1 when the typed password matched the stored one; 0 when cancelled
// or after a wrong password and its notice.
BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Result 1 when a new password (an empty one included) was stored.
BOOL DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
