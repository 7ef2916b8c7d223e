// The dialog's companions tested on their own: the image tests' platform,
// the program's resources and strings, and pictures and pixels as the tests
// of the pane, the wallpaper, Credits and Help need them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win.h"
#include "tests/images/images_fixture.h"
#include "tests/support/headless_platform.h"

namespace config_testing {

using images_testing::liveCounts;
using images_testing::LiveCounts;

// The pixel (x, y) of the window's client area on the last frame shown.
std::uint32_t windowPixel(testing_support::HeadlessPlatform& platform, HWND window, int x, int y);
// A 24-bit bitmap file of one colour (0xRRGGBB).
std::string solidBmp(int width, int height, std::uint32_t colour);

class ConfigTest : public images_testing::ImagesTest {
  protected:
    ConfigTest();

    // The configuration dialog's template shown modelessly, with a procedure
    // that handles nothing, so its controls are the real ones.
    HWND openDialog();
    std::uint32_t windowPixel(HWND window, int x, int y) {
        return config_testing::windowPixel(platform, window, x, y);
    }
    void writeBmp(const std::string& relative, int width, int height, std::uint32_t colour) {
        platform.root().writeFile(relative, solidBmp(width, height, colour));
    }
};

}  // namespace config_testing
