// The calendar panel's surfaces over a window, made as the saver window makes
// them at creation, and the panel's pixels read back cell by cell.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win.h"

namespace calendar_testing {

constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t cyan = 0x00FFFF;
constexpr std::uint32_t red = 0xFF0000;
constexpr std::uint32_t white = 0xFFFFFF;

// Resets the saver state and the layout, places the panel for the window's
// client size, lays it out and makes the black panel and work surfaces;
// releases them at the end.
class PanelSurfaces {
  public:
    explicit PanelSurfaces(HWND window);
    ~PanelSurfaces();
    PanelSurfaces(const PanelSurfaces&) = delete;
    PanelSurfaces& operator=(const PanelSurfaces&) = delete;
};

// The panel's pixels, XRGB, row-major, 168 wide.
std::vector<std::uint32_t>& panelPixels();
std::vector<std::uint32_t> panelRows(int top, int count);
std::uint32_t workPixel(int x, int y);

enum class Ink { None, White, Cyan, Other };
// What colour of text a day cell of the grid holds.
Ink dayCellInk(int cell);

}  // namespace calendar_testing
