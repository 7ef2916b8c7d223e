// What of a window can be seen, in its top-level window's surface: the part
// of its client area (or whole window) inside every ancestor's client area,
// less the visible siblings above it and above each ancestor, and less its
// own visible children.
#pragma once

#include <vector>

#include "platform/user/windows/window_table.h"

namespace user {

RECT windowRectInSurface(const Window& window);
RECT clientRectInSurface(const Window& window);
std::vector<RECT> visibleRegion(const Window& window, bool wholeWindow);

// The deepest visible window at a screen point, or null.
Window* windowAtScreenPoint(int x, int y);

}  // namespace user
