// List controls beyond the list box's data: the list box messages of its
// view, the drop-down combo list ("combobox"), and the directory listing of
// dialogs (DlgDirList, DlgDirSelect).
#pragma once

#include "platform/types.h"
#include "platform/user/user.h"

// --- List boxes: the view's messages ---
constexpr UINT LB_SELITEMRANGE = WM_USER + 28;  // wParam select, lParam MAKELPARAM(first, last)
constexpr UINT LB_SETITEMHEIGHT = WM_USER + 33;
constexpr UINT LB_GETITEMHEIGHT = WM_USER + 34;
constexpr UINT LB_FINDSTRINGEXACT = WM_USER + 35;

// --- Combo boxes: the "combobox" class, drop-down lists only ---
constexpr DWORD CBS_SIMPLE = 0x0001L;
constexpr DWORD CBS_DROPDOWN = 0x0002L;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003L;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040L;
constexpr DWORD CBS_SORT = 0x0100L;
constexpr DWORD CBS_HASSTRINGS = 0x0200L;

constexpr UINT CB_ADDSTRING = WM_USER + 3;
constexpr UINT CB_DELETESTRING = WM_USER + 4;
constexpr UINT CB_DIR = WM_USER + 5;
constexpr UINT CB_GETCOUNT = WM_USER + 6;
constexpr UINT CB_GETCURSEL = WM_USER + 7;
constexpr UINT CB_GETLBTEXT = WM_USER + 8;
constexpr UINT CB_GETLBTEXTLEN = WM_USER + 9;
constexpr UINT CB_INSERTSTRING = WM_USER + 10;
constexpr UINT CB_RESETCONTENT = WM_USER + 11;
constexpr UINT CB_FINDSTRING = WM_USER + 12;
constexpr UINT CB_SELECTSTRING = WM_USER + 13;
constexpr UINT CB_SETCURSEL = WM_USER + 14;
constexpr UINT CB_SHOWDROPDOWN = WM_USER + 15;
constexpr UINT CB_GETITEMDATA = WM_USER + 16;
constexpr UINT CB_SETITEMDATA = WM_USER + 17;
constexpr UINT CB_GETDROPPEDCONTROLRECT = WM_USER + 18;
constexpr UINT CB_GETITEMHEIGHT = WM_USER + 20;
constexpr UINT CB_GETDROPPEDSTATE = WM_USER + 23;
constexpr UINT CB_FINDSTRINGEXACT = WM_USER + 24;

constexpr LRESULT CB_OKAY = 0;
constexpr LRESULT CB_ERR = -1;
constexpr LRESULT CB_ERRSPACE = -2;

constexpr UINT CBN_ERRSPACE = static_cast<UINT>(-1);
constexpr UINT CBN_SELCHANGE = 1;
constexpr UINT CBN_DBLCLK = 2;
constexpr UINT CBN_SETFOCUS = 3;
constexpr UINT CBN_KILLFOCUS = 4;
constexpr UINT CBN_DROPDOWN = 7;
constexpr UINT CBN_CLOSEUP = 8;

// --- Directory lists of dialogs ---
// Lists pathSpec ("c:\pics\*.bmp", "..", "d:", "" for the current
// directory) into list box listId with LB_DIR, after making its directory
// current; shows the current directory in lower case in control staticId
// (0: none). pathSpec is rewritten to its file pattern ("*.*" when it named
// a directory). FALSE, with nothing changed, when the path cannot be listed.
int DlgDirList(HWND dialog, LPSTR pathSpec, int listId, int staticId, UINT attributes);
// The entry with the focus of list listId as a path fragment in out:
// "pics\" for "[pics]", "c:" for "[-c-]", the name itself for a file. TRUE
// for a directory or drive, FALSE for a file or when there is no entry. At
// most 13 characters and the terminator are written, the most an 8.3 entry
// needs.
BOOL DlgDirSelect(HWND dialog, LPSTR out, int listId);
