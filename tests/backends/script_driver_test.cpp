// Scripts driving the real window manager on the headless backend.
#include "backends/headless/script_driver.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/win.h"
#include "tests/support/headless_platform.h"

namespace {

// The window procedure is a plain function, so it records into these globals; runScript clears
// them at the start of each run.
std::string received;
int ticks = 0;

LRESULT recordCharacters(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHAR)
        received += static_cast<char>(wParam);
    if (message == WM_TIMER)
        ++ticks;
    return DefWindowProc(window, message, wParam, lParam);
}

struct ScriptRun {
    int exitCode = 0;
    std::uint32_t endMs = 0;  // the virtual clock when the run ended
};

// Runs the message loop of one window with a 50 ms timer under script until
// the script ends, the virtual clock starting at startMs.
ScriptRun runScript(const std::string& script, std::uint32_t startMs = 0) {
    std::string error;
    auto steps = headless::parseScript(script, "test", error);
    EXPECT_TRUE(steps) << error;
    headless::HeadlessBackend backend(64, 48, 0, startMs);
    headless::ScriptDriver driver(std::move(*steps));
    backend.setDriver(&driver);
    platform::start(backend);
    received.clear();
    ticks = 0;
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = recordCharacters;
    windowClass.lpszClassName = "Recorder";
    RegisterClass(&windowClass);
    const HWND window = CreateWindow("Recorder", "", WS_POPUP | WS_VISIBLE, 0, 0, 64, 48, HWND(),
                                     HMENU(), HINSTANCE(), nullptr);
    SetTimer(window, 1, 50, nullptr);
    ScriptRun run;
    // The script's end arrives as an exception thrown out of the message loop, which carries the
    // exit code; no WM_QUIT is needed.
    try {
        MSG msg;
        while (GetMessage(&msg, HWND(), 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    } catch (const headless::ScriptEnded& ended) {
        run.exitCode = ended.exitCode;
    }
    run.endMs = backend.nowMs();
    // The backend is a local, so the platform must let go of it before this function returns.
    platform::reset();
    platform::setBackend(nullptr);
    return run;
}

// Return arrives as \r and ctrl+a as the control character 1, while f1 types nothing. Each
// character appears once, so typed text does not reach the window both as a key and as a
// character.
TEST(ScriptDriver, TypedTextReachesTheWindowOnceCharacterByCharacter) {
    EXPECT_EQ(runScript("type Hi, \"you\" 5%!\xe9\nkey return\nkey ctrl+a\nkey f1\n").exitCode,
              124);
    EXPECT_EQ(received, "Hi, \"you\" 5%!\xe9\r\x01");
}

// The waits add up to 1250 ms, which at 50 ms a tick makes 25 ticks, including the one due at the
// very end.
TEST(ScriptDriver, WaitsRunTheVirtualClockWithEveryTickBeforeTheRunEnds) {
    const ScriptRun run = runScript("wait 0\nwait 250\nwait 1000\n");
    EXPECT_EQ(run.exitCode, 124);
    EXPECT_EQ(run.endMs, 1250u);
    EXPECT_EQ(ticks, 25);
}

// The 32-bit clock passes its maximum during the waits. The timer must neither stall nor fire
// extra: 31000 ms at 50 ms still makes 620 ticks.
TEST(ScriptDriver, WaitsRunTheClockOnAcrossItsWrap) {
    const ScriptRun run =
        runScript("wait 1000\nwait 30000\n", testing_support::kClockStartBeforeWrap);
    EXPECT_EQ(run.exitCode, 124);
    EXPECT_EQ(run.endMs, testing_support::kClockStartBeforeWrap + 31000);
    EXPECT_EQ(ticks, 620);
}

}  // namespace
