// The fixed sizes of window parts, shared by the frame geometry and
// GetSystemMetrics.
#pragma once

namespace user::metrics {

constexpr int border = 1;
constexpr int dialogFrame = 4;
constexpr int sizingFrame = 4;
constexpr int caption = 20;  // includes the line below the title
constexpr int scrollBar = 17;
constexpr int icon = 32;
constexpr int cursor = 32;
constexpr int menuBar = 18;
constexpr int captionButton = 18;
constexpr int doubleClickArea = 4;
constexpr unsigned doubleClickMs = 500;
constexpr int fallbackScreenWidth = 640;
constexpr int fallbackScreenHeight = 480;

}  // namespace user::metrics
