/*
 * Settles one DPI from sources tried in falling priority, and digs one of them, the desktop's
 * setting, out of X resource text. Text counts as a number only when all of it parses. A source
 * that is missing or unusable falls through to the next, and the final clamp holds whichever won.
 */
#include "backends/screen/logical_dpi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace screen {

namespace {

constexpr int kBaseDpi = 96;

std::optional<int> gdkScaleOf(const char* text) {
    if (text == nullptr || *text == '\0')
        return std::nullopt;
    char* end = nullptr;
    const long scale = std::strtol(text, &end, 10);
    // The upper bound is 480 / 96 = 5, so "6" and "1.5" both count as unset.
    if (*end != '\0' || scale < 1 || scale > kMaximumDpi / kBaseDpi)
        return std::nullopt;
    return static_cast<int>(scale);
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

int logicalDpi(int requested, std::optional<double> desktopSetting, const char* gdkScale) {
    int dpi = kBaseDpi;
    if (requested != 0) {
        dpi = requested;
    } else if (desktopSetting && std::isfinite(*desktopSetting) && *desktopSetting > 0) {
        // Capped before rounding, so that a huge setting such as 1e300 becomes 480 and cannot
        // overflow the int.
        dpi = static_cast<int>(std::lround(std::min<double>(*desktopSetting, kMaximumDpi)));
    } else if (const auto scale = gdkScaleOf(gdkScale)) {
        dpi = *scale * kBaseDpi;
    }
    return std::clamp(dpi, kMinimumDpi, kMaximumDpi);
}

// One resource a line, "name:\tvalue"; the last of a name counts.
std::optional<double> xftDpiOf(const char* resources) {
    if (resources == nullptr)
        return std::nullopt;
    std::optional<double> dpi;
    std::string_view rest(resources);
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        // A last line without a newline has end equal to the size; the min keeps end + 1 from
        // passing it.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || trimmed(line.substr(0, colon)) != "Xft.dpi")
            continue;
        const std::string value(trimmed(line.substr(colon + 1)));
        char* stop = nullptr;
        const double read = std::strtod(value.c_str(), &stop);
        // An empty value also stops at '\0', hence its own check. A malformed later line leaves
        // the earlier value standing.
        if (!value.empty() && *stop == '\0')
            dpi = read;
    }
    return dpi;
}

}  // namespace screen
