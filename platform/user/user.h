// USER: window classes and windows, the message queue, timers, painting,
// keyboard and mouse input, focus and activation, the cursor, message-filter
// hooks, system metrics and parameters, and the list box's data side.
//
// Window handles are 16-bit numbers into the window manager's table; a zero
// or stale handle is refused (0 / FALSE result), never dereferenced.
#pragma once

#include "platform/types.h"
#include "platform/virtual_keys.h"

// --- Window messages ---
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_CTLCOLOR = 0x0019;
constexpr UINT WM_WININICHANGE = 0x001A;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_DELETEITEM = 0x002D;
constexpr UINT WM_VKEYTOITEM = 0x002E;
constexpr UINT WM_CHARTOITEM = 0x002F;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_COMPAREITEM = 0x0039;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// Not of the old API, which had no wheel: sent to the enabled window under
// the pointer, and by DefWindowProc on to a child's parent. wParam is the
// signed distance, WHEEL_DELTA a notch, positive away from the user;
// lParam the pointer's screen position.
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr int WHEEL_DELTA = 120;
constexpr UINT WM_PARENTNOTIFY = 0x0210;
constexpr UINT WM_USER = 0x0400;

// WM_ACTIVATE's wParam.
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;

// WM_SIZE's wParam.
constexpr WPARAM SIZE_RESTORED = 0;

// Mouse messages' wParam: buttons and modifier keys held.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// Hit-test codes (WM_SETCURSOR's lParam low word).
constexpr int HTERROR = -2;
constexpr int HTNOWHERE = 0;
constexpr int HTCLIENT = 1;
constexpr int HTCAPTION = 2;
constexpr int HTSYSMENU = 3;
constexpr int HTVSCROLL = 7;
constexpr int HTBORDER = 18;

// --- Window styles ---
constexpr DWORD WS_OVERLAPPED = 0x00000000L;
constexpr DWORD WS_POPUP = 0x80000000L;
constexpr DWORD WS_CHILD = 0x40000000L;
constexpr DWORD WS_MINIMIZE = 0x20000000L;
constexpr DWORD WS_VISIBLE = 0x10000000L;
constexpr DWORD WS_DISABLED = 0x08000000L;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000L;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000L;
constexpr DWORD WS_MAXIMIZE = 0x01000000L;
constexpr DWORD WS_CAPTION = 0x00C00000L;  // WS_BORDER | WS_DLGFRAME
constexpr DWORD WS_BORDER = 0x00800000L;
constexpr DWORD WS_DLGFRAME = 0x00400000L;
constexpr DWORD WS_VSCROLL = 0x00200000L;
constexpr DWORD WS_HSCROLL = 0x00100000L;
constexpr DWORD WS_SYSMENU = 0x00080000L;
constexpr DWORD WS_THICKFRAME = 0x00040000L;
constexpr DWORD WS_GROUP = 0x00020000L;
constexpr DWORD WS_TABSTOP = 0x00010000L;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000L;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000L;
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001L;
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004L;
constexpr DWORD WS_EX_TOPMOST = 0x00000008L;

// --- Class styles ---
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_CLASSDC = 0x0040;
constexpr UINT CS_PARENTDC = 0x0080;
constexpr UINT CS_SAVEBITS = 0x0800;
constexpr UINT CS_GLOBALCLASS = 0x4000;

// --- Window classes ---
struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

// Class names match without regard to case; 0 when the class exists or the
// record is incomplete.
ATOM RegisterClass(const WNDCLASS* windowClass);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* out);
int GetClassName(HWND window, LPSTR buffer, int size);

