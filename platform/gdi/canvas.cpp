#include "platform/gdi/canvas.h"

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
    RECT& changed = surface.changed;
    if (changed.left < changed.right && changed.top < changed.bottom) {
        part = {std::min<int>(part.left, changed.left), std::min<int>(part.top, changed.top),
                std::max<int>(part.right, changed.right),
                std::max<int>(part.bottom, changed.bottom)};
    }
    changed = {clampCoordinate(part.left), clampCoordinate(part.top), clampCoordinate(part.right),
               clampCoordinate(part.bottom)};
}

void fillBox(Canvas& canvas, Box box, std::uint32_t pixel) {
    forEachVisiblePart(canvas, box, [&](Box part) {
        for (int y = part.top; y < part.bottom; ++y) {
            std::fill(canvas.row(y) + part.left, canvas.row(y) + part.right, pixel);
        }
    });
}

}  // namespace gdi
