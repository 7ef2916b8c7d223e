/*
 * Gives tests a freshly reset program with an instance handle and its strings loaded, and a
 * configuration dialog that is drawn but does not react. Pixels are read from the platform's
 * screen, so a window must have been shown and the platform run before its colours mean anything.
 */
#include "tests/config/config_fixture.h"

#include "resources/dialog_templates.h"
#include "settings/settings_strings.h"
#include "shell/app_globals.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/saver_run.h"

namespace config_testing {

namespace {

BOOL inertDialogProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

}  // namespace

std::uint32_t windowPixel(testing_support::HeadlessPlatform& platform, HWND window, int x, int y) {
    POINT point{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    ClientToScreen(window, &point);
    // The top byte is dropped so that the result compares equal to a plain 0xRRGGBB colour.
    return platform.screenPixel(point.x, point.y) & 0xFFFFFF;
}

std::string solidBmp(int width, int height, std::uint32_t colour) {
    testing_support::BmpImage image;
    image.width = width;
    image.height = height;
    image.bitCount = 24;
    image.pixels =
        testing_support::packRows(width, height, 24, false, [colour](int, int) { return colour; });
    const testing_support::Bytes file = testing_support::bmpFile(image);
    return std::string(file.begin(), file.end());
}

ConfigTest::ConfigTest() {
    // The reset comes first so that it cannot undo the two settings below.
    testing_support::resetProgram();
    app.appInstance = HINSTANCE(1);
    loadStrings();
}

HWND ConfigTest::openDialog() {
    const HWND dialog = CreateDialog(app.appInstance, MAKEINTRESOURCE(dialogConfiguration), HWND(),
                                     inertDialogProc);
    EXPECT_TRUE(dialog);
    platform.runFor(50);
    return dialog;
}

}  // namespace config_testing
