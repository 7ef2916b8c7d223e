// The dialog manager's own record of each dialog window, and the helpers
// that the dialog window, the modal loop and the dialog keys share.
#pragma once

#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/dialogs/dialogs.h"

namespace user {

constexpr char dialogClassName[] = "#32770";

struct DialogRecord {
    DLGPROC procedure = nullptr;
    HFONT font;     // owned: made from the template, deleted with the dialog
    int unitX = 4;  // dialog base units of the font, in pixels
    int unitY = 8;
    int result = 0;
    bool ended = false;
    bool modal = false;  // a modal dialog's record outlives its window until DialogBox returns
    WORD defaultId = IDOK;
    bool hasDefaultId = false;
    HWND savedFocus;  // the control that had the focus when the dialog was deactivated
    // The controls in template order, the order of the dialog keys. Frames
    // and group boxes lie below the other controls, so they are not the
    // z-order.
    std::vector<HWND> items;
};

LRESULT dialogWindowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
DialogRecord* findDialog(HWND dialog);
DialogRecord& addDialog(HWND dialog);
void forgetDialog(HWND dialog);
void clearDialogs();
// The modal dialog still waiting for an answer, the one above any other;
// 0 when none is.
HWND openModalDialog();

// Makes the dialog and its controls from the template and runs
// WM_INITDIALOG with its focus rule; the window is left hidden. 0 on failure.
HWND createDialogFromTemplate(HINSTANCE instance, const DialogTemplate& dialogTemplate, HWND owner,
                              DLGPROC procedure, LPARAM initParam, bool modal);
// Runs a modal dialog: the owner disabled, the loop with the message-filter
// hook of kind (MSGF_DIALOGBOX, MSGF_MESSAGEBOX) before each message, the
// owner enabled again and the dialog destroyed. EndDialog's result, or -1.
int runModalDialog(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND owner,
                   DLGPROC procedure, LPARAM initParam, int filterKind);
// The template of a RT_DIALOG resource, or null when there is none or it is
// not one.
const DialogTemplate* findDialogTemplate(HINSTANCE instance, LPCSTR name);

// The dialog's controls in the order of the dialog keys.
std::vector<HWND> controlsOf(HWND dialog);
// The code a control answers to WM_GETDLGCODE (0 for none).
LRESULT dialogCodeOf(HWND control, MSG* msg = nullptr);
// The dialog's control that is, or contains, window; 0 when none is.
HWND controlOf(HWND dialog, HWND window);
// Focus to a control as the dialog keys give it: an edit's text selected.
void giveFocus(HWND dialog, HWND control);
// The push button with the focus looks like the default one; otherwise the
// default id's button does.
void showDefaultButton(HWND dialog);
// WM_COMMAND for control id as though it was clicked.
void sendCommand(HWND dialog, int id);

}  // namespace user
