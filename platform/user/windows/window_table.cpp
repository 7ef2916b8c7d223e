/*
 * Owns the window records, keyed by 16-bit handle, and the order of the top-level windows, and
 * works out visibility, frames and positions from them. A record from allocateWindow is in no list
 * until linkNewWindow puts it among its parent's children or in the top-level list. Both lists run
 * from top to bottom, and in the top-level one the topmost windows form a group at the front. List
 * walkers use the record of each listed handle unchecked, so unlinkWindow has to come before
 * freeWindow. Positions are found by climbing the parents to the top-level window, whose rectangle
 * is in screen coordinates.
 */
#include "platform/user/windows/window_table.h"

#include <algorithm>

#include "platform/gdi/rect_math.h"
#include "platform/user/system_metrics.h"
#include "platform/user/windows/compositor.h"

namespace user {

namespace {

// Numbers that are places in the z-order for SetWindowPos, never windows.
constexpr std::uint16_t firstHandle = 2;
constexpr std::uint16_t lastHandle = 0xFFFD;

struct WindowTable {
    std::map<std::uint16_t, std::unique_ptr<Window>> windows;
    std::vector<HWND> topLevel;  // top first
    std::uint16_t nextHandle = firstHandle;
};

WindowTable table;

// Handles are handed out in a cycle, so a stale one stays unknown for as
// long as possible.
std::uint16_t freeHandle() {
    // Tries each of the 65532 numbers once, starting after the last one handed out; 0 means that
    // all are in use.
    for (int tries = 0; tries <= lastHandle - firstHandle; ++tries) {
        const std::uint16_t candidate = table.nextHandle;
        table.nextHandle = candidate == lastHandle ? firstHandle : candidate + 1;
        if (!table.windows.contains(candidate)) {
            return candidate;
        }
    }
    return 0;
}

// The first window that is not topmost, which ends the front group. This holds only while no
// ordinary window stands among the topmost ones.
auto topmostGroupEnd() {
    return std::find_if(table.topLevel.begin(), table.topLevel.end(),
                        [](HWND handle) { return !isEffectivelyTopmost(*findWindow(handle)); });
}

// The handle must be out of the list already, with its topmost flag and owner set. With T1, T2, N1
// in the list, the bottom of the topmost group and the top of the ordinary one are the same place,
// just before N1.
void insertIntoGroup(HWND handle, bool atTop) {
    const bool topmost = isEffectivelyTopmost(*findWindow(handle));
    auto groupEnd = topmostGroupEnd();
    if (topmost) {
        table.topLevel.insert(atTop ? table.topLevel.begin() : groupEnd, handle);
    } else {
        table.topLevel.insert(atTop ? groupEnd : table.topLevel.end(), handle);
    }
}

void removeTopLevel(HWND handle) {
    std::erase(table.topLevel, handle);
}

// Owned windows stay above their owner: raise each after it, in order.
void raiseOwnedWindows(HWND owner) {
    std::vector<HWND> owned;
    // Collected from the bottom up, since each one raised lands above the one before. With O
    // raised over its owned A and B, the list O, A, B becomes B, O, A and then A, B, O, so A stays
    // above B. Collecting first also keeps the loop clear of the changes to the list.
    for (auto it = table.topLevel.rbegin(); it != table.topLevel.rend(); ++it) {
        if (findWindow(*it)->owner == owner) {
            owned.push_back(*it);
        }
    }
    for (HWND handle : owned) {
        removeTopLevel(handle);
        insertIntoGroup(handle, true);
        // Windows owned by this one follow in turn; the recursion ends only if ownership has no
        // cycle.
        raiseOwnedWindows(handle);
    }
}

}  // namespace

Window* findWindow(HWND handle) {
    auto found = table.windows.find(handle.value());
    return found == table.windows.end() ? nullptr : found->second.get();
}

// Gives nullptr when no handle is free. The table owns the record, whose address stays the same
// until freeWindow or clearWindows.
Window* allocateWindow() {
    const std::uint16_t value = freeHandle();
    if (value == 0) {
        return nullptr;
    }
    auto record = std::make_unique<Window>();
    record->handle = HWND(value);
    Window* result = record.get();
    table.windows.emplace(value, std::move(record));
    return result;
}

void freeWindow(HWND handle) {
    table.windows.erase(handle.value());
}

int windowCount() {
    return static_cast<int>(table.windows.size());
}

// Compares class records by address, so a window being destroyed still counts until its record is
// freed.
bool windowsOfClassExist(const WindowClass* windowClass) {
    return std::any_of(table.windows.begin(), table.windows.end(),
                       [&](const auto& entry) { return entry.second->windowClass == windowClass; });
}

// Drops all records at once without sending messages; every Window pointer is dead afterwards, and
// handles start again from the first.
void clearWindows() {
    table = WindowTable{};
}

const std::vector<HWND>& topLevelWindows() {
    return table.topLevel;
}

// The result refers to the live list, so changing it changes the z-order. A parent's list lives in
// the parent's record and goes with it.
std::vector<HWND>& siblingsOf(const Window& window) {
    if (Window* parent = findWindow(window.parent)) {
        return parent->children;
    }
    return table.topLevel;
}

void unlinkWindow(const Window& window) {
    std::erase(siblingsOf(window), window.handle);
}

// A new child goes below its siblings, while a new top-level window goes to the top of its group.
// The parent, owner and styles must be set before this call.
void linkNewWindow(Window& window) {
    if (Window* parent = findWindow(window.parent)) {
        parent->children.push_back(window.handle);
    } else {
        insertIntoGroup(window.handle, true);
    }
}

void raiseTopLevel(HWND handle) {
    if (findWindow(handle) == nullptr) {
        return;
    }
    removeTopLevel(handle);
    insertIntoGroup(handle, true);
    raiseOwnedWindows(handle);
}

// Owned windows need no move here, as those above the owner stay above it.
void lowerTopLevel(HWND handle) {
    if (findWindow(handle) == nullptr) {
        return;
    }
    removeTopLevel(handle);
    insertIntoGroup(handle, false);
}

// An owned window counts as topmost when any owner up the chain is, which keeps it in the same
// group as that owner.
bool isEffectivelyTopmost(const Window& window) {
    if (window.exStyle & WS_EX_TOPMOST) {
        return true;
    }
    const Window* owner = findWindow(window.owner);
    return owner != nullptr && isEffectivelyTopmost(*owner);
}

bool isChildWindow(const Window& window) {
    return (window.style & WS_CHILD) != 0;
}

// Gives nullptr when a child's chain of parents breaks off before reaching a top-level window.
Window* topLevelOf(Window* window) {
    while (window != nullptr && isChildWindow(*window)) {
        window = findWindow(window->parent);
    }
    return window;
}

bool isAncestorOrSelf(HWND ancestor, HWND window) {
    for (Window* current = findWindow(window); current != nullptr;
         current = isChildWindow(*current) ? findWindow(current->parent) : nullptr) {
        if (current->handle == ancestor) {
            return true;
        }
    }
    return false;
}

// Parents count but owners do not: a child is hidden with its parent, yet an owned window can be
// visible while its owner is hidden. A window being destroyed counts as hidden, and its children
// with it.
bool isVisibleOnScreen(const Window& window) {
    for (const Window* current = &window; current != nullptr;
         current = isChildWindow(*current) ? findWindow(current->parent) : nullptr) {
        if (!(current->style & WS_VISIBLE) || current->destroying) {
            return false;
        }
    }
    return true;
}

bool isEnabledForInput(const Window& window) {
    for (const Window* current = &window; current != nullptr;
         current = isChildWindow(*current) ? findWindow(current->parent) : nullptr) {
        if (current->style & WS_DISABLED) {
            return false;
        }
    }
    return true;
}

FrameInsets frameInsetsOf(const Window& window) {
    int frame = 0;
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so WS_DLGFRAME means a dialog frame only
    // when WS_BORDER is absent.
    if ((window.exStyle & WS_EX_DLGMODALFRAME) ||
        ((window.style & WS_DLGFRAME) && !(window.style & WS_BORDER))) {
        frame = metrics::dialogFrame;
    } else if (window.style & WS_THICKFRAME) {
        frame = metrics::sizingFrame;
    } else if (window.style & WS_BORDER) {
        frame = metrics::border;
    }
    FrameInsets insets{frame, frame, frame, frame};
    // Both bits must be set, hence the comparison. With a plain border the frame equals
    // metrics::border, so the top inset comes to exactly metrics::caption().
    if ((window.style & WS_CAPTION) == WS_CAPTION) {
        insets.top += metrics::caption() - metrics::border;
    }
    if (window.style & WS_VSCROLL) {
        insets.right += metrics::scrollBar();
    }
    if (window.style & WS_HSCROLL) {
        insets.bottom += metrics::scrollBar();
    }
    return insets;
}

// Sizes are limited but the position is not: a width of -5 becomes 0, and the upper limit grows
// with a screen larger than maxWindowSide.
RECT placementRect(int x, int y, int width, int height) {
    const SIZE screen = screenSize();
    return gdi::makeRect(x, y,
                         x + std::clamp<int>(width, 0, std::max<int>(maxWindowSide, screen.cx)),
                         y + std::clamp<int>(height, 0, std::max<int>(maxWindowSide, screen.cy)));
}

bool hasFrame(const Window& window) {
    const FrameInsets insets = frameInsetsOf(window);
    return insets.left || insets.top || insets.right || insets.bottom;
}

// Stops at 0 when the frame is wider than the window itself.
int clientWidth(const Window& window) {
    const FrameInsets insets = frameInsetsOf(window);
    return std::max(0, window.rect.right - window.rect.left - insets.left - insets.right);
}

int clientHeight(const Window& window) {
    const FrameInsets insets = frameInsetsOf(window);
    return std::max(0, window.rect.bottom - window.rect.top - insets.top - insets.bottom);
}

// A top-level window starts its own surface at 0, 0. A child adds its place to its parent's client
// origin, which calls back here for the parent and so climbs the whole chain.
POINT windowOriginInSurface(const Window& window) {
    if (!isChildWindow(window)) {
        return POINT{0, 0};
    }
    const Window* parent = findWindow(window.parent);
    if (parent == nullptr) {
        return POINT{0, 0};
    }
    return gdi::offsetBy(clientOriginInSurface(*parent), window.rect.left, window.rect.top);
}

POINT clientOriginInSurface(const Window& window) {
    const FrameInsets insets = frameInsetsOf(window);
    return gdi::offsetBy(windowOriginInSurface(window), insets.left, insets.top);
}

// With a top-level window at 100, 50 and insets of 4 and 23, a child at 10, 20 has its origin at
// 14, 43 in the surface and at 114, 93 on the screen. A broken parent chain gives an empty
// rectangle.
RECT windowRectOnScreen(const Window& window) {
    const Window* top = topLevelOf(const_cast<Window*>(&window));
    if (top == nullptr) {
        return RECT{};
    }
    const POINT origin = windowOriginInSurface(window);
    return gdi::offsetBy(gdi::makeRect(0, 0, window.rect.right - window.rect.left,
                                       window.rect.bottom - window.rect.top),
                         top->rect.left + origin.x, top->rect.top + origin.y);
}

POINT clientOriginOnScreen(const Window& window) {
    const RECT outer = windowRectOnScreen(window);
    const FrameInsets insets = frameInsetsOf(window);
    return gdi::offsetBy(POINT{outer.left, outer.top}, insets.left, insets.top);
}

RECT clientRectOnScreen(const Window& window) {
    const POINT origin = clientOriginOnScreen(window);
    return gdi::makeRect(origin.x, origin.y, origin.x + clientWidth(window),
                         origin.y + clientHeight(window));
}

}  // namespace user
