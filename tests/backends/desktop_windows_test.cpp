// The SDL backend in configuration mode on an X server of the test's own:
// each captioned window is an X window of its own with its title, placed
// where the program put it, and X keys reach the layer's focus.
#include <gtest/gtest.h>

#include "backends/headless/screenshot.h"
#include "tests/backends/desktop/desktop_layout.h"
#include "tests/e2e/harness.h"
#include "tests/support/temp_root.h"

namespace {

std::uint32_t screenPixel(COLORREF colour) {
    return (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

class DesktopWindowsOnX : public testing::Test {
  protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "import"}) {
            if (!e2e::installed(tool))
                GTEST_SKIP() << tool << " is not installed (scripts/setup.sh)";
        }
        display_ = std::make_unique<e2e::VirtualDisplay>(320, 240);
        ASSERT_TRUE(display_->running());
        environment_ = {"DISPLAY=" + display_->name(), "SDL_AUDIODRIVER=dummy",
                        "LSAN_OPTIONS=detect_leaks=0"};
    }

    // xdotool's exit code, given some seconds.
    int xdotool(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "xdotool");
        return e2e::runProgram(arguments, environment_, "", 10000).exitCode;
    }

    // The X screen once its pixel at (x, y) is colour; the last capture when
    // it never comes to be.
    headless::Screenshot screenOnce(int x, int y, std::uint32_t colour) {
        const std::string file = (folder_.path() / "screen.png").string();
        headless::Screenshot screen;
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string error;
            if (e2e::runProgram({"import", "-display", display_->name(), "-window", "root", file})
                        .exitCode == 0 &&
                headless::readScreenshot(file, screen, error) && screen.at(x, y) == colour) {
                break;
            }
            e2e::pause(50);
        }
        return screen;
    }

    testing_support::TempRoot folder_;
    std::unique_ptr<e2e::VirtualDisplay> display_;
    std::vector<std::string> environment_;
};

TEST_F(DesktopWindowsOnX, EachCaptionedWindowIsAnXWindowThatTakesKeys) {
    e2e::Process program({DESKTOP_BINARY, "--root=" + folder_.path().string(), "/c"}, environment_);
    ASSERT_TRUE(program.started());
    ASSERT_EQ(xdotool({"search", "--sync", "--onlyvisible", "--name", desktop::kMainTitle}), 0);
    const std::uint32_t green = screenPixel(desktop::kMainColour);
    const headless::Screenshot screen =
        screenOnce(desktop::kClientLeft + 150, desktop::kClientTop + 100, green);
    ASSERT_EQ(screen.width, 320);
    EXPECT_EQ(screen.at(desktop::kClientLeft + 150, desktop::kClientTop + 100), green)
        << "the client area at the place the program gave";
    EXPECT_EQ(screen.at(desktop::kClientLeft, desktop::kClientTop + 100), green);
    EXPECT_NE(screen.at(desktop::kClientLeft - 1, desktop::kClientTop + 100), green);
    EXPECT_NE(screen.at(desktop::kClientLeft + 150, desktop::kClientTop - 1), green)
        << "the desktop, not the layer, draws what is outside the client area";
    EXPECT_NE(xdotool({"search", "--name", desktop::kSubTitle}), 0);

    ASSERT_EQ(xdotool({"search", "--name", desktop::kMainTitle, "windowfocus", "--sync", "key",
                       "Down", "Down"}),
              0);
    ASSERT_EQ(xdotool({"search", "--sync", "--onlyvisible", "--name", desktop::kSubTitle}), 0)
        << "the second item opened the sub-window, a window of its own";
    // The sub-window has the focus already: it asked for it when it opened.
    ASSERT_EQ(xdotool({"key", "Escape"}), 0);
    EXPECT_EQ(program.waitForExit(10000), desktop::kExitBase + 1);
}

}  // namespace
