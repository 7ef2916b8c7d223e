/*
 * Draws the edges and backgrounds that controls share and sends their notifications. A background
 * is painted in a fixed order: the default text colour and transparent mode go into the DC first,
 * then the parent is asked for a brush, so colours the parent sets in that DC while answering stay
 * in force for the text drawn next.
 */
#include "platform/user/controls/control_drawing.h"

#include "platform/gdi/rect_math.h"

namespace user {

// The four strips don't overlap: the top-right and bottom-left corner pixels take bottomRight.
void drawEdges(HDC dc, const RECT& area, COLORREF topLeft, COLORREF bottomRight) {
    fillColour(dc, gdi::makeRect(area.left, area.top, area.right - 1, area.top + 1), topLeft);
    fillColour(dc, gdi::makeRect(area.left, area.top + 1, area.left + 1, area.bottom - 1), topLeft);
    fillColour(dc, gdi::makeRect(area.left, area.bottom - 1, area.right, area.bottom), bottomRight);
    fillColour(dc, gdi::makeRect(area.right - 1, area.top, area.right, area.bottom - 1),
               bottomRight);
}

RECT shrunk(const RECT& area, int by) {
    return gdi::makeRect(area.left + by, area.top + by, area.right - by, area.bottom - by);
}

void paintControlBackground(HWND control, HDC dc, const RECT& area, WORD kind) {
    SetTextColor(dc, controlTextColour(control));
    SetBkMode(dc, TRANSPARENT);
    const HBRUSH brush = HBRUSH(HGDIOBJ(static_cast<std::uint16_t>(SendMessage(
        GetParent(control), WM_CTLCOLOR, dc.value(), MAKELPARAM(control.value(), kind)))));
    // Without a usable brush an edit falls back to the window colour, other kinds to the button
    // face.
    if (!brush || !FillRect(dc, &area, brush)) {
        fillColour(dc, area, GetSysColor(kind == CTLCOLOR_EDIT ? COLOR_WINDOW : COLOR_BTNFACE));
    }
}

COLORREF controlTextColour(HWND control) {
    return GetSysColor(IsWindowEnabled(control) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
}

HFONT fontOrDefault(HFONT font) {
    return font ? font : HFONT(GetStockObject(ANSI_VAR_FONT));
}

void notifyParent(HWND control, UINT code) {
    SendMessage(GetParent(control), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)),
                MAKELPARAM(control.value(), static_cast<WORD>(code)));
}

}  // namespace user
