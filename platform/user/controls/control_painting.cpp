/*
 * Paints the small shapes that list controls are built from, as rectangle fills with solid brushes
 * created for the call and deleted before it returns. The brushes are passed straight to the fill,
 * so the brush selected in the DC stays as it was.
 */
#include "platform/user/controls/control_painting.h"

#include <algorithm>

#include "platform/ctl3d/ctl3d_look.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/rect_math.h"

namespace user {

RECT rectOf(int left, int top, int right, int bottom) {
    return gdi::makeRect(left, top, right, bottom);
}

void fillColour(HDC dc, const RECT& area, COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}

// Every other pixel of the outline, as the old focus rectangle.
void drawFocusRectangle(HDC dc, const RECT& area, COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    auto dot = [&](int x, int y) {
        const RECT pixel = rectOf(x, y, x + 1, y + 1);
        FillRect(dc, &pixel, brush);
    };
    for (int x = area.left; x < area.right; x += 2) {
        dot(x, area.top);
        dot(x, area.bottom - 1);
    }
    for (int y = area.top; y < area.bottom; y += 2) {
        dot(area.left, y);
        dot(area.right - 1, y);
    }
    DeleteObject(brush);
}

// Stacks one-pixel rows, each 2 * half + 1 wide, a quarter of the box high but at least one row.
// For a box from 0,0 to 16,16 height is 4, middle 8 and top 6; pointing down, the rows are 7, 5, 3
// and 1 pixels wide.
void drawArrowGlyph(HDC dc, const RECT& box, bool up) {
    const int height = std::max(1, (box.bottom - box.top) / 4);
    const int middle = (box.left + box.right) / 2;
    const int top = (box.top + box.bottom - height) / 2;
    const HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_BTNTEXT));
    for (int row = 0; row < height; ++row) {
        const int half = up ? row : height - 1 - row;
        const RECT line = rectOf(middle - half, top + row, middle + half + 1, top + row + 1);
        FillRect(dc, &line, brush);
    }
    DeleteObject(brush);
}

void drawButtonBox(HDC dc, const RECT& box, bool pressed) {
    ctl3d::fillFace(dc, box);
    const HBRUSH frame = CreateSolidBrush(RGB(0, 0, 0));
    FrameRect(dc, &box, frame);
    DeleteObject(frame);
    if (!pressed) {
        // One pixel further in, leaving the black frame visible.
        ctl3d::drawRaisedEdge(dc, rectOf(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1));
    }
}

}  // namespace user
