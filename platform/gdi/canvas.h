// Where a context's drawing lands, and the clipping every drawing goes through.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/gdi/objects.h"

namespace gdi {

// A half-open rectangle in pixel coordinates, wide enough for any sum of
// 16-bit coordinates.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool empty() const { return left >= right || top >= bottom; }
};

inline Box intersect(Box a, Box b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

inline Box shifted(Box box, int dx, int dy) {
    return {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
}

// A coordinate kept within +-2^30, so that sums of a few stay in range.
inline int bounded(long long value) {
    return static_cast<int>(std::clamp(value, -(1LL << 30), 1LL << 30));
}

// The box at (x, y) of the given size; a negative size gives an empty box.
inline Box extent(long long x, long long y, long long width, long long height) {
    return {bounded(x), bounded(y), bounded(x + width), bounded(y + height)};
}

inline Box boxOf(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

// The pixels of a window surface or of the bitmap in a memory context.
// Logical (0, 0) lies at (originX, originY) of the pixels.
struct Canvas {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int originX = 0;
    int originY = 0;
    const std::vector<RECT>* clip = nullptr;  // window contexts only, surface coordinates
    Surface* surface = nullptr;               // window contexts only, for `changed`

    Box bounds() const { return {0, 0, width, height}; }
    std::uint32_t* row(int y) const { return pixels + static_cast<std::size_t>(y) * width; }
    // A logical rectangle in pixel coordinates.
    Box toPixels(Box logical) const { return shifted(logical, originX, originY); }
};

// False when the context has nothing to draw into.
bool canvasOf(ContextObject& context, Canvas& canvas);

void markChanged(Surface& surface, Box part);

// Calls draw(part) for every visible part of box (pixel coordinates), then
// records what was drawn in a window surface's `changed`.
template <class Draw>
void forEachVisiblePart(Canvas& canvas, Box box, Draw draw) {
    box = intersect(box, canvas.bounds());
    if (box.empty()) {
        return;
    }
    if (!canvas.clip) {
        draw(box);
        return;
    }
    for (const RECT& clip : *canvas.clip) {
        Box part = intersect(box, boxOf(clip));
        if (!part.empty()) {
            draw(part);
            markChanged(*canvas.surface, part);
        }
    }
}

// The display pixel of a colour: COLORREF keeps red in the low byte.
inline std::uint32_t toPixel(COLORREF color) {
    return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}

void fillBox(Canvas& canvas, Box box, std::uint32_t pixel);

// Copies count pixels; the two ranges may overlap.
void copyPixels(std::uint32_t* to, const std::uint32_t* from, std::size_t count);

}  // namespace gdi