// --- Windows ---
struct CREATESTRUCT {
    void* lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;  // a child's control id
    HWND hwndParent;
    std::int16_t cy;
    std::int16_t cx;
    std::int16_t y;
    std::int16_t x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

constexpr int CW_USEDEFAULT = static_cast<std::int16_t>(0x8000);

// A child's control id rides in the menu argument, as of old.
inline HMENU controlIdMenu(UINT id) {
    return HMENU(static_cast<std::uint16_t>(id));
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    void* param);
// Owned popups first, then the window itself: WM_DESTROY goes to the window
// before its children.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);  // the window and every ancestor visible
BOOL IsWindowEnabled(HWND window);
BOOL IsChild(HWND parent, HWND window);
BOOL EnableWindow(HWND window, BOOL enable);  // returns whether it was disabled
HWND GetParent(HWND window);                  // a child's parent or a popup's owner

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
BOOL ShowWindow(HWND window, int command);  // returns whether it was visible

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
// Places in the z-order for SetWindowPos; no window has these numbers.
constexpr HWND HWND_TOP{};
constexpr HWND HWND_BOTTOM{std::uint16_t{1}};
constexpr HWND HWND_TOPMOST{std::uint16_t{0xFFFF}};
constexpr HWND HWND_NOTOPMOST{std::uint16_t{0xFFFE}};

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL BringWindowToTop(HWND window);
void GetClientRect(HWND window, RECT* rect);
void GetWindowRect(HWND window, RECT* rect);  // screen coordinates
void ClientToScreen(HWND window, POINT* point);
void ScreenToClient(HWND window, POINT* point);
HWND WindowFromPoint(POINT point);
HWND ChildWindowFromPoint(HWND parent, POINT point);  // point in parent's client coordinates

constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;
HWND GetWindow(HWND window, UINT relation);  // z-order: first is the top

// Negative indexes name the window's own fields; 0 and up its extra bytes.
constexpr int GWL_WNDPROC = -4;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWW_HINSTANCE = -6;
constexpr int GWW_HWNDPARENT = -8;
constexpr int GWW_ID = -12;
// Window procedures are pointers, so the long values are pointer-sized; an
// extra-bytes long is 4 bytes, sign-extended.
LONG_PTR GetWindowLong(HWND window, int index);
LONG_PTR SetWindowLong(HWND window, int index, LONG_PTR value);  // returns the previous value
WORD GetWindowWord(HWND window, int index);
WORD SetWindowWord(HWND window, int index, WORD value);
int GetDlgCtrlID(HWND window);

BOOL SetWindowText(HWND window, LPCSTR text);
int GetWindowText(HWND window, LPSTR buffer, int size);  // bytes copied, without the terminator
int GetWindowTextLength(HWND window);

LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Procedure instances: the procedure itself on this host, counted while alive.
FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE instance);
void FreeProcInstance(FARPROC procedure);

// --- Messages and the queue ---
// Retrieval order: posted messages, then input, then WM_PAINT, then WM_TIMER.
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);  // window 0: the queue
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Waits (presenting the screen and letting the clock run) until a message
// for window (0: any) in [first, last] (0, 0: any) is there. 0 for WM_QUIT.
BOOL GetMessage(MSG* msg, HWND window, UINT first, UINT last);
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;
BOOL PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT flags);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
void PostQuitMessage(int exitCode);
void WaitMessage();
BOOL InSendMessage();
DWORD GetMessageTime();
DWORD GetMessagePos();  // screen point of the last message retrieved, MAKELPARAM(x, y)
// Numbers from 0xC000; the same name (any case) gives the same number.
UINT RegisterWindowMessage(LPCSTR name);

// --- Timers: the system ticks at every multiple of 50 ms of the clock ---
UINT SetTimer(HWND window, UINT id, UINT elapse, TIMERPROC procedure);  // 0 on failure
BOOL KillTimer(HWND window, UINT id);

// --- Painting ---
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;  // nonzero: the background still needs erasing
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
};

HDC GetDC(HWND window);  // window 0: the whole screen's background
HDC GetWindowDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
void EndPaint(HWND window, const PAINTSTRUCT* paint);
// rect 0: the whole client area. window 0: every window.
void InvalidateRect(HWND window, const RECT* rect, BOOL erase);
void ValidateRect(HWND window, const RECT* rect);
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
void UpdateWindow(HWND window);

// --- Rectangles (right and bottom lie outside) ---
void SetRect(RECT* rect, int left, int top, int right, int bottom);
void SetRectEmpty(RECT* rect);
void CopyRect(RECT* to, const RECT* from);
BOOL IsRectEmpty(const RECT* rect);
BOOL PtInRect(const RECT* rect, POINT point);
void OffsetRect(RECT* rect, int dx, int dy);
void InflateRect(RECT* rect, int dx, int dy);
BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b);  // FALSE and empty when apart
BOOL UnionRect(RECT* out, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);

