/*
 * Makes and resizes the pixel stores that windows are drawn into, and ties them to device contexts
 * through the context table.
 */
#include "platform/gdi/surface.h"

#include <algorithm>

#include "platform/gdi/objects.h"

namespace gdi {

std::shared_ptr<Surface> makeSurface(int width, int height) {
    auto surface = std::make_shared<Surface>();
    resizeSurface(*surface, width, height);
    return surface;
}

HDC createWindowDC(std::shared_ptr<Surface> surface, POINT origin, std::vector<RECT> clip) {
    if (!surface) {
        return HDC();
    }
    ContextObject context;
    // The context holds a share of the surface, so the pixels last at least as long as the
    // context.
    context.surface = std::move(surface);
    context.origin = origin;
    context.clip = std::move(clip);
    return HDC(addContext(std::move(context)));
}

BOOL releaseWindowDC(HDC dc) {
    ContextObject* context = findContext(dc);
    if (!context || !context->isWindow()) {
        return FALSE;
    }
    removeContext(dc);
    return TRUE;
}

std::vector<RECT> takeChanged(Surface& surface) {
    return surface.changed.take();
}

void resizeSurface(Surface& surface, int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // The copy goes to a fresh zeroed buffer, since a new width moves the start of each row after
    // the first.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    int keptWidth = std::min(width, surface.width);
    for (int y = 0; y < std::min(height, surface.height); ++y) {
        std::copy_n(surface.pixels.begin() + static_cast<std::size_t>(y) * surface.width, keptWidth,
                    pixels.begin() + static_cast<std::size_t>(y) * width);
    }
    // The old width is the source stride in the loop above, so the sizes change only after it.
    surface.pixels = std::move(pixels);
    surface.width = width;
    surface.height = height;
}

}  // namespace gdi
