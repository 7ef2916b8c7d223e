// Solid brushes and the rectangle fills that use them.
#include "platform/gdi/canvas.h"

using namespace gdi;

HBRUSH CreateSolidBrush(COLORREF color) {
    Object object;
    // Only the low 24 bits, the red, green and blue, are kept; the top byte of a COLORREF is
    // dropped.
    object.body = BrushObject{color & 0xFFFFFF, false};
    return HBRUSH(HGDIOBJ(addObject(std::move(object))));
}

// Fills boxes (logical coordinates) of dc with brush; false for a bad handle.
static bool fillWithBrush(HDC dc, HBRUSH brushHandle, const Box* boxes, int count) {
    ContextObject* context = findContext(dc);
    BrushObject* brush = find<BrushObject>(brushHandle.value());
    Canvas canvas;
    if (!context || !brush || !canvasOf(*context, canvas)) {
        return false;
    }
    // A hollow brush paints nothing but still counts as success, because the handles were good.
    if (!brush->hollow) {
        for (int i = 0; i < count; ++i) {
            fillBox(canvas, canvas.toPixels(boxes[i]), toPixel(brush->color));
        }
    }
    return true;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    if (!rect) {
        return 0;
    }
    Box box = boxOf(*rect);
    return fillWithBrush(dc, brush, &box, 1);
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    if (!rect) {
        return 0;
    }
    Box r = boxOf(*rect);
    if (r.empty()) {
        // An empty rectangle has no edges to draw, but the call with no boxes still checks both
        // handles, so a bad one returns 0 here too.
        return fillWithBrush(dc, brush, nullptr, 0);
    }
    // The side strips leave out the top and bottom rows, so no pixel is filled twice: in a frame 5
    // pixels high from y 0, the sides cover rows 1 to 3.
    const Box edges[] = {
        {r.left, r.top, r.right, r.top + 1},
        {r.left, r.bottom - 1, r.right, r.bottom},
        {r.left, r.top + 1, r.left + 1, r.bottom - 1},
        {r.right - 1, r.top + 1, r.right, r.bottom - 1},
    };
    return fillWithBrush(dc, brush, edges, 4);
}
