// Drawing pieces the list controls share: plain fills, the dotted focus
// rectangle, arrow glyphs and the raised button box of scroll bars and
// drop-down buttons.
#pragma once

#include "platform/types.h"

namespace user {

RECT rectOf(int left, int top, int right, int bottom);  // 16-bit clamped
void fillColour(HDC dc, const RECT& area, COLORREF colour);
void drawFocusRectangle(HDC dc, const RECT& area, COLORREF colour);
// A solid triangle centred in box, pointing up or down.
void drawArrowGlyph(HDC dc, const RECT& box, bool up);
// A black-framed face with a raised edge, or a flat one when pressed.
void drawButtonBox(HDC dc, const RECT& box, bool pressed);

}  // namespace user
