// The one rule for the logical DPI: the option, the desktop's setting,
// GDK_SCALE, 96; and Xft.dpi read from an X resource text.
#include "backends/screen/logical_dpi.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A request of 0 means none was made, and a desktop value of 0 counts as unset, so GDK_SCALE
// decides there. Desktop values are rounded and kept within 48 to 480: 20 gives 48 and 1e9 gives
// 480. GDK_SCALE is multiplied by 96, so "3" gives 288, but an unusable one such as "2x" or "99"
// is ignored, not clamped.
TEST(LogicalDpi, TheOptionThenTheDesktopThenGdkScaleThen96) {
    const struct {
        int requested;
        std::optional<double> desktop;
        const char* gdkScale;
        int dpi;
    } cases[] = {
        {0, std::nullopt, nullptr, 96}, {0, 192.0, nullptr, 192},    {0, 120.4, "2", 120},
        {0, std::nullopt, "2", 192},    {0, std::nullopt, "3", 288}, {144, 192.0, "2", 144},
        {0, std::nullopt, "0", 96},     {0, std::nullopt, "2x", 96}, {0, std::nullopt, "", 96},
        {0, std::nullopt, "-2", 96},    {0, 0.0, "2", 192},          {0, 20.0, nullptr, 48},
        {0, 1e9, nullptr, 480},         {0, std::nullopt, "99", 96},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(screen::logicalDpi(c.requested, c.desktop, c.gdkScale), c.dpi)
            << c.requested << " " << (c.desktop ? *c.desktop : -1) << " "
            << (c.gdkScale ? c.gdkScale : "(unset)");
    }
}

TEST(LogicalDpi, XftDpiIsReadFromTheResourcesAsXrdbWritesThem) {
    EXPECT_EQ(screen::xftDpiOf("Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n"), 192.0);
    EXPECT_EQ(screen::xftDpiOf("Xft.dpi: 96\nXft.dpi:\t144.5"), 144.5) << "the last one counts";
    // The resource name must match in full: neither a wildcard nor a longer name that starts with
    // Xft.dpi counts.
    EXPECT_EQ(screen::xftDpiOf("*dpi:\t192\nXft.dpix:\t192\n"), std::nullopt);
    EXPECT_EQ(screen::xftDpiOf("Xft.dpi:\tlarge\n"), std::nullopt);
    EXPECT_EQ(screen::xftDpiOf(""), std::nullopt);
    EXPECT_EQ(screen::xftDpiOf(nullptr), std::nullopt);
}

}  // namespace
