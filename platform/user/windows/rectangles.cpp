// The rectangle helpers of the API, over the layer's rectangle arithmetic.
#include "platform/gdi/rect_math.h"
#include "platform/user/user.h"

void SetRect(RECT* rect, int left, int top, int right, int bottom) {
    if (rect != nullptr) {
        *rect = gdi::makeRect(left, top, right, bottom);
    }
}

void SetRectEmpty(RECT* rect) {
    if (rect != nullptr) {
        *rect = RECT{};
    }
}

void CopyRect(RECT* to, const RECT* from) {
    if (to != nullptr && from != nullptr) {
        *to = *from;
    }
}

// Null counts as empty, while PtInRect finds no point in a null rectangle.
BOOL IsRectEmpty(const RECT* rect) {
    return rect == nullptr || gdi::isEmpty(*rect) ? TRUE : FALSE;
}

BOOL PtInRect(const RECT* rect, POINT point) {
    return rect != nullptr && gdi::containsPoint(*rect, point.x, point.y) ? TRUE : FALSE;
}

void OffsetRect(RECT* rect, int dx, int dy) {
    if (rect != nullptr) {
        *rect = gdi::offsetBy(*rect, dx, dy);
    }
}

// Negative amounts shrink: edges 10 and 20 with dx = -3 become 13 and 17. With dx = -6 they become
// 16 and 14, so left lies past right.
void InflateRect(RECT* rect, int dx, int dy) {
    if (rect != nullptr) {
        *rect = gdi::makeRect(rect->left - dx, rect->top - dy, rect->right + dx, rect->bottom + dy);
    }
}

// With a null argument out stays untouched; otherwise it is written even when the answer is FALSE.
BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
    if (out == nullptr || a == nullptr || b == nullptr) {
        return FALSE;
    }
    *out = gdi::intersection(*a, *b);
    return gdi::isEmpty(*out) ? FALSE : TRUE;
}

BOOL UnionRect(RECT* out, const RECT* a, const RECT* b) {
    if (out == nullptr || a == nullptr || b == nullptr) {
        return FALSE;
    }
    *out = gdi::boundingUnion(*a, *b);
    return gdi::isEmpty(*out) ? FALSE : TRUE;
}

// Edges are compared, not areas: (0,0,0,0) and (5,5,5,5) differ though both are empty. Null equals
// nothing, not even null.
BOOL EqualRect(const RECT* a, const RECT* b) {
    return a != nullptr && b != nullptr && a->left == b->left && a->top == b->top &&
                   a->right == b->right && a->bottom == b->bottom
               ? TRUE
               : FALSE;
}