// --- Keyboard ---
// The virtual-key codes (VK_...) are in platform/virtual_keys.h.

// Negative while the key is down; the low bit is its toggle state.
int GetKeyState(int virtualKey);

// Key messages' lParam: the repeat count in the low word; these flags in the
// high word (HIWORD(lParam)) beside the scan code.
constexpr WORD KF_ALTDOWN = 0x2000;
constexpr WORD KF_REPEAT = 0x4000;
constexpr WORD KF_UP = 0x8000;

HWND SetFocus(HWND window);  // returns the previous focus
HWND GetFocus();
HWND SetActiveWindow(HWND window);  // top-level windows; returns the previous
HWND GetActiveWindow();
HWND SetCapture(HWND window);
void ReleaseCapture();
HWND GetCapture();

// --- Cursor ---
inline LPCSTR const IDC_ARROW = MAKEINTRESOURCE(32512);
inline LPCSTR const IDC_IBEAM = MAKEINTRESOURCE(32513);
inline LPCSTR const IDC_WAIT = MAKEINTRESOURCE(32514);
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);  // instance 0: the system's cursors
HCURSOR SetCursor(HCURSOR cursor);                    // 0 hides the pointer; returns the previous
HCURSOR GetCursor();
BOOL GetCursorPos(POINT* point);
void SetCursorPos(int x, int y);  // clamped to the screen; makes a WM_MOUSEMOVE

// --- Icons ---
inline LPCSTR const IDI_APPLICATION = MAKEINTRESOURCE(32512);
inline LPCSTR const IDI_HAND = MAKEINTRESOURCE(32513);
inline LPCSTR const IDI_QUESTION = MAKEINTRESOURCE(32514);
inline LPCSTR const IDI_EXCLAMATION = MAKEINTRESOURCE(32515);
inline LPCSTR const IDI_ASTERISK = MAKEINTRESOURCE(32516);
// instance 0: the system's icons; otherwise an icon resource of the program.
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

// --- System menu and system commands ---
constexpr UINT SC_SIZE = 0xF000;
constexpr UINT SC_MOVE = 0xF010;
constexpr UINT SC_MINIMIZE = 0xF020;
constexpr UINT SC_MAXIMIZE = 0xF030;
constexpr UINT SC_NEXTWINDOW = 0xF040;
constexpr UINT SC_PREVWINDOW = 0xF050;
constexpr UINT SC_CLOSE = 0xF060;
constexpr UINT SC_KEYMENU = 0xF100;
constexpr UINT SC_RESTORE = 0xF120;
constexpr UINT SC_TASKLIST = 0xF130;
constexpr UINT SC_SCREENSAVE = 0xF140;
constexpr UINT SC_HOTKEY = 0xF150;

constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;

// revert: the menu as shipped again, and 0 returned.
HMENU GetSystemMenu(HWND window, BOOL revert);
int EnableMenuItem(HMENU menu, UINT item, UINT flags);  // previous state, -1 if no such item

// --- Message-filter hooks ---
constexpr int WH_MSGFILTER = -1;
constexpr int MSGF_DIALOGBOX = 0;
constexpr int MSGF_MESSAGEBOX = 1;
constexpr int MSGF_MENU = 2;
// Installs filter at the head of the chain; returns the previous head, which
// the filter hands to DefHookProc for what it does not take.
HOOKPROC SetWindowsHook(int hookId, HOOKPROC filter);
BOOL UnhookWindowsHook(int hookId, HOOKPROC filter);
LRESULT DefHookProc(int code, WPARAM wParam, LPARAM lParam, HOOKPROC* next);
// Called by a modal loop with its kind before it handles msg; nonzero when
// a filter took the message.
BOOL CallMsgFilter(MSG* msg, int code);

// --- System metrics and parameters ---
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_PENWINDOWS = 41;
int GetSystemMetrics(int index);
UINT GetDoubleClickTime();

