// Dialogs and controls: dialog templates, modal and modeless dialogs, the
// dialog keys, the static, button and edit controls, and MessageBox.
#pragma once

#include "platform/types.h"
#include "platform/user/user.h"

// --- Dialog templates, as data: sizes and positions in dialog units ---
// A control's class is one of "button", "edit", "static", "listbox" and
// "combobox" (or any registered class); id is the control id, -1 for none.
struct DialogItemTemplate {
    std::int16_t id;
    LPCSTR className;
    LPCSTR text;
    std::int16_t x;
    std::int16_t y;
    std::int16_t cx;
    std::int16_t cy;
    DWORD style;  // WS_CHILD and WS_VISIBLE are added
};

struct DialogTemplate {
    DWORD style;
    std::int16_t x;
    std::int16_t y;
    std::int16_t cx;
    std::int16_t cy;
    LPCSTR caption;
    std::int16_t pointSize;  // 0: the system's dialog font
    LPCSTR faceName;
    const DialogItemTemplate* items;  // in tab order
    std::int16_t itemCount;
};

// Dialog styles.
constexpr DWORD DS_ABSALIGN = 0x01L;
constexpr DWORD DS_SETFONT = 0x40L;
constexpr DWORD DS_MODALFRAME = 0x80L;

// Command ids of the standard buttons.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// --- Dialog messages and WM_GETDLGCODE's answers ---
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;  // DM_GETDEFID's high word when there is one

constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// WM_CTLCOLOR's kinds (lParam's high word; low word the control).
constexpr WORD CTLCOLOR_MSGBOX = 0;
constexpr WORD CTLCOLOR_EDIT = 1;
constexpr WORD CTLCOLOR_LISTBOX = 2;
constexpr WORD CTLCOLOR_BTN = 3;
constexpr WORD CTLCOLOR_DLG = 4;
constexpr WORD CTLCOLOR_SCROLLBAR = 5;
constexpr WORD CTLCOLOR_STATIC = 6;

// --- Dialogs ---
// template names a RT_DIALOG resource of instance. -1 when the dialog
// could not be made; otherwise EndDialog's result. The owner is disabled
// while the dialog runs, and active again after it.
int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure);
int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                   LPARAM initParam);
int DialogBoxIndirect(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND owner,
                      DLGPROC procedure);
// Modeless; shown when the template's style has WS_VISIBLE.
HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure);
HWND CreateDialogIndirect(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND owner,
                          DLGPROC procedure);
// A modal dialog's loop ends after the message being handled; a modeless
// dialog is only hidden.
BOOL EndDialog(HWND dialog, int result);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The dialog keys (Tab, arrows, Enter, Escape, mnemonics) for msg when it
// is meant for dialog or one of its controls; TRUE when it was taken.
BOOL IsDialogMessage(HWND dialog, MSG* msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// Dialog units of dialog's font to pixels, in place.
void MapDialogRect(HWND dialog, RECT* rect);
DWORD GetDialogBaseUnits();  // of the system's dialog font: width low word, height high word

HWND GetDlgItem(HWND dialog, int id);
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// translated (may be null) tells whether the text was a number that fits.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);

// --- Static controls: the "static" class ---
constexpr DWORD SS_LEFT = 0x00L;
constexpr DWORD SS_CENTER = 0x01L;
constexpr DWORD SS_RIGHT = 0x02L;
constexpr DWORD SS_ICON = 0x03L;
constexpr DWORD SS_BLACKRECT = 0x04L;
constexpr DWORD SS_GRAYRECT = 0x05L;
constexpr DWORD SS_WHITERECT = 0x06L;
constexpr DWORD SS_BLACKFRAME = 0x07L;
constexpr DWORD SS_GRAYFRAME = 0x08L;
constexpr DWORD SS_WHITEFRAME = 0x09L;
constexpr DWORD SS_SIMPLE = 0x0BL;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x0CL;
constexpr DWORD SS_NOPREFIX = 0x80L;

constexpr UINT STM_SETICON = WM_USER + 0;  // wParam the icon; returns the previous one
constexpr UINT STM_GETICON = WM_USER + 1;

// --- Buttons: the "button" class ---
constexpr DWORD BS_PUSHBUTTON = 0x00L;
constexpr DWORD BS_DEFPUSHBUTTON = 0x01L;
constexpr DWORD BS_CHECKBOX = 0x02L;
constexpr DWORD BS_AUTOCHECKBOX = 0x03L;
constexpr DWORD BS_GROUPBOX = 0x07L;

constexpr UINT BM_GETCHECK = WM_USER + 0;
constexpr UINT BM_SETCHECK = WM_USER + 1;
constexpr UINT BM_GETSTATE = WM_USER + 2;
constexpr UINT BM_SETSTATE = WM_USER + 3;  // wParam nonzero: shown pressed
constexpr UINT BM_SETSTYLE = WM_USER + 4;  // lParam nonzero: redrawn

constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;
constexpr UINT BST_PUSHED = 0x0004;  // BM_GETSTATE
constexpr UINT BST_FOCUS = 0x0008;

// Notifications in WM_COMMAND: wParam the id, lParam MAKELPARAM(control, code).
constexpr UINT BN_CLICKED = 0;
constexpr UINT BN_DOUBLECLICKED = 5;

// --- Single-line edits: the "edit" class ---
constexpr DWORD ES_LEFT = 0x0000L;
constexpr DWORD ES_PASSWORD = 0x0020L;
constexpr DWORD ES_AUTOHSCROLL = 0x0080L;

constexpr UINT EM_GETSEL = WM_USER + 0;  // MAKELPARAM(start, end)
constexpr UINT EM_SETSEL = WM_USER + 1;  // lParam MAKELPARAM(start, end); end 0xFFFF: to the end
constexpr UINT EM_LIMITTEXT = WM_USER + 21;  // wParam 0: no limit beyond the largest
constexpr UINT EM_SETPASSWORDCHAR = WM_USER + 28;
constexpr UINT EM_GETPASSWORDCHAR = WM_USER + 38;

constexpr UINT EN_SETFOCUS = 0x0100;
constexpr UINT EN_KILLFOCUS = 0x0200;
constexpr UINT EN_CHANGE = 0x0300;
constexpr UINT EN_UPDATE = 0x0400;
constexpr UINT EN_MAXTEXT = 0x0501;

// --- Message boxes ---
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONMASK = 0x00F0;

// The text's line breaks ("\n") are kept; the box is modal to owner and
// runs its own loop (CallMsgFilter with MSGF_MESSAGEBOX). Returns the
// button's id, IDOK for MB_OK; 0 when the box could not be made.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
