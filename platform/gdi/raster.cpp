// Block transfers. Each clips to the target's visible area and to its
// source: where a block reaches beyond the source bitmap nothing is drawn,
// so the target keeps what it had there.
#include "platform/gdi/canvas.h"

using namespace gdi;

// The pixel a pattern operation paints, false for an operation not handled;
// draws is false for the hollow brush, which paints nothing.
static bool patternPixel(ContextObject& context, DWORD rop, std::uint32_t& pixel, bool& draws) {
    draws = true;
    switch (rop) {
        case BLACKNESS:
            pixel = 0;
            return true;
        case WHITENESS:
            pixel = 0xFFFFFF;
            return true;
        case PATCOPY:
            if (BrushObject* brush = find<BrushObject>(context.brush.value())) {
                draws = !brush->hollow;
                pixel = toPixel(brush->color);
                return true;
            }
            return false;
        default:
            return false;
    }
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    ContextObject* context = findContext(dc);
    Canvas canvas;
    std::uint32_t pixel = 0;
    bool draws = false;
    if (!context || !canvasOf(*context, canvas) || !patternPixel(*context, rop, pixel, draws)) {
        return FALSE;
    }
    if (draws) {
        fillBox(canvas, canvas.toPixels(extent(x, y, width, height)), pixel);
    }
    return TRUE;
}

// The source's pixels as seen from the target: target pixel (x, y) takes
// source pixel (x - dx, y - dy).
static void copyBox(Canvas& target, const Canvas& source, Box box, int dx, int dy) {
    box = intersect(box, shifted(source.bounds(), dx, dy));
    // Within one bitmap, copy rows in the order that reads each before it
    // is overwritten.
    bool upward = target.pixels == source.pixels && dy > 0;
    forEachVisiblePart(target, box, [&](Box part) {
        int rows = part.bottom - part.top;
        for (int i = 0; i < rows; ++i) {
            int y = upward ? part.bottom - 1 - i : part.top + i;
            copyPixels(target.row(y) + part.left, source.row(y - dy) + (part.left - dx),
                       static_cast<std::size_t>(part.right - part.left));
        }
    });
}

static bool canvases(HDC dc, HDC sourceDc, Canvas& target, Canvas& source) {
    ContextObject* to = findContext(dc);
    ContextObject* from = findContext(sourceDc);
    return to && from && canvasOf(*to, target) && canvasOf(*from, source);
}

static void copyBlock(Canvas& target, const Canvas& source, int x, int y, int width, int height,
                      int sx, int sy) {
    Box box = target.toPixels(extent(x, y, width, height));
    int dx = box.left - (bounded(sx) + source.originX);
    int dy = box.top - (bounded(sy) + source.originY);
    copyBox(target, source, box, dx, dy);
}

BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC sourceDc, int sx, int sy, DWORD rop) {
    if (rop != SRCCOPY) {
        return PatBlt(dc, x, y, width, height, rop);
    }
    Canvas target, source;
    if (!canvases(dc, sourceDc, target, source)) {
        return FALSE;
    }
    copyBlock(target, source, x, y, width, height, sx, sy);
    return TRUE;
}

BOOL BitBltBlocks(HDC dc, HDC sourceDc, const BLOCKCOPY* blocks, int count) {
    Canvas target, source;
    if (!canvases(dc, sourceDc, target, source) || (blocks == nullptr && count > 0)) {
        return FALSE;
    }
    for (int i = 0; i < count; ++i) {
        const BLOCKCOPY& block = blocks[i];
        copyBlock(target, source, block.x, block.y, block.width, block.height, block.sx, block.sy);
    }
    return TRUE;
}

// One axis of a stretch: target pixel origin + i takes source pixel
// start + i * sourceLength / targetLength. Only target pixels in
// [visibleBegin, visibleEnd) whose source pixel lies in [0, limit) are
// mapped; the mapping only grows, so they are one piece [first, end), and
// source[t - first] is the source pixel of target pixel t.
struct AxisMap {
    int first = 0;
    int end = 0;
    std::vector<int> source;
};

static AxisMap mapAxis(long long origin, int targetLength, int visibleBegin, int visibleEnd,
                       long long start, int sourceLength, int limit) {
    AxisMap map;
    long long stop = std::min(origin + targetLength, static_cast<long long>(visibleEnd));
    for (long long t = std::max(origin, static_cast<long long>(visibleBegin)); t < stop; ++t) {
        long long s = start + (t - origin) * sourceLength / targetLength;
        if (s >= 0 && s < limit) {
            if (map.source.empty()) {
                map.first = static_cast<int>(t);
            }
            map.source.push_back(static_cast<int>(s));
            map.end = static_cast<int>(t) + 1;
        } else if (!map.source.empty()) {
            break;
        }
    }
    return map;
}

BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC sourceDc, int sx, int sy,
                int sourceWidth, int sourceHeight, DWORD rop) {
    if (rop != SRCCOPY) {
        return PatBlt(dc, x, y, width, height, rop);
    }
    if (width == sourceWidth && height == sourceHeight) {
        return BitBlt(dc, x, y, width, height, sourceDc, sx, sy, rop);
    }
    Canvas target, source;
    if (!canvases(dc, sourceDc, target, source) || width < 0 || height < 0 || sourceWidth < 0 ||
        sourceHeight < 0) {
        return FALSE;
    }
    if (width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0) {
        return TRUE;
    }
    AxisMap columns =
        mapAxis(static_cast<long long>(x) + target.originX, width, 0, target.width,
                static_cast<long long>(sx) + source.originX, sourceWidth, source.width);
    AxisMap rows =
        mapAxis(static_cast<long long>(y) + target.originY, height, 0, target.height,
                static_cast<long long>(sy) + source.originY, sourceHeight, source.height);
    Box mapped{columns.first, rows.first, columns.end, rows.end};
    forEachVisiblePart(target, mapped, [&](Box part) {
        const int* columnSource = columns.source.data() + (part.left - columns.first);
        int count = part.right - part.left;
        for (int ty = part.top; ty < part.bottom; ++ty) {
            const std::uint32_t* from = source.row(rows.source[ty - rows.first]);
            std::uint32_t* to = target.row(ty) + part.left;
            for (int i = 0; i < count; ++i) {
                to[i] = from[columnSource[i]];
            }
        }
    });
    return TRUE;
}

int SetStretchBltMode(HDC dc, int mode) {
    ContextObject* context = findContext(dc);
    if (!context || mode < BLACKONWHITE || mode > COLORONCOLOR) {
        return 0;
    }
    int previous = context->stretchMode;
    context->stretchMode = mode;
    return previous;
}

int GetStretchBltMode(HDC dc) {
    ContextObject* context = findContext(dc);
    return context ? context->stretchMode : 0;
}
