/*
 * Turns a monitor list into rectangles, checks them against a screen size and maps screen points
 * onto the primary monitor. Parsing is all or nothing: one bad item rejects the whole list. The
 * size limits applied there also keep the sums in withinScreen far from int overflow.
 */
#include "backends/screen/monitor_layout.h"

#include <cstdio>
#include <sstream>

namespace screen {

namespace {

constexpr int kLargestSide = 16384;

std::optional<Monitor> parseMonitor(const std::string& text) {
    Monitor m;
    int consumed = 0;
    // %n stores the length read without adding to the count of 4, which exposes trailing text. %d
    // would accept a minus sign, so any '-' is refused separately.
    if (std::sscanf(text.c_str(), "%dx%d+%d+%d%n", &m.width, &m.height, &m.x, &m.y, &consumed) !=
            4 ||
        consumed != static_cast<int>(text.size()) || text.find_first_of("-") != std::string::npos) {
        return std::nullopt;
    }
    if (m.width < 1 || m.height < 1 || m.width > kLargestSide || m.height > kLargestSide ||
        m.x > kLargestSide || m.y > kLargestSide) {
        return std::nullopt;
    }
    return m;
}

// The remainder that is never negative.
int wrap(int value, int size) {
    const int r = value % size;
    return r < 0 ? r + size : r;
}

}  // namespace

std::optional<std::vector<Monitor>> parseMonitors(const std::string& text) {
    std::vector<Monitor> monitors;
    std::stringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        const auto monitor = parseMonitor(item);
        if (!monitor)
            return std::nullopt;
        monitors.push_back(*monitor);
    }
    // getline yields no empty item after a final comma, so that is checked here; the empty test
    // first keeps back() off an empty string.
    if (monitors.empty() || text.back() == ',')
        return std::nullopt;
    return monitors;
}

bool withinScreen(const std::vector<Monitor>& monitors, int width, int height) {
    for (const Monitor& m : monitors) {
        if (m.x + m.width > width || m.y + m.height > height)
            return false;
    }
    return true;
}

void foldOntoMonitor(const Monitor& primary, int& x, int& y) {
    // With a primary at x 1920, 1280 wide, point 100 gives -1820, remainder -540, and so 740.
    x = wrap(x - primary.x, primary.width);
    y = wrap(y - primary.y, primary.height);
}

}  // namespace screen
