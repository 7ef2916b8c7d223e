// MessageBox: a dialog laid out for its text, with the system icon the
// type names and an OK (and Cancel) button, run as a message box's loop.
#include <algorithm>
#include <vector>

#include "platform/platform.h"
#include "platform/user/dialogs/dialog_manager.h"

namespace user {

namespace {

// At the base DPI; the spaces and buttons grow with the text, the icon
// keeps its pixels.
constexpr int gapAtBase = 12;
constexpr int iconSide = 32;
constexpr int buttonWidthAtBase = 70;
constexpr int buttonHeightAtBase = 22;
constexpr int buttonGapAtBase = 16;
constexpr std::int16_t iconId = 20;
constexpr std::int16_t textId = 21;

LPCSTR iconFor(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND:
            return IDI_HAND;
        case MB_ICONQUESTION:
            return IDI_QUESTION;
        case MB_ICONEXCLAMATION:
            return IDI_EXCLAMATION;
        case MB_ICONASTERISK:
            return IDI_ASTERISK;
        default:
            return nullptr;
    }
}

// Lays the text out in a memory DC with DT_CALCRECT, which measures without drawing. Without a DC
// the size is 0 by 0, and MessageBox still builds a box around its button.
SIZE measureText(LPCSTR text, int maxWidth) {
    SIZE size{0, 0};
    const HDC dc = CreateCompatibleDC(HDC());
    if (!dc) {
        return size;
    }
    const HGDIOBJ previous = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    // The calculation moves right to the widest line and bottom to the last one, so a short text
    // gives a narrow box, not one of maxWidth.
    RECT area{0, 0, static_cast<std::int16_t>(maxWidth), 0};
    DrawText(dc, text, -1, &area, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, previous);
    DeleteDC(dc);
    // The calculated rectangle can come back wider than asked, as with one long word that cannot
    // wrap, so the width is held to maxWidth.
    size.cx = static_cast<std::int16_t>(std::min<int>(area.right - area.left, maxWidth));
    size.cy = static_cast<std::int16_t>(area.bottom - area.top);
    return size;
}

// The lParam of WM_INITDIALOG is the icon name MessageBox passed to runModalDialog, 0 when the
// type asks for no icon. The icon control exists only in the other case.
BOOL messageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            if (lParam != 0) {
                SendDlgItemMessage(box, iconId, STM_SETICON,
                                   LoadIcon(HINSTANCE(), reinterpret_cast<LPCSTR>(lParam)).value(),
                                   0);
            }
            // By the dialog convention TRUE leaves the first focus to the dialog manager, which is
            // one reason OK comes first among the items.
            return TRUE;
        case WM_COMMAND:
            if (wParam == IDOK || wParam == IDCANCEL) {
                // Escape in a box without Cancel is its OK.
                EndDialog(box, GetDlgItem(box, IDCANCEL) ? wParam : IDOK);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

// Pixels that 4 dialog units across and 8 down take up. Both are divisors below, so neither may be
// 0.
struct Units {
    int x;
    int y;
};

// Rounds up, so a control never gets narrower than its pixels. With x = 8, 70 pixels give (280 +
// 7) / 8 = 35 units, exactly 70 pixels, and 71 give 36 units, which is 72.
std::int16_t acrossUnits(int pixels, const Units& units) {
    return static_cast<std::int16_t>((pixels * 4 + units.x - 1) / units.x);
}

// The same rounding with 8 units to the base height. With y = 16, 22 pixels give (176 + 15) / 16 =
// 11 units.
std::int16_t downUnits(int pixels, const Units& units) {
    return static_cast<std::int16_t>((pixels * 8 + units.y - 1) / units.y);
}

}  // namespace

}  // namespace user

using namespace user;

