// A window that only gets drawn on, for tests and benchmarks.
#pragma once

#include "platform/win.h"

namespace testing_support {

// A visible popup window at (0, 0), width x height, whose class leaves every
// message to DefWindowProc; 0 when it cannot be made.
HWND createPlainWindow(int width, int height);

}  // namespace testing_support
