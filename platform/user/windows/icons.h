// Icons: the system's, drawn by the window manager, and the program's icon
// resources in the icon file format (or one icon image on its own).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/types.h"

namespace user {

constexpr int iconSide = 32;

// 32 x 32 pixels, row-major; transparent pixels are nullopt.
using IconPixels = std::vector<std::optional<COLORREF>>;

// Decodes an icon resource: the first image of an icon file, or a lone
// image (a BITMAPINFOHEADER, its colours, the colour rows, the mask rows).
// Null when the data is malformed or not 32 x 32 wide and high.
std::optional<IconPixels> decodeIcon(const BYTE* data, std::size_t size);
void clearIcons();

}  // namespace user
