#include "platform/user/windows/compositor.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/gdi/rect_math.h"
#include "platform/user/system_metrics.h"
#include "platform/user/windows/desktop_windows.h"
#include "platform/user/windows/window_table.h"

namespace user {

namespace {

constexpr std::uint32_t desktopColour = 0x008080;  // XRGB teal, as the old desktop

struct Compositor {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> frame;
    std::shared_ptr<gdi::Surface> desktop;
    gdi::ChangeList damage;
    // The backend has not been shown the frame yet: it is presented whole,
    // whatever it holds.
    bool unseen = true;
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
    compositor.damage = gdi::ChangeList{};
    compositor.damage.add(gdi::makeRect(0, 0, size.cx, size.cy));
    compositor.unseen = true;
}

// Rows from top to bottom (exclusive) of the frame; empty when top >= bottom.
struct Rows {
    int top = 0;
    int bottom = 0;
    void add(int y) {
        top = top < bottom ? std::min(top, y) : y;
        bottom = std::max(bottom, y + 1);
    }
};

// Copies into the frame the rows of target that the source holds otherwise
// (what was drawn again the same, a clock's unchanged digits, needs no
// presenting); returns them.
Rows copyRows(const gdi::Surface& source, int sourceX, int sourceY, const RECT& target) {
    const std::size_t bytes = sizeof(std::uint32_t) * (target.right - target.left);
    Rows copied;
    for (int y = target.top; y < target.bottom; ++y) {
        const std::uint32_t* from =
            source.pixels.data() +
            static_cast<std::size_t>(sourceY + y - target.top) * source.width + sourceX;
        std::uint32_t* to =
            compositor.frame.data() + static_cast<std::size_t>(y) * compositor.width + target.left;
        if (std::memcmp(to, from, bytes) != 0) {
            std::memcpy(to, from, bytes);
            copied.add(y);
        }
    }
    return copied;
}

// Blits the part of surface, placed at (left, top) on the screen, in area;
// returns the rows it changed.
Rows composeSurface(const gdi::Surface& surface, int left, int top, const RECT& area) {
    const RECT placed = gdi::intersection(
        area,
        gdi::intersection(gdi::makeRect(left, top, left + surface.width, top + surface.height),
                          gdi::makeRect(0, 0, compositor.width, compositor.height)));
    if (gdi::isEmpty(placed)) {
        return Rows{};
    }
    return copyRows(surface, placed.left - left, placed.top - top, placed);
}

bool composed(const Window* window) {
    return window != nullptr && (window->style & WS_VISIBLE) && !window->destroying &&
           window->surface;
}

void addRows(Rows& rows, const Rows& more) {
    if (more.top < more.bottom) {
        rows.add(more.top);
        rows.add(more.bottom - 1);
    }
}

// Bottom to top, from the highest window that covers the whole area (or the
// desktop when none does): what lies below it would only be overwritten.
// Returns the part of the area whose pixels changed: the rows any layer
// changed, so a pixel a lower layer changed and an upper one put back is
// presented too.
RECT composeArea(const RECT& area) {
    const std::vector<HWND>& windows = topLevelWindows();
    auto first = std::find_if(windows.begin(), windows.end(), [&](HWND handle) {
        const Window* window = findWindow(handle);
        return composed(window) && gdi::subtract({area}, window->rect).empty();
    });
    Rows changed;
    if (first == windows.end()) {
        changed = composeSurface(*compositor.desktop, 0, 0, area);
    } else {
        ++first;
    }
    for (auto it = std::make_reverse_iterator(first); it != windows.rend(); ++it) {
        const Window* window = findWindow(*it);
        if (composed(window)) {
            addRows(changed,
                    composeSurface(*window->surface, window->rect.left, window->rect.top, area));
        }
    }
    return gdi::makeRect(area.left, changed.top, area.right, changed.bottom);
}

void collectSurfaceChanges() {
    for (const RECT& change : gdi::takeChanged(*compositor.desktop)) {
        compositor.damage.add(change);
    }
    for (HWND handle : topLevelWindows()) {
        const Window* window = findWindow(handle);
        if (window == nullptr || !window->surface) {
            continue;
        }
        const std::vector<RECT> changes = gdi::takeChanged(*window->surface);
        if (!(window->style & WS_VISIBLE)) {
            continue;
        }
        for (const RECT& change : changes) {
            compositor.damage.add(gdi::offsetBy(change, window->rect.left, window->rect.top));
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
    compositor.damage.add(screenArea);
}

void composeAndPresent() {
    ensureScreen();
    if (presentDesktopWindows()) {
        compositor.damage.take();
        return;
    }
    collectSurfaceChanges();
    const RECT screen = gdi::makeRect(0, 0, compositor.width, compositor.height);
    const std::vector<RECT> pieces = gdi::intersectAll(compositor.damage.take(), screen);
    std::vector<RECT> changed;
    for (const RECT& piece : pieces) {
        const RECT part = composeArea(piece);
        if (!gdi::isEmpty(part)) {
            changed.push_back(part);
        }
    }
    if (compositor.unseen) {
        changed = {screen};
    }
    platform::Backend* backend = platform::backend();
    if (backend == nullptr || changed.empty()) {
        return;
    }
    backend->present(compositor.frame.data(), compositor.width, compositor.height, changed);
    compositor.unseen = false;
}

std::shared_ptr<gdi::Surface> desktopSurface() {
    ensureScreen();
    return compositor.desktop;
}

void resetCompositor() {
    compositor = Compositor{};
}

}  // namespace user