constexpr UINT SPI_GETSCREENSAVETIMEOUT = 14;
constexpr UINT SPI_SETSCREENSAVETIMEOUT = 15;
constexpr UINT SPI_SETDESKWALLPAPER = 20;
constexpr UINT SPIF_UPDATEINIFILE = 0x0001;
constexpr UINT SPIF_SENDWININICHANGE = 0x0002;
// The timeout (seconds, through an int* in data) and the wallpaper (a path
// in data) live in win.ini: [windows] ScreenSaveTimeOut, [desktop] Wallpaper.
BOOL SystemParametersInfo(UINT action, UINT value, void* data, UINT flags);

void MessageBeep(UINT type);

// --- List boxes: the "listbox" class ---
constexpr DWORD LBS_NOTIFY = 0x0001L;
constexpr DWORD LBS_SORT = 0x0002L;
constexpr DWORD LBS_NOREDRAW = 0x0004L;
constexpr DWORD LBS_MULTIPLESEL = 0x0008L;
constexpr DWORD LBS_HASSTRINGS = 0x0040L;
constexpr DWORD LBS_USETABSTOPS = 0x0080L;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100L;
constexpr DWORD LBS_WANTKEYBOARDINPUT = 0x0400L;
constexpr DWORD LBS_EXTENDEDSEL = 0x0800L;
constexpr DWORD LBS_DISABLENOSCROLL = 0x1000L;
constexpr DWORD LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;

constexpr UINT LB_ADDSTRING = WM_USER + 1;
constexpr UINT LB_INSERTSTRING = WM_USER + 2;
constexpr UINT LB_DELETESTRING = WM_USER + 3;
constexpr UINT LB_RESETCONTENT = WM_USER + 5;
constexpr UINT LB_SETSEL = WM_USER + 6;
constexpr UINT LB_SETCURSEL = WM_USER + 7;
constexpr UINT LB_GETSEL = WM_USER + 8;
constexpr UINT LB_GETCURSEL = WM_USER + 9;
constexpr UINT LB_GETTEXT = WM_USER + 10;
constexpr UINT LB_GETTEXTLEN = WM_USER + 11;
constexpr UINT LB_GETCOUNT = WM_USER + 12;
constexpr UINT LB_SELECTSTRING = WM_USER + 13;
constexpr UINT LB_DIR = WM_USER + 14;
constexpr UINT LB_GETTOPINDEX = WM_USER + 15;
constexpr UINT LB_FINDSTRING = WM_USER + 16;
constexpr UINT LB_GETSELCOUNT = WM_USER + 17;
constexpr UINT LB_GETSELITEMS = WM_USER + 18;
constexpr UINT LB_SETTOPINDEX = WM_USER + 24;
constexpr UINT LB_GETITEMRECT = WM_USER + 25;
constexpr UINT LB_GETITEMDATA = WM_USER + 26;
constexpr UINT LB_SETITEMDATA = WM_USER + 27;
constexpr UINT LB_SETCARETINDEX = WM_USER + 31;
constexpr UINT LB_GETCARETINDEX = WM_USER + 32;

constexpr LRESULT LB_OKAY = 0;
constexpr LRESULT LB_ERR = -1;
constexpr LRESULT LB_ERRSPACE = -2;

constexpr UINT LBN_ERRSPACE = static_cast<UINT>(-2);
constexpr UINT LBN_SELCHANGE = 1;
constexpr UINT LBN_DBLCLK = 2;
constexpr UINT LBN_SELCANCEL = 3;
constexpr UINT LBN_SETFOCUS = 4;
constexpr UINT LBN_KILLFOCUS = 5;

// Attributes of LB_DIR and DlgDirList.
constexpr UINT DDL_READWRITE = 0x0000;
constexpr UINT DDL_READONLY = 0x0001;
constexpr UINT DDL_HIDDEN = 0x0002;
constexpr UINT DDL_SYSTEM = 0x0004;
constexpr UINT DDL_DIRECTORY = 0x0010;
constexpr UINT DDL_ARCHIVE = 0x0020;
constexpr UINT DDL_POSTMSGS = 0x2000;
constexpr UINT DDL_DRIVES = 0x4000;
constexpr UINT DDL_EXCLUSIVE = 0x8000;
