// The SDL backend in configuration mode on an X server of the test's own:
// each dialog is an X window of its own with its caption as its title,
// placed where the dialog put itself, and X keys move the focus and press
// the buttons.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <optional>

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

// Under a window manager, which frames the dialogs and lets the user drag
// them, and reads what each window is from its hints.
class DesktopWindowsUnderOpenbox : public e2e::XDisplayTest {
  protected:
    void SetUp() override {
        if (!requireTools({"openbox", "xprop"}) || !startDisplay(640, 480) || !connectClient())
            return;
        environment_ = {"DISPLAY=" + display_->name(),
                        "SDL_AUDIODRIVER=dummy",
                        "LSAN_OPTIONS=detect_leaks=0",
                        "HOME=" + folder_.path().string(),
                        "XDG_CONFIG_HOME=" + (folder_.path() / "config").string(),
                        "XDG_CACHE_HOME=" + (folder_.path() / "cache").string(),
                        "XDG_DATA_HOME=" + (folder_.path() / "data").string()};
        manager_ = e2e::startOpenbox(environment_, (folder_.path() / "openbox-ready").string());
        ASSERT_TRUE(manager_);
        std::filesystem::create_directories(folder_.path() / "c");
        program_ = std::make_unique<e2e::Process>(
            std::vector<std::string>{DESKTOP_BINARY, "--root=" + folder_.path().string(), "/c"},
            environment_);
        ASSERT_EQ(xdotool({"search", "--sync", "--onlyvisible", "--name", desktop::kMainTitle}), 0);
    }

    // Our viewable windows; the one named title, or the first without a
    // name (a drop-down's list), once there is one.
    std::optional<e2e::XWindowPlace> windowOnceShown(const std::string& title) {
        for (int attempt = 0; attempt < 200; ++attempt) {
            for (const e2e::XWindowPlace& w : other_->viewableWindowsOfClass("Vantelle")) {
                if (w.name == title)
                    return w;
            }
            e2e::pause(50);
        }
        return std::nullopt;
    }

    bool goneWithin(const std::string& title) {
        for (int attempt = 0; attempt < 200; ++attempt) {
            bool shown = false;
            for (const e2e::XWindowPlace& w : other_->viewableWindowsOfClass("Vantelle"))
                shown = shown || w.name == title;
            if (!shown)
                return true;
            e2e::pause(50);
        }
        return false;
    }

    RECT field() {
        std::ifstream in(folder_.path() / "c/field.txt");
        int left = 0, top = 0, right = 0, bottom = 0;
        in >> left >> top >> right >> bottom;
        return RECT{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                    static_cast<std::int16_t>(right), static_cast<std::int16_t>(bottom)};
    }

