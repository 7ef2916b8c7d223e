// The monitors of a screen that spans several: the program lays out on the
// primary one, the first the server reports, and the rest stay black.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace screen {

struct Monitor {
    int x = 0, y = 0;  // within the screen
    int width = 0, height = 0;
};

// "WxH+X+Y,..." as given to --monitors; nothing when the text is not one.
std::optional<std::vector<Monitor>> parseMonitors(const std::string& text);

// Whether every monitor lies within a screen of that size.
bool withinScreen(const std::vector<Monitor>& monitors, int width, int height);

// A point of the screen in the primary monitor's own coordinates. A point
// off it is folded onto it, so that a movement anywhere on the screen moves
// the program's pointer as far and still counts as input.
void foldOntoMonitor(const Monitor& primary, int& x, int& y);

}  // namespace screen
