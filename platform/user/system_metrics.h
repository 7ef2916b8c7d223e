// The fixed sizes of window parts, shared by the frame geometry and
// GetSystemMetrics.
#pragma once

#include "platform/platform.h"

namespace user::metrics {

constexpr int border = 1;
constexpr int dialogFrame = 4;
constexpr int sizingFrame = 4;
// The caption holds a line of the System font, which grows with the DPI;
// it includes the line below the title.
inline int caption() {
    return platform::scaledForDpi(20);
}
// Scroll bars (and a combo box's arrow) grow with the text beside them.
inline int scrollBar() {
    return platform::scaledForDpi(17);
}
constexpr int icon = 32;
constexpr int cursor = 32;
constexpr int menuBar = 18;
constexpr int captionButton = 18;
constexpr int doubleClickArea = 4;
constexpr unsigned doubleClickMs = 500;
constexpr int fallbackScreenWidth = 640;
constexpr int fallbackScreenHeight = 480;

}  // namespace user::metrics
