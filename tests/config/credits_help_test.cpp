// Credits and Help from the configuration dialog, driven as a user would.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config/config_help.h"
#include "config/credits_dialog.h"
#include "platform/faults.h"
#include "platform/kernel/kernel.h"
#include "platform/user/help/help_viewer.h"
#include "tests/config/config_fixture.h"
#include "tests/config/config_run.h"

namespace {

using namespace config_testing;

// Whether one of the window's children shows a text starting with start.
bool showsText(HWND window, const std::string& start) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (windowText(child).starts_with(start)) {
            return true;
        }
    }
    return false;
}

using CreditsHelpTest = ConfigTest;

TEST_F(CreditsHelpTest, CreditsIsCentredOverItsOwnerAndClosesWithOkOrEscape) {
    const HWND owner = makeWindow(640, 480);
    for (const int key : {VK_ESCAPE, VK_RETURN}) {
        HWND shown = HWND();
        platform.whenIdle([&] {
            shown = GetActiveWindow();
            EXPECT_EQ(windowText(shown), "Credits");
            EXPECT_TRUE(showsText(shown, "Vantelle"));
            EXPECT_TRUE(showsText(shown, "JPEG and PIC pictures are decoded"));
            RECT frame;
            GetWindowRect(shown, &frame);
            EXPECT_LE(std::abs(frame.left + frame.right - GetSystemMetrics(SM_CXSCREEN)), 1);
            EXPECT_LE(std::abs(frame.top + frame.bottom - GetSystemMetrics(SM_CYSCREEN)), 1);
            // The two credits' frames are seen inside the frame around both.
            for (const RECT inDialogUnits : {RECT{14, 14, 186, 57}, RECT{14, 67, 186, 102}}) {
                RECT frameInPixels = inDialogUnits;
                MapDialogRect(shown, &frameInPixels);
                EXPECT_EQ(windowPixel(shown, frameInPixels.left, frameInPixels.top + 4), 0u);
                EXPECT_EQ(windowPixel(shown, frameInPixels.right - 1, frameInPixels.top + 4), 0u);
            }
            platform.pressKey(key);
        });
        EXPECT_TRUE(runCreditsDialog(owner));
        EXPECT_FALSE(IsWindow(shown)) << key;
        EXPECT_EQ(GetActiveWindow(), owner);
    }
}

TEST_F(CreditsHelpTest, CreditsDoesNothingWithoutAProcedureInstance) {
    platform::failAfter(platform::Fault::MakeProcInstance, 0);
    EXPECT_FALSE(runCreditsDialog(makeWindow(100, 100)));
}

TEST_F(CreditsHelpTest, HelpOpensTheIndexOfTheProgramsHelpFile) {
    const HWND dialog = openDialog();
    EXPECT_TRUE(showConfigHelp(dialog));
    const HWND viewer = user::helpViewerWindow();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(user::helpViewerContext(), 0);
    EXPECT_EQ(windowText(viewer), "Vantelle Help");
    // The guide is read from the program: no copy is written.
    EXPECT_FALSE(std::filesystem::exists(platform.root().path() / "c/windows/vantelle.hlp"));
}

TEST_F(CreditsHelpTest, HelpThatCannotStartSaysSoInAMessageBox) {
    // A program without its guide, and a folder where a help file on disk
    // would be: Help has nothing to show.
    std::filesystem::create_directories(platform.root().path() / "c/windows/vantelle.hlp");
    const HWND dialog = openDialog();
    kernel::installResources(nullptr, 0, nullptr, 0);
    std::string caption, shown;
    platform.whenIdle([&] {
        const HWND box = GetActiveWindow();
        caption = windowText(box);
        shown = showsText(box, "Not enough memory to start Help.") ? "message" : "";
        platform.pressKey(VK_RETURN);
    });
    EXPECT_TRUE(showConfigHelp(dialog));
    EXPECT_EQ(caption, "Vantelle");
    EXPECT_EQ(shown, "message");
    EXPECT_FALSE(user::helpViewerWindow());
}

}  // namespace