    // xprop's lines for the window.
    std::string xprop(unsigned long id) {
        const std::string file = (folder_.path() / "xprop.txt").string();
        e2e::runProgram({"sh", "-c", "xprop -id " + std::to_string(id) + " >" + file},
                        environment_);
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    testing_support::TempRoot folder_;
    std::vector<std::string> environment_;
    std::unique_ptr<e2e::Process> manager_;
    std::unique_ptr<e2e::Process> program_;
};

TEST_F(DesktopWindowsUnderOpenbox, ADropDownOpensRightBelowItsFieldBeforeAndAfterADrag) {
    const RECT place = field();
    ASSERT_GT(place.bottom, place.top);
    // Below the field, one pixel below its bottom edge; above it, its
    // bottom edge one pixel above the field's top, when the screen ends
    // first.
    const auto opensBesideField = [&](bool below, const char* when) {
        const auto dialog = windowOnceShown(desktop::kMainTitle);
        ASSERT_TRUE(dialog);
        ASSERT_EQ(xdotool({"windowfocus", "--sync", std::to_string(dialog->id), "key", "F4"}), 0);
        const auto list = windowOnceShown("");
        ASSERT_TRUE(list) << when;
        EXPECT_EQ(list->x, dialog->x + place.left) << when;
        if (below)
            EXPECT_EQ(list->y, dialog->y + place.bottom) << when;
        else
            EXPECT_EQ(list->y + list->height, dialog->y + place.top) << when;
        ASSERT_EQ(xdotool({"key", "Escape"}), 0);
        ASSERT_TRUE(goneWithin("")) << when;
    };
    const auto drag = [&](int x, int y) {
        const auto before = windowOnceShown(desktop::kMainTitle);
        ASSERT_TRUE(before);
        ASSERT_EQ(xdotool({"windowmove", "--sync", std::to_string(before->id), std::to_string(x),
                           std::to_string(y)}),
                  0);
        const auto after = windowOnceShown(desktop::kMainTitle);
        ASSERT_TRUE(after);
        ASSERT_NE(after->y, before->y) << "the dialog moved";
    };
    // The list box has the focus; Tab goes to the drop-down.
    ASSERT_EQ(
        xdotool({"search", "--name", desktop::kMainTitle, "windowfocus", "--sync", "key", "Tab"}),
        0);
    opensBesideField(true, "in the frame the manager put around the dialog");
    drag(300, 250);
    opensBesideField(true, "after the dialog was moved");
    drag(300, 480 - 150);
    opensBesideField(false, "near the bottom of the screen");
}

TEST_F(DesktopWindowsUnderOpenbox, DialogsTellTheManagerWhatTheyAre) {
    const auto dialog = windowOnceShown(desktop::kMainTitle);
    ASSERT_TRUE(dialog);
    const std::string main = xprop(dialog->id);
    EXPECT_NE(main.find("WM_CLASS(STRING) = \"vantelle\", \"Vantelle\""), std::string::npos)
        << main;
    EXPECT_NE(main.find("_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG"),
              std::string::npos)
        << main;
    const std::string size =
        std::to_string(dialog->width) + " by " + std::to_string(dialog->height);
    EXPECT_NE(main.find("program specified minimum size: " + size), std::string::npos) << main;
    EXPECT_NE(main.find("program specified maximum size: " + size), std::string::npos) << main;
    // Functions: move and close only; decorations: border, title, menu.
    EXPECT_NE(main.find("_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24, 0x1a"), std::string::npos)
        << main;
    // What the manager makes of it (openbox offers to minimise any window).
    const auto allowed = [&](const std::string& text) {
        const std::size_t at = text.find("_NET_WM_ALLOWED_ACTIONS(ATOM) = ");
        return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
    };
    for (const char* action : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_RESIZE"}) {
        EXPECT_EQ(allowed(main).find(action), std::string::npos) << allowed(main);
    }
    EXPECT_NE(allowed(main).find("_NET_WM_ACTION_MOVE"), std::string::npos) << allowed(main);
    EXPECT_EQ(main.find("_NET_WM_STATE_MODAL"), std::string::npos) << "no owner to be modal over";

    // From the list past the drop-down and OK to Open, and Space: the
    // sub-dialog, modal over the dialog.
    ASSERT_EQ(xdotool({"windowfocus", "--sync", std::to_string(dialog->id), "key", "Tab", "Tab",
                       "Tab", "space"}),
              0);
    const auto sub = windowOnceShown(desktop::kSubTitle);
    ASSERT_TRUE(sub);
    const std::string owned = xprop(sub->id);
    EXPECT_NE(owned.find("_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG"),
              std::string::npos)
        << owned;
    char owner[32];
    std::snprintf(owner, sizeof owner, "0x%lx", dialog->id);
    EXPECT_NE(owned.find(std::string("WM_TRANSIENT_FOR(WINDOW): window id # ") + owner),
              std::string::npos)
        << owned;
    EXPECT_NE(owned.find("_NET_WM_STATE_MODAL"), std::string::npos) << owned;

    // Minimised all the same, the dialogs come back rather than leave the
    // program waiting unseen.
    ASSERT_EQ(xdotool({"windowminimize", "--sync", std::to_string(sub->id)}), 0);
    EXPECT_TRUE(windowOnceShown(desktop::kSubTitle));
    EXPECT_TRUE(windowOnceShown(desktop::kMainTitle));
}

}  // namespace
