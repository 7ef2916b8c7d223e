/*
 * Runs the program's entry point on a headless platform and checks its exit code and what it
 * leaves behind. A call to WinMain blocks until the run is over, so input and extra time are
 * queued with whenIdle or allowTime beforehand and played back by the loop inside it. The app
 * globals outlast a single test, which is why the tests that call WinMain reset them first. The
 * live counts are read while the platform object still exists, since its destructor resets the
 * platform.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/faults.h"
#include "platform/gdi/gdi_state.h"
#include "platform/kernel/kernel_state.h"
#include "platform/user/user_state.h"
#include "shell/app_globals.h"
#include "shell/entry_point.h"
#include "tests/support/environment_setting.h"
#include "tests/support/headless_platform.h"
#include "tests/support/saver_run.h"

namespace {

using testing_support::HeadlessPlatform;

// The match is on the whole string, so a blank at either end or anything after the letter falls
// through to the configuration without an owner. That goes for "/c 1234" as well: the number is
// not taken as an owner.
TEST(StartMode, TheWholeCommandLineIsComparedIgnoringCase) {
    const struct {
        const char* commandLine;
        StartMode mode;
    } cases[] = {
        {"/s", StartMode::Saver},
        {"-s", StartMode::Saver},
        {"s", StartMode::Saver},
        {"/S", StartMode::Saver},
        {"-S", StartMode::Saver},
        {"S", StartMode::Saver},
        {"/c", StartMode::ConfigurationWithOwner},
        {"-C", StartMode::ConfigurationWithOwner},
        {"c", StartMode::ConfigurationWithOwner},
        {"", StartMode::ConfigurationWithoutOwner},
        {"/s ", StartMode::ConfigurationWithoutOwner},
        {" /s", StartMode::ConfigurationWithoutOwner},
        {"/s extra", StartMode::ConfigurationWithoutOwner},
        {"/c 1234", StartMode::ConfigurationWithoutOwner},
        {"/p", StartMode::ConfigurationWithoutOwner},
        {"/ss", StartMode::ConfigurationWithoutOwner},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(startModeOf(c.commandLine), c.mode) << '"' << c.commandLine << '"';
    }
}

TEST(EntryPoint, ConfigurationRunsEndWithOneAndUndoTheFilter) {
    for (const char* commandLine : {"/c", "", "/s x"}) {
        HeadlessPlatform platform;
        testing_support::resetProgram();
        // Without a queued action the first idle moment would throw RunOver out of WinMain, as no
        // runFor is there to catch it.
        platform.whenIdle([&] { platform.pressKey(VK_ESCAPE); });
        std::string line = commandLine;
        EXPECT_EQ(WinMain(HINSTANCE(1), HINSTANCE(), line.data(), SW_SHOWNORMAL), 1)
            << '"' << commandLine << '"';
        EXPECT_STREQ(app.appSectionName, "ScreenSaver.Vantelle");
        EXPECT_NE(app.helpRequestMessage, 0);
        EXPECT_FALSE(app.saverWindowHandle);
        EXPECT_EQ(user::liveHooks(), 0);
        EXPECT_EQ(user::liveProcInstances(), 0);
        EXPECT_EQ(user::liveWindows(), 0);
    }
}

// The F1 filter's instance comes first, then the outer dialog's, then the
// configuration dialog's own.
TEST(EntryPoint, WithoutItsProcedureInstancesTheConfigurationDialogDoesNotOpen) {
    // With one instance made, the filter has its own and the outer dialog's fails, ending with 0;
    // with two, the outer dialog gets one and the inner dialog's fails, ending with 1.
    const struct {
        int instancesMade;
        int exitCode;
    } cases[] = {{1, 0}, {2, 1}};
    for (const auto& c : cases) {
        HeadlessPlatform platform;
        testing_support::resetProgram();
        platform::failAfter(platform::Fault::MakeProcInstance, c.instancesMade);
        std::string line = "/c";
        EXPECT_EQ(WinMain(HINSTANCE(1), HINSTANCE(), line.data(), SW_SHOWNORMAL), c.exitCode)
            << c.instancesMade;
        platform::clearFaults();
        EXPECT_EQ(user::liveWindows(), 0);
        EXPECT_EQ(user::liveProcInstances(), 0);
    }
}

TEST(EntryPoint, ASaverRunEndsWithZeroAndLeavesNothingLive) {
    HeadlessPlatform platform;
    testing_support::resetProgram();
    // Queued actions run one per idle moment: the first, at clock 0, grants 2000 ms, and the
    // second presses Escape when these are used up. A clock of at least 2000 afterwards shows that
    // the saver did not quit early.
    platform.allowTime(2000);
    platform.whenIdle([&] { platform.pressKey(VK_ESCAPE); });
    std::string line = "/S";
    EXPECT_EQ(WinMain(HINSTANCE(1), HINSTANCE(), line.data(), SW_SHOWNORMAL), 0);
    EXPECT_GE(platform.now(), 2000u);
    // IsWindow is asked because the global may still hold the old handle after the window is gone.
    EXPECT_FALSE(IsWindow(app.saverWindowHandle));
    EXPECT_EQ(user::liveWindows(), 0);
    EXPECT_EQ(user::liveTimers(), 0);
    EXPECT_EQ(user::liveHooks(), 0);
    EXPECT_EQ(user::liveProcInstances(), 0);
    for (const gdi::ObjectKind kind :
         {gdi::ObjectKind::Context, gdi::ObjectKind::Bitmap, gdi::ObjectKind::Palette}) {
        EXPECT_EQ(gdi::liveObjects(kind), 0) << static_cast<int>(kind);
    }
    EXPECT_EQ(kernel::liveGlobalBlocks(), 0);
}

TEST(EntryPoint, ASecondSaverEndsAtOnceWithZero) {
    HeadlessPlatform platform;
    testing_support::resetProgram();
    std::string line = "/s";
    // The second argument is the previous instance, and a non-null one marks a saver already
    // running. Nothing is queued, so the run has to end without waiting for input.
    EXPECT_EQ(WinMain(HINSTANCE(1), HINSTANCE(2), line.data(), SW_SHOWNORMAL), 0);
    EXPECT_FALSE(app.saverWindowHandle);
    EXPECT_EQ(user::liveWindows(), 0);
    EXPECT_EQ(user::liveHooks(), 0);
    EXPECT_EQ(user::liveProcInstances(), 0);
}

TEST(EntryPoint, TheSaverWindowCoversTheScreenOnTop) {
    // A size other than the default 640 by 480 shows that the window follows the screen.
    HeadlessPlatform platform(800, 600);
    const HWND window = testing_support::startSaver();
    ASSERT_TRUE(window);
    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 800);
    EXPECT_EQ(rect.bottom, 600);
    // Just these two bits are compared, so other style bits may differ; the class style below must
    // match exactly.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & (WS_POPUP | WS_VISIBLE),
              WS_POPUP | WS_VISIBLE);
    EXPECT_TRUE(GetWindowLong(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    WNDCLASS saverClass{};
    ASSERT_TRUE(GetClassInfo(app.appInstance, saverClassName, &saverClass));
    EXPECT_EQ(saverClass.style, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS);
    EXPECT_FALSE(saverClass.hCursor);
    EXPECT_EQ(HGDIOBJ(saverClass.hbrBackground), GetStockObject(BLACK_BRUSH));
}

TEST(EntryPoint, AFailedClassOrWindowShowsNothing) {
    for (const platform::Fault fault :
         {platform::Fault::RegisterClass, platform::Fault::CreateWindow}) {
        HeadlessPlatform platform;
        // A count of 0 makes the first such call fail.
        platform::failAfter(fault, 0);
        EXPECT_FALSE(testing_support::startSaver());
        platform::clearFaults();
        EXPECT_EQ(user::liveWindows(), 0);
    }
}

// A saver on the defaults would close on any key however the file protects
// it: it ends with 3 and one line naming the file and why, and nothing was
// ever shown or left live.
TEST(EntryPoint, ASaverWhoseSettingsCannotBeReadEndsWithThreeShowingNothing) {
    HeadlessPlatform platform;
    testing_support::resetProgram();
    // With HOME at the temporary root the message shortens the path to ~/, so the expected text
    // does not depend on where the root lies.
    const testing_support::EnvironmentSetting home("HOME", platform.root().path().string());
    // A directory in the file's place makes the read fail with a known reason.
    std::filesystem::create_directories(platform.root().path() / "c/windows/vantelle.ini");
    std::string line = "/s";
    testing::internal::CaptureStderr();
    EXPECT_EQ(WinMain(HINSTANCE(1), HINSTANCE(), line.data(), SW_SHOWNORMAL), 3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vantelle: the settings cannot be read from C:\\WINDOWS\\vantelle.ini "
              "(~/c/windows/vantelle.ini): Is a directory; the saver does not start\n");
    EXPECT_FALSE(app.saverWindowHandle);
    EXPECT_EQ(user::liveWindows(), 0);
    EXPECT_EQ(user::liveTimers(), 0);
    EXPECT_EQ(kernel::liveGlobalBlocks(), 0);
    EXPECT_EQ(platform.backend().presentCount(), 0);
    EXPECT_FALSE(platform.backend().inputGrabbed());
}

}  // namespace
