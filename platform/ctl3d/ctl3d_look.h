// The three-dimensional look as drawing helpers for the dialog manager and
// the controls: grey faces, raised buttons, sunken edits and lists, etched
// group frames. The edges are drawn in the system's button colours, read at
// each call, so a colour change shows at the next paint.
#pragma once

#include "platform/types.h"

namespace ctl3d {

// Whether dialogs are drawn in the look now.
bool lookActive();

// Two-pixel edges drawn inside rect.
void drawRaisedEdge(HDC dc, const RECT& rect);
void drawSunkenEdge(HDC dc, const RECT& rect);
// A one-pixel groove inside rect, for group boxes and frames.
void drawEtchedFrame(HDC dc, const RECT& rect);
// The sunken edge around a control, drawn on its dialog just outside the
// control's rectangle (in the dialog's client coordinates).
void drawControlWell(HDC dialogDc, const RECT& controlRect);
void fillFace(HDC dc, const RECT& rect);

int registrations();
void reset();

}  // namespace ctl3d
