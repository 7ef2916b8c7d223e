/*
 * Holds the states of system menu items per window and answers whether a command may run. The menu
 * handle is the window's own number, which EnableMenuItem turns back into the window. A window's
 * item list stays empty until EnableMenuItem first needs it, and systemCommandAllowed refuses
 * nothing while it is empty.
 */
#include "platform/user/windows/system_menu.h"

#include <algorithm>

namespace user {

namespace {

constexpr UINT stateFlags = MF_GRAYED | MF_DISABLED;

// The order matters, as MF_BYPOSITION counts along it. With WS_THICKFRAME and no size boxes the
// list is move, size, close, task list, so position 2 is close.
std::vector<SystemMenuItem> shippedMenu(const Window& window) {
    std::vector<SystemMenuItem> items;
    const bool sizeBoxes =
        (window.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) && !isChildWindow(window);
    if (sizeBoxes) {
        items.push_back({SC_RESTORE, MF_GRAYED});
    }
    items.push_back({SC_MOVE, MF_ENABLED});
    if (window.style & WS_THICKFRAME) {
        items.push_back({SC_SIZE, MF_ENABLED});
    }
    if (sizeBoxes && (window.style & WS_MINIMIZEBOX)) {
        items.push_back({SC_MINIMIZE, MF_ENABLED});
    }
    if (sizeBoxes && (window.style & WS_MAXIMIZEBOX)) {
        items.push_back({SC_MAXIMIZE, MF_ENABLED});
    }
    items.push_back({SC_CLOSE, MF_ENABLED});
    items.push_back({SC_TASKLIST, MF_ENABLED});
    return items;
}

// Null when the window is gone or has no WS_SYSMENU, so a stale menu handle is refused.
Window* menuOwner(HMENU menu) {
    Window* window = findWindow(HWND(menu.value()));
    return window != nullptr && (window->style & WS_SYSMENU) ? window : nullptr;
}

std::vector<SystemMenuItem>& itemsOf(Window& window) {
    if (window.systemMenu.empty()) {
        window.systemMenu = shippedMenu(window);
    }
    return window.systemMenu;
}

}  // namespace

bool systemCommandAllowed(const Window& window, UINT command) {
    if (!(window.style & WS_SYSMENU) || window.systemMenu.empty()) {
        return true;
    }
    const auto found =
        std::find_if(window.systemMenu.begin(), window.systemMenu.end(),
                     [&](const SystemMenuItem& item) { return item.command == command; });
    // A command that is not in the list is allowed; either of the two state flags blocks one that
    // is.
    return found == window.systemMenu.end() || (found->state & stateFlags) == 0;
}

}  // namespace user

using namespace user;

// The menu's handle carries its window's number.
HMENU GetSystemMenu(HWND handle, BOOL revert) {
    Window* window = findWindow(handle);
    if (window == nullptr || !(window->style & WS_SYSMENU)) {
        return HMENU();
    }
    if (revert) {
        // Dropping the list forgets the changes, and the next EnableMenuItem builds it afresh.
        // Reverting returns the null handle.
        window->systemMenu.clear();
        return HMENU();
    }
    return HMENU(handle.value());
}

// Returns the item's state before the change, or -1 when the menu or the item is not found.
int EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    Window* window = menuOwner(menu);
    if (window == nullptr) {
        return -1;
    }
    std::vector<SystemMenuItem>& items = itemsOf(*window);
    SystemMenuItem* target = nullptr;
    if (flags & MF_BYPOSITION) {
        target = item < items.size() ? &items[item] : nullptr;
    } else {
        const auto found =
            std::find_if(items.begin(), items.end(),
                         [&](const SystemMenuItem& entry) { return entry.command == item; });
        target = found != items.end() ? &*found : nullptr;
    }
    if (target == nullptr) {
        return -1;
    }
    const int previous = static_cast<int>(target->state);
    // The mask drops bits such as MF_BYPOSITION, which say how to find the item and are not part
    // of its state.
    target->state = flags & stateFlags;
    return previous;
}
