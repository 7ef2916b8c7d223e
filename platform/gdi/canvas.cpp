#include "platform/gdi/canvas.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gdi {

bool canvasOf(ContextObject& context, Canvas& canvas) {
    if (context.isWindow()) {
        Surface& surface = *context.surface;
        canvas = Canvas{surface.pixels.data(), surface.width, surface.height, context.origin.x,
                        context.origin.y,      &context.clip, &surface};
        return true;
    }
    BitmapObject* bitmap = find<BitmapObject>(context.bitmap.value());
    if (!bitmap) {
        return false;
    }
    canvas = Canvas{bitmap->pixels.data(), bitmap->width, bitmap->height};
    return true;
}

static std::int16_t clampCoordinate(int value) {
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

void markChanged(Surface& surface, Box part) {
    surface.changed.add(RECT{clampCoordinate(part.left), clampCoordinate(part.top),
                             clampCoordinate(part.right), clampCoordinate(part.bottom)});
}

void fillBox(Canvas& canvas, Box box, std::uint32_t pixel) {
    forEachVisiblePart(canvas, box, [&](Box part) {
        for (int y = part.top; y < part.bottom; ++y) {
            std::fill(canvas.row(y) + part.left, canvas.row(y) + part.right, pixel);
        }
    });
}

void copyPixels(std::uint32_t* to, const std::uint32_t* from, std::size_t count) {
#if defined(__SSE2__)
    // The C library's copy of rows this size uses a string instruction that
    // some processors run ten times slower when the target lies a few bytes
    // past the source modulo a page, as two bitmaps' rows often do.
    if (to + count <= from || from + count <= to) {
        std::size_t i = 0;
        for (; i + 8 <= count; i += 8) {
            __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
            __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 4));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), low);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 4), high);
        }
        for (; i < count; ++i) {
            to[i] = from[i];
        }
        return;
    }
#endif
    std::memmove(to, from, count * sizeof(std::uint32_t));
}

}  // namespace gdi
