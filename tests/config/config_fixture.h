// A fresh program for the configuration tests: the image tests' platform,
// the program's resources and strings, the dialog's own modules reset, and
// pictures and pixels as the tests need them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win.h"
#include "tests/images/images_fixture.h"

namespace config_testing {

using images_testing::liveCounts;
using images_testing::LiveCounts;

class ConfigTest : public images_testing::ImagesTest {
  protected:
    ConfigTest();

    // The configuration dialog's template shown modelessly, with a procedure
    // that handles nothing, so its controls are the real ones.
    HWND openDialog();
    // The pixel (x, y) of the window's client area on the last frame shown.
    std::uint32_t windowPixel(HWND window, int x, int y);
    // A 24-bit bitmap file of one colour (0xRRGGBB) below the drive root.
    void writeBmp(const std::string& relative, int width, int height, std::uint32_t colour);
};

}  // namespace config_testing
