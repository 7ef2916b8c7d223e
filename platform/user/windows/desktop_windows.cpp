#include "platform/user/windows/desktop_windows.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/gdi/rect_math.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/user/windows/window_class.h"
#include "platform/user/windows/window_table.h"

namespace user {

namespace {

// What the backend was last told of a window.
struct Shown {
    RECT client{};
    std::string title;
    std::uint16_t owner = 0;
    bool active = false;
    bool modal = false;
};

std::map<std::uint16_t, Shown> shown;

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool captioned(const Window& window) {
    return (window.style & WS_CAPTION) == WS_CAPTION;
}

// The desktop decorates a captioned window around its client area; other
// popups show with the frame the layer drew.
POINT shownOrigin(const Window& window) {
    return captioned(window) ? clientOriginInSurface(window) : POINT{0, 0};
}

platform::DesktopWindow describe(const Window& window) {
    platform::DesktopWindow described;
    described.id = window.handle.value();
    described.owner = window.owner.value();
    described.title = window.text;
    described.captioned = captioned(window);
    described.client =
        described.captioned ? clientRectOnScreen(window) : windowRectOnScreen(window);
    const POINT origin = shownOrigin(window);
    described.pixels = window.surface->pixels.data() +
                       static_cast<std::size_t>(origin.y) * window.surface->width + origin.x;
    described.stride = window.surface->width;
    described.active = window.handle == GetActiveWindow();
    described.dialog = window.windowClass != nullptr && window.windowClass->name == dialogClassName;
    described.modal = window.owner && !IsWindowEnabled(window.owner);
    return described;
}

// The parts of the window to send: all of it when the backend has not seen
// it so, else what drawing changed.
std::vector<RECT> changedParts(const Window& window, const platform::DesktopWindow& described,
                               const std::vector<RECT>& surfaceChanges) {
    const RECT whole = gdi::makeRect(0, 0, described.client.right - described.client.left,
                                     described.client.bottom - described.client.top);
    const auto known = shown.find(described.id);
    if (known == shown.end() || !sameRect(known->second.client, described.client) ||
        known->second.title != described.title || known->second.owner != described.owner ||
        known->second.active != described.active || known->second.modal != described.modal) {
        return {whole};
    }
    const POINT origin = shownOrigin(window);
    std::vector<RECT> parts;
    for (const RECT& change : surfaceChanges) {
        parts.push_back(gdi::offsetBy(change, -origin.x, -origin.y));
    }
    return gdi::intersectAll(parts, whole);
}

}  // namespace

// Windows that went are closed before the others are shown, so that the
// one that is active now keeps the focus the desktop gives it.
bool presentDesktopWindows() {
    platform::Backend* backend = platform::backend();
    if (backend == nullptr || !backend->showsDesktopWindows()) {
        return false;
    }
    struct Showing {
        const Window* window;
        platform::DesktopWindow described;
        std::vector<RECT> changes;
    };
    std::vector<Showing> showing;
    std::set<std::uint16_t> present;
    for (HWND handle : topLevelWindows()) {
        Window* window = findWindow(handle);
        if (window == nullptr || !window->surface) {
            continue;
        }
        std::vector<RECT> changes = gdi::takeChanged(*window->surface);
        if (!(window->style & WS_VISIBLE) || window->destroying) {
            continue;
        }
        const platform::DesktopWindow described = describe(*window);
        if (!gdi::isEmpty(described.client)) {
            present.insert(described.id);
            showing.push_back(Showing{window, described, std::move(changes)});
        }
    }
    for (auto it = shown.begin(); it != shown.end();) {
        if (present.count(it->first) == 0) {
            backend->closeWindow(it->first);
            it = shown.erase(it);
        } else {
            ++it;
        }
    }
    for (const Showing& one : showing) {
        const std::vector<RECT> parts = changedParts(*one.window, one.described, one.changes);
        if (!parts.empty()) {
            backend->presentWindow(one.described, parts);
            const platform::DesktopWindow& d = one.described;
            shown[d.id] = Shown{d.client, d.title, d.owner, d.active, d.modal};
        }
    }
    return true;
}

// The desktop has the last word on where its windows are: the layer's
// window goes there, so that what opens beside it (a drop-down's list)
// opens beside it on the screen.
void followDesktopMove(std::uint16_t id, int x, int y) {
    const auto known = shown.find(id);
    Window* window = findWindow(HWND(id));
    if (known == shown.end() || window == nullptr) {
        return;
    }
    const int dx = x - known->second.client.left;
    const int dy = y - known->second.client.top;
    if (dx == 0 && dy == 0) {
        return;
    }
    known->second.client = gdi::offsetBy(known->second.client, dx, dy);
    SetWindowPos(window->handle, HWND(), window->rect.left + dx, window->rect.top + dy, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void clearDesktopWindows() {
    shown.clear();
}

}  // namespace user
