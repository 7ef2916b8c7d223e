/*
 * Builds the edges and faces from solid fills one pixel wide or larger. Raised and sunken edges
 * are two nested bevels that differ only in their colours, while the etched frame is two outlines
 * offset by a pixel.
 */
#include "platform/ctl3d/ctl3d_look.h"

#include "platform/gdi/gdi.h"

namespace ctl3d {

namespace {

void fillColour(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    // A rectangle too small for its bevel yields empty or inverted lines, which are dropped here.
    if (right <= left || bottom <= top) {
        return;
    }
    const RECT area{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                    static_cast<std::int16_t>(right), static_cast<std::int16_t>(bottom)};
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}

// One-pixel lines: light along the top and left, dark along the bottom and
// right, inset by step from rect.
void drawBevel(HDC dc, const RECT& rect, int step, COLORREF light, COLORREF dark) {
    const int left = rect.left + step;
    const int top = rect.top + step;
    const int right = rect.right - step;
    const int bottom = rect.bottom - step;
    // The light lines stop one pixel short, leaving the top right and bottom left corners to the
    // dark ones. For a rectangle from 0 to 10 at step 1, the light top line covers x 1 to 7 and
    // the dark bottom line x 1 to 8.
    fillColour(dc, left, top, right - 1, top + 1, light);
    fillColour(dc, left, top, left + 1, bottom - 1, light);
    fillColour(dc, left, bottom - 1, right, bottom, dark);
    fillColour(dc, right - 1, top, right, bottom, dark);
}

}  // namespace

void drawRaisedEdge(HDC dc, const RECT& rect) {
    drawBevel(dc, rect, 0, GetSysColor(COLOR_BTNHIGHLIGHT), RGB(0, 0, 0));
    drawBevel(dc, rect, 1, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

void drawSunkenEdge(HDC dc, const RECT& rect) {
    drawBevel(dc, rect, 0, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    drawBevel(dc, rect, 1, RGB(0, 0, 0), GetSysColor(COLOR_BTNFACE));
}

void drawEtchedFrame(HDC dc, const RECT& rect) {
    const RECT outer{rect.left, rect.top, static_cast<std::int16_t>(rect.right - 1),
                     static_cast<std::int16_t>(rect.bottom - 1)};
    const RECT inner{static_cast<std::int16_t>(rect.left + 1),
                     static_cast<std::int16_t>(rect.top + 1), rect.right, rect.bottom};
    const HBRUSH light = CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT));
    const HBRUSH dark = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    // The two outlines cross at two pixels, near the top right and bottom left corners; drawing
    // the dark one last lets it win there.
    FrameRect(dc, &inner, light);
    FrameRect(dc, &outer, dark);
    DeleteObject(light);
    DeleteObject(dark);
}

void drawControlWell(HDC dialogDc, const RECT& controlRect) {
    // Grown by the edge's own two pixels, so the control's area stays untouched: a control from x
    // 10 to 50 gets its edge at 8, 9, 50 and 51.
    const RECT around{static_cast<std::int16_t>(controlRect.left - 2),
                      static_cast<std::int16_t>(controlRect.top - 2),
                      static_cast<std::int16_t>(controlRect.right + 2),
                      static_cast<std::int16_t>(controlRect.bottom + 2)};
    drawSunkenEdge(dialogDc, around);
}

void fillFace(HDC dc, const RECT& rect) {
    fillColour(dc, rect.left, rect.top, rect.right, rect.bottom, GetSysColor(COLOR_BTNFACE));
}

}  // namespace ctl3d
