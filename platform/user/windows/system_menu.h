// Each window's system menu, as far as its items' states go.
#pragma once

#include "platform/user/windows/window_table.h"

namespace user {

// Whether the menu lets the command through (a window without a system
// menu refuses nothing).
bool systemCommandAllowed(const Window& window, UINT command);

}  // namespace user
