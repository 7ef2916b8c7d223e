// Drawing shared by the dialog and its controls: the three-dimensional
// edges of the old system's dialogs, the colours a control asks its parent
// for, and the dialog font.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/controls/control_painting.h"
#include "platform/user/dialogs/dialogs.h"

namespace user {

// One-pixel lines along the inside of area: topLeft on the top and left
// edges, bottomRight on the bottom and right ones.
void drawEdges(HDC dc, const RECT& area, COLORREF topLeft, COLORREF bottomRight);
RECT shrunk(const RECT& area, int by);

// Fills the control's area with its parent's WM_CTLCOLOR brush when the
// parent answers one, else with the button face; the text colour follows
// the control's state (grey when disabled) unless the parent set one.
void paintControlBackground(HWND control, HDC dc, const RECT& area, WORD kind);
COLORREF controlTextColour(HWND control);

// The font a control draws with: what WM_SETFONT gave it, else the
// system's dialog font.
HFONT fontOrDefault(HFONT font);

// WM_COMMAND with a notification to the control's parent, as of old:
// wParam the id, lParam the control's handle and the code.
void notifyParent(HWND control, UINT code);

}  // namespace user
