// What the example program draws where, and its exit codes, shared with the
// tests that check them.
#pragma once

#include "platform/types.h"

namespace example {

constexpr COLORREF kBackgroundColour = RGB(0, 0, 128);
constexpr COLORREF kBarColour = RGB(0, 160, 0);
constexpr COLORREF kSquareColour = RGB(255, 0, 0);
constexpr COLORREF kTextColour = RGB(255, 255, 255);

constexpr int kBarHeight = 20;  // along the bottom edge
constexpr int kSquareSize = 40;
constexpr int kSquareTop = 40;
constexpr int kTextLeft = 20;
constexpr int kTextTop = 100;
constexpr const char* kText = "Vantelle example";

// When the host hands it a previous instance: another saver holds the lock.
constexpr int kExitWhenAnotherSaverRuns = 4;

// A colour as the screen holds it: XRGB.
constexpr std::uint32_t screenPixel(COLORREF c) {
    return static_cast<std::uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
}

// The square starts at x 20 and moves a pixel a frame, back at the start
// when it would leave the screen.
constexpr int squareLeft(int frame, int screenWidth) {
    const int span = screenWidth - kSquareSize - 20;
    return 20 + (span > 0 ? frame % span : 0);
}

}  // namespace example
