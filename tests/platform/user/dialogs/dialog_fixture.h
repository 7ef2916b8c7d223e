// A headless screen for dialog tests, with the program's resources, a
// procedure that records what a dialog hears, and input aimed at controls.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/user/user_state.h"
#include "platform/win.h"
#include "tests/support/headless_platform.h"

namespace dialog_test {

struct Command {
    int id;
    UINT code;
    HWND control;
};

// What the recording procedure does: an extra say before its own handling
// (returning true takes the message), WM_INITDIALOG's answer, and the
// commands that end the dialog (with id + 100).
struct Recorder {
    std::vector<Command> commands;
    std::function<bool(HWND, UINT, WPARAM, LPARAM, BOOL&)> before;
    BOOL initAnswer = TRUE;
    bool endOnOkAndCancel = true;
};

Recorder& recorder();
// The recorded commands that were clicks (BN_CLICKED), leaving out the
// edits' notifications.
std::vector<Command> clicks();
BOOL recordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

class DialogTest : public ::testing::Test {
  protected:
    DialogTest();
    ~DialogTest() override;

    // Runs action at the dialog's next idle moment, then lets the loop on.
    void then(std::function<void()> action);
    // From inside an action: the loop runs on for ms before the next one.
    void giveTime(std::uint32_t ms) { platform.backend().allowTimeUntil(platform.now() + ms); }
    void clickAt(HWND control, int dx = -1, int dy = -1);  // default: the middle
    void press(int key);
    void pressWith(int modifier, int key);
    void type(const std::string& text);
    HWND active() { return GetActiveWindow(); }
    std::string textOf(HWND dialog, int id);
    // The metrics of the font a window (a dialog or a control) draws with.
    TEXTMETRIC fontMetricsOf(HWND window);
    int focusId() { return GetDlgCtrlID(GetFocus()); }

    testing_support::HeadlessPlatform platform{640, 480};
    int windowsAtStart = 0;
    int gdiObjectsAtStart = 0;
};

}  // namespace dialog_test
