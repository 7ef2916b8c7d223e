#include "platform/user/windows/compositor.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/user/system_metrics.h"
#include "platform/user/windows/desktop_windows.h"
#include "platform/user/windows/rect_math.h"
#include "platform/user/windows/window_table.h"

namespace user {

namespace {

constexpr std::uint32_t desktopColour = 0x008080;  // XRGB teal, as the old desktop
// Beyond this many pieces one bounding rectangle is cheaper to compose.
constexpr std::size_t maxDamagePieces = 16;

struct Compositor {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> frame;
    std::shared_ptr<gdi::Surface> desktop;
    std::vector<RECT> damage;
};

Compositor compositor;

void ensureScreen() {
    const SIZE size = screenSize();
    if (size.cx == compositor.width && size.cy == compositor.height && compositor.desktop) {
        return;
    }
    compositor.width = size.cx;
    compositor.height = size.cy;
    compositor.frame.assign(static_cast<std::size_t>(size.cx) * size.cy, desktopColour);
    compositor.desktop = gdi::makeSurface(size.cx, size.cy);
    std::fill(compositor.desktop->pixels.begin(), compositor.desktop->pixels.end(), desktopColour);
    compositor.damage = {makeRect(0, 0, size.cx, size.cy)};
}

void copyRows(const gdi::Surface& source, int sourceX, int sourceY, const RECT& target) {
    const int columns = target.right - target.left;
    for (int y = target.top; y < target.bottom; ++y) {
        const std::uint32_t* from =
            source.pixels.data() +
            static_cast<std::size_t>(sourceY + y - target.top) * source.width + sourceX;
        std::memcpy(
            compositor.frame.data() + static_cast<std::size_t>(y) * compositor.width + target.left,
            from, sizeof(std::uint32_t) * columns);
    }
}

// Blits the part of surface, placed at (left, top) on the screen, in area.
void composeSurface(const gdi::Surface& surface, int left, int top, const RECT& area) {
    const RECT placed = intersection(
        area, intersection(makeRect(left, top, left + surface.width, top + surface.height),
                           makeRect(0, 0, compositor.width, compositor.height)));
    if (!isEmpty(placed)) {
        copyRows(surface, placed.left - left, placed.top - top, placed);
    }
}

bool composed(const Window* window) {
    return window != nullptr && (window->style & WS_VISIBLE) && !window->destroying &&
           window->surface;
}

// Bottom to top, from the highest window that covers the whole area (or the
// desktop when none does): what lies below it would only be overwritten.
void composeArea(const RECT& area) {
    const std::vector<HWND>& windows = topLevelWindows();
    auto first = std::find_if(windows.begin(), windows.end(), [&](HWND handle) {
        const Window* window = findWindow(handle);
        return composed(window) && subtract({area}, window->rect).empty();
    });
    if (first == windows.end()) {
        composeSurface(*compositor.desktop, 0, 0, area);
    } else {
        ++first;
    }
    for (auto it = std::make_reverse_iterator(first); it != windows.rend(); ++it) {
        const Window* window = findWindow(*it);
        if (composed(window)) {
            composeSurface(*window->surface, window->rect.left, window->rect.top, area);
        }
    }
}

void collectSurfaceChanges() {
    const RECT desktopChange = gdi::takeChanged(*compositor.desktop);
    if (!isEmpty(desktopChange)) {
        compositor.damage.push_back(desktopChange);
    }
    for (HWND handle : topLevelWindows()) {
        const Window* window = findWindow(handle);
        if (window == nullptr || !window->surface) {
            continue;
        }
        const RECT change = gdi::takeChanged(*window->surface);
        if (!isEmpty(change) && (window->style & WS_VISIBLE)) {
            compositor.damage.push_back(offsetBy(change, window->rect.left, window->rect.top));
        }
    }
}

}  // namespace

SIZE screenSize() {
    if (platform::Backend* backend = platform::backend()) {
        return backend->screenSize();
    }
    return SIZE{metrics::fallbackScreenWidth, metrics::fallbackScreenHeight};
}

void damageScreen(const RECT& screenArea) {
    if (!isEmpty(screenArea)) {
        compositor.damage.push_back(screenArea);
    }
}

void composeAndPresent() {
    ensureScreen();
    if (presentDesktopWindows()) {
        compositor.damage.clear();
        return;
    }
    collectSurfaceChanges();
    const RECT screen = makeRect(0, 0, compositor.width, compositor.height);
    std::vector<RECT> pieces = intersectAll(compositor.damage, screen);
    compositor.damage.clear();
    if (pieces.empty()) {
        return;
    }
    if (pieces.size() > maxDamagePieces) {
        pieces = {boundsOf(pieces)};
    }
    for (const RECT& piece : pieces) {
        composeArea(piece);
    }
    if (platform::Backend* backend = platform::backend()) {
        backend->present(compositor.frame.data(), compositor.width, compositor.height, pieces);
    }
}

std::shared_ptr<gdi::Surface> desktopSurface() {
    ensureScreen();
    return compositor.desktop;
}

void resetCompositor() {
    compositor = Compositor{};
}

}  // namespace user
