// DrawFocusRect: the dotted outline around a control that has the focus.
#include "platform/gdi/canvas.h"

using namespace gdi;

namespace {

// Every other pixel of the outline is inverted, so a second call at the
// same place takes it away again.
void invertDots(Canvas& canvas, Box edge, int originX, int originY) {
    forEachVisiblePart(canvas, edge, [&](Box part) {
        for (int y = part.top; y < part.bottom; ++y) {
            std::uint32_t* row = canvas.row(y);
            for (int x = part.left; x < part.right; ++x) {
                if (((x - originX) + (y - originY)) % 2 == 0) {
                    row[x] ^= 0xFFFFFF;
                }
            }
        }
    });
}

}  // namespace

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
    ContextObject* context = findContext(dc);
    Canvas canvas;
    if (rect == nullptr || context == nullptr || !canvasOf(*context, canvas)) {
        return FALSE;
    }
    const Box r = canvas.toPixels(boxOf(*rect));
    if (r.empty()) {
        return TRUE;
    }
    const bool twoRows = r.bottom - r.top > 1;
    const bool twoColumns = r.right - r.left > 1;
    invertDots(canvas, {r.left, r.top, r.right, r.top + 1}, r.left, r.top);
    if (twoRows) {
        invertDots(canvas, {r.left, r.bottom - 1, r.right, r.bottom}, r.left, r.top);
    }
    invertDots(canvas, {r.left, r.top + 1, r.left + 1, r.bottom - 1}, r.left, r.top);
    if (twoColumns) {
        invertDots(canvas, {r.right - 1, r.top + 1, r.right, r.bottom - 1}, r.left, r.top);
    }
    return TRUE;
}
