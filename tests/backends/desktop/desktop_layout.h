// What the desktop-windows program shows, shared with its test.
#pragma once

#include "platform/types.h"

namespace desktop {

constexpr char kMainTitle[] = "Desktop Dialog";
constexpr char kSubTitle[] = "Sub Dialog";
constexpr COLORREF kMainColour = RGB(0, 160, 0);
// The main window at (40, 30), 200 x 150, captioned: its client area
// starts one border pixel in and below the caption.
constexpr int kMainLeft = 40, kMainTop = 30, kMainWidth = 200, kMainHeight = 150;
constexpr int kClientLeft = kMainLeft + 1, kClientTop = kMainTop + 20;
// The exit code once the sub-window is closed: this plus the list's
// selection.
constexpr int kExitBase = 10;

}  // namespace desktop
