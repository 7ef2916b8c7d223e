// The logical DPI a run's fonts and dialogs are sized for, decided in this
// one place for every display system.
#pragma once

#include <optional>

namespace screen {

constexpr int kMinimumDpi = 48;
constexpr int kMaximumDpi = 480;

// requested (the --dpi option) when not 0; else the desktop's own setting
// (X: Xft.dpi of the X resources); else GDK_SCALE times 96 when it is a
// whole number from 1; else 96. Held to kMinimumDpi..kMaximumDpi.
int logicalDpi(int requested, std::optional<double> desktopSetting, const char* gdkScale);

// The Xft.dpi value of an X resource text (RESOURCE_MANAGER), if it has one.
std::optional<double> xftDpiOf(const char* resources);

}  // namespace screen
