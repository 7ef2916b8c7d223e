// Invalid areas and what makes them: showing, hiding, moving and
// destroying windows.
#pragma once

#include "platform/user/windows/window_table.h"

namespace user {

bool needsPaint(const Window& window);
// The first visible window, parents before children, that needs WM_PAINT
// and is filter or below it (any when filter is 0).
HWND windowNeedingPaint(HWND filter);
// The window and its visible descendants invalid, erase and frame included.
void invalidateWholeTree(Window& window);
// What window covered of the windows below it (and of its parent), in
// screen coordinates, becomes invalid with erase. Call while window is still
// in the stacking order.
void exposeUncovered(const Window& window, const RECT& screenArea);
// The part of window's tree inside screenArea becomes invalid with erase.
void invalidateScreenArea(Window& window, const RECT& screenArea);

}  // namespace user
