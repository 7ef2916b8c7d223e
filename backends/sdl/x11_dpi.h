// The X desktop's own DPI setting.
#pragma once

#include <optional>

namespace sdl {

// Xft.dpi of $DISPLAY's resources (xrdb), if the display has it.
std::optional<double> readXftDpi();

}  // namespace sdl
