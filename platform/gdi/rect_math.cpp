/*
 * Works out rectangles in int and narrows them at the end: new coordinates pass through clamp16,
 * so values beyond 16 bits stop at the limit instead of wrapping. isEmpty decides what counts as
 * nothing, and the pairwise functions rest on it. The list functions apply those pairwise ones to
 * each element and return new values, and no state is kept between calls.
 */
#include "platform/gdi/rect_math.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace gdi {

namespace {

std::int16_t clamp16(int value) {
    return static_cast<std::int16_t>(std::clamp<int>(
        value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

RECT makeRect(int left, int top, int right, int bottom) {
    return RECT{clamp16(left), clamp16(top), clamp16(right), clamp16(bottom)};
}

bool isEmpty(const RECT& rect) {
    return rect.left >= rect.right || rect.top >= rect.bottom;
}

std::int64_t area(const RECT& rect) {
    // One side is widened before multiplying: 65535 by 65535 would overflow a 32-bit int.
    return isEmpty(rect) ? 0 : std::int64_t{rect.right - rect.left} * (rect.bottom - rect.top);
}

RECT intersection(const RECT& a, const RECT& b) {
    RECT result = makeRect(std::max(a.left, b.left), std::max(a.top, b.top),
                           std::min(a.right, b.right), std::min(a.bottom, b.bottom));
    return isEmpty(result) ? RECT{} : result;
}

RECT boundingUnion(const RECT& a, const RECT& b) {
    if (isEmpty(a)) {
        return isEmpty(b) ? RECT{} : b;
    }
    if (isEmpty(b)) {
        return a;
    }
    return makeRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom));
}

RECT offsetBy(const RECT& rect, int dx, int dy) {
    // Each edge is clamped by itself, so a rectangle pushed past the limit shrinks: left 32000 and
    // right 32700 moved by 500 become 32500 and 32767.
    return makeRect(rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy);
}

POINT offsetBy(const POINT& point, int dx, int dy) {
    return POINT{clamp16(point.x + dx), clamp16(point.y + dy)};
}

bool containsPoint(const RECT& rect, int x, int y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// The parts of one piece never overlap each other. Cutting (3, 4, 6, 8) from (0, 0, 10, 10) leaves
// areas 40, 20, 12 and 16, which is 100 less the 12 cut out.
std::vector<RECT> subtract(const std::vector<RECT>& from, const RECT& cut) {
    std::vector<RECT> result;
    for (const RECT& piece : from) {
        const RECT overlap = intersection(piece, cut);
        if (isEmpty(overlap)) {
            result.push_back(piece);
            continue;
        }
        // Bands above and below the overlap span the whole piece; the side
        // strips only the overlap's rows.
        const RECT parts[] = {
            makeRect(piece.left, piece.top, piece.right, overlap.top),
            makeRect(piece.left, overlap.bottom, piece.right, piece.bottom),
            makeRect(piece.left, overlap.top, overlap.left, overlap.bottom),
            makeRect(overlap.right, overlap.top, piece.right, overlap.bottom),
        };
        for (const RECT& part : parts) {
            // Where the cut reaches a piece's edge, the part beyond it is empty and is dropped.
            if (!isEmpty(part)) {
                result.push_back(part);
            }
        }
    }
    return result;
}

std::vector<RECT> intersectAll(const std::vector<RECT>& from, const RECT& with) {
    std::vector<RECT> result;
    for (const RECT& piece : from) {
        const RECT overlap = intersection(piece, with);
        if (!isEmpty(overlap)) {
            result.push_back(overlap);
        }
    }
    return result;
}

RECT boundsOf(const std::vector<RECT>& rects) {
    RECT bounds{};
    for (const RECT& rect : rects) {
        // The empty start is ignored by boundingUnion, so (0, 0) is not drawn into the bounds.
        bounds = boundingUnion(bounds, rect);
    }
    return bounds;
}

}  // namespace gdi