// Works out the layout in pixels, turns it into dialog units for the template, and returns the id
// of the button that ended the loop.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    const DWORD baseUnits = GetDialogBaseUnits();
    const Units units{std::max(1, static_cast<int>(LOWORD(baseUnits))),
                      std::max(1, static_cast<int>(HIWORD(baseUnits)))};
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const LPCSTR icon = iconFor(type);
    const bool withCancel = (type & MB_TYPEMASK) == MB_OKCANCEL;
    const LPCSTR shown = text != nullptr ? text : "";
    const int gap = platform::scaledForDpi(gapAtBase);
    const int buttonWidth = platform::scaledForDpi(buttonWidthAtBase);
    const int buttonHeight = platform::scaledForDpi(buttonHeightAtBase);
    const int buttonGap = platform::scaledForDpi(buttonGapAtBase);

    // Text wraps at two thirds of the screen, 426 pixels of 640, but never at less than 100.
    const SIZE textSize = measureText(shown, std::max(100, screenWidth * 2 / 3));
    const int textLeft = icon != nullptr ? gap + iconSide + gap : gap;
    const int contentHeight = std::max<int>(textSize.cy, icon != nullptr ? iconSide : 0);
    // Centres a text lower than the icon beside it: 16 pixels of text by the 32 pixel icon with a
    // gap of 12 start at 12 + 8 = 20. A higher text starts at the gap.
    const int textTop = gap + (contentHeight - textSize.cy) / 2;
    const int buttonsWidth = withCancel ? 2 * buttonWidth + buttonGap : buttonWidth;
    // The wider of the two rows decides. At base size, 40 pixels of text without an icon need 64,
    // but a lone OK needs 70 + 24 = 94, so the box is 94 wide.
    const int width = std::max(textLeft + textSize.cx + gap, buttonsWidth + 2 * gap);
    const int buttonTop = gap + contentHeight + gap;
    const int height = buttonTop + buttonHeight + gap;
    const int buttonLeft = (width - buttonsWidth) / 2;

    std::vector<DialogItemTemplate> items;
    items.push_back({IDOK, "button", "OK", acrossUnits(buttonLeft, units),
                     downUnits(buttonTop, units), acrossUnits(buttonWidth, units),
                     downUnits(buttonHeight, units), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP});
    if (withCancel) {
        items.push_back({IDCANCEL, "button", "Cancel",
                         acrossUnits(buttonLeft + buttonWidth + buttonGap, units),
                         downUnits(buttonTop, units), acrossUnits(buttonWidth, units),
                         downUnits(buttonHeight, units), BS_PUSHBUTTON | WS_TABSTOP});
    }
    // SS_NOPREFIX matches the DT_NOPREFIX of measureText. If only one had it, an ampersand would
    // be measured and shown differently.
    items.push_back({textId, "static", shown, acrossUnits(textLeft, units),
                     downUnits(textTop, units), acrossUnits(textSize.cx, units),
                     downUnits(textSize.cy, units), SS_LEFT | SS_NOPREFIX});
    if (icon != nullptr) {
        items.push_back({iconId, "static", "", acrossUnits(gap, units), downUnits(gap, units),
                         acrossUnits(iconSide, units), downUnits(iconSide, units), SS_ICON});
    }
    const int frameHeight = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME);
    const int frameWidth = 2 * GetSystemMetrics(SM_CXDLGFRAME);
    DialogTemplate box{};
    // DS_ABSALIGN makes x and y screen positions. Without it they would count from the owner, and
    // the centring below would be off.
    box.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_ABSALIGN;
    // width and height cover the client area only, so the frame is taken off as well. The 0 keeps
    // the upper left corner on the screen when the box is larger than it.
    box.x = acrossUnits(std::max(0, (screenWidth - width - frameWidth) / 2), units);
    box.y = downUnits(std::max(0, (screenHeight - height - frameHeight) / 2), units);
    box.cx = acrossUnits(width, units);
    box.cy = downUnits(height, units);
    box.caption = caption != nullptr ? caption : "Error";
    // The template only points into items, so nothing may be added to the vector from here until
    // the dialog has ended.
    box.items = items.data();
    box.itemCount = static_cast<std::int16_t>(items.size());
    const int result = runModalDialog(HINSTANCE(), &box, owner, messageBoxProc,
                                      reinterpret_cast<LPARAM>(icon), MSGF_MESSAGEBOX);
    // A negative result means the dialog did not run, which callers of MessageBox expect to see as
    // 0.
    return result < 0 ? 0 : result;
}
