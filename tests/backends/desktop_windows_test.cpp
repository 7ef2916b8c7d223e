// The SDL backend in configuration mode on an X server of the test's own:
// each dialog is an X window of its own with its caption as its title,
// placed where the dialog put itself, and X keys move the focus and press
// the buttons.
#include <gtest/gtest.h>

#include <csignal>

#include "backends/headless/screenshot.h"
#include "platform/win.h"
#include "tests/backends/desktop/desktop_layout.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/x_display_fixture.h"
#include "tests/support/temp_root.h"

namespace {

std::uint32_t screenPixel(COLORREF colour) {
    return (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

class DesktopWindowsOnX : public e2e::XDisplayTest {
  protected:
    void SetUp() override {
        if (!requireTools({"import"}) || !startDisplay(320, 240))
            return;
        environment_ = {"DISPLAY=" + display_->name(), "SDL_AUDIODRIVER=dummy",
                        "LSAN_OPTIONS=detect_leaks=0"};
    }

    int waitForWindow(const char* title) {
        return xdotool({"search", "--sync", "--onlyvisible", "--name", title});
    }

    // The X screen once its pixel at (x, y) is colour; the last capture when
    // it never comes to be.
    headless::Screenshot screenOnce(int x, int y, std::uint32_t colour) {
        const std::string file = (folder_.path() / "screen.png").string();
        headless::Screenshot screen;
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (e2e::captureDisplay(display_->name(), file, screen) && screen.at(x, y) == colour) {
                break;
            }
            e2e::pause(50);
        }
        return screen;
    }

    testing_support::TempRoot folder_;
    std::vector<std::string> environment_;
};

TEST_F(DesktopWindowsOnX, EachDialogIsAnXWindowAndKeysMoveTheFocusAndPressButtons) {
    folder_.writeFile(std::string("c/windows/") + desktop::kHelpFile,
                      std::string("#topic 0 ") + desktop::kHelpTitle + "\nThe index.\n");
    e2e::Process program({DESKTOP_BINARY, "--root=" + folder_.path().string(), "/c"}, environment_);
    ASSERT_TRUE(program.started());
    ASSERT_EQ(waitForWindow(desktop::kMainTitle), 0);
    const std::uint32_t face = screenPixel(RGB(192, 192, 192));
    const headless::Screenshot screen =
        screenOnce(desktop::kClientLeft + 1, desktop::kClientTop + 1, face);
    ASSERT_EQ(screen.width, 320);
    EXPECT_EQ(screen.at(desktop::kClientLeft + 1, desktop::kClientTop + 1), face)
        << "the client area at the place the dialog gave itself";
    EXPECT_NE(screen.at(desktop::kClientLeft - 1, desktop::kClientTop + 1), face)
        << "the desktop, not the layer, draws the frame";
    // Asked once the main dialog shows: a sub-dialog would have been made
    // with it, so there is nothing to wait for.
    EXPECT_NE(xdotool({"search", "--onlyvisible", "--name", desktop::kSubTitle}), 0)
        << "no sub-dialog yet";

    // The list has the focus: two items down, then Tab to the drop-down
    // list, which F4 opens as a bare window of its own, and two items down
    // and Enter choose in it.
    ASSERT_EQ(xdotool({"search", "--name", desktop::kMainTitle, "windowfocus", "--sync", "key",
                       "Down", "Down", "Tab", "F4"}),
              0);
    // The open list covers the dialog below the drop-down box.
    const int listX = desktop::kClientLeft + 60, listY = desktop::kClientTop + 120;
    const std::uint32_t white = screenPixel(RGB(255, 255, 255));
    EXPECT_EQ(screenOnce(listX, listY, white).at(listX, listY), white);
    ASSERT_EQ(xdotool({"key", "Down", "Down", "Return"}), 0);
    // Tab to OK, Tab to Open, and Space presses it.
    ASSERT_EQ(xdotool({"key", "Tab", "Tab", "space"}), 0);
    ASSERT_EQ(waitForWindow(desktop::kSubTitle), 0) << "a window of its own";
    ASSERT_TRUE(waitForFocus(desktop::kSubTitle));
    // The sub-dialog has the focus: Enter presses its OK. Its window goes,
    // the main dialog's takes the focus back, where Shift+Tab goes from
    // Open to OK and Enter presses it.
    ASSERT_EQ(xdotool({"key", "Return"}), 0);
    for (int attempt = 0;
         attempt < 100 && xdotool({"search", "--onlyvisible", "--name", desktop::kSubTitle}) == 0;
         ++attempt) {
        e2e::pause(50);
    }
    // Tab from Open to Help and Space opens the help viewer, a window of
    // its own; Escape closes it and the dialog has the focus again, where
    // Shift+Tab twice goes back to OK and Enter presses it.
    ASSERT_TRUE(waitForFocus(desktop::kMainTitle)) << "the owner takes the focus back";
    ASSERT_EQ(xdotool({"key", "Tab", "space"}), 0);
    ASSERT_EQ(waitForWindow(desktop::kHelpTitle), 0);
    ASSERT_TRUE(waitForFocus(desktop::kHelpTitle));
    ASSERT_EQ(xdotool({"key", "Escape"}), 0);
    for (int attempt = 0;
         attempt < 100 && xdotool({"search", "--onlyvisible", "--name", desktop::kHelpTitle}) == 0;
         ++attempt) {
        e2e::pause(50);
    }
    ASSERT_TRUE(waitForFocus(desktop::kMainTitle));
    ASSERT_EQ(xdotool({"key", "shift+Tab", "shift+Tab", "Return"}), 0);
    EXPECT_EQ(program.waitForExit(10000), desktop::kExitBase + 1 + 2 * desktop::kChoiceWeight);
}

// As at the end of the session: the windows go and the run ends with 0.
TEST_F(DesktopWindowsOnX, AnEndSignalEndsTheRunWithZeroWithinASecond) {
    e2e::Process program({DESKTOP_BINARY, "--root=" + folder_.path().string(), "/c"}, environment_);
    ASSERT_EQ(waitForWindow(desktop::kMainTitle), 0);
    program.signal(SIGTERM);
    EXPECT_EQ(program.waitForExit(1000), 0);
    EXPECT_NE(xdotool({"search", "--onlyvisible", "--name", desktop::kMainTitle}), 0);
}

}  // namespace
