// The modal loops: the owner disabled while a dialog runs, nested dialogs,
// the message-filter hook's kinds, message boxes, EndDialog's result and
// the end of a dialog during WM_INITDIALOG.
#include "tests/platform/user/dialogs/dialog_fixture.h"

namespace dialog_test {
namespace {

constexpr int kOpenInner = 3;
// Differs from the 0 that innerProc gives for other commands and from the button ids, so reading 7
// proves the value came through EndDialog.
constexpr int kInnerResult = 7;

// Array order is tab order: one Tab from OK reaches More, which the modeless test counts on.
const DialogItemTemplate kOuterItems[] = {
    {IDOK, "button", "OK", 10, 10, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {kOpenInner, "button", "&More", 60, 10, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {IDCANCEL, "button", "Cancel", 110, 10, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
};

// No WS_VISIBLE, so a modeless caller has to show the dialog itself. DS_ABSALIGN makes the
// position a screen position: the right edge is at 10 + 160 = 170 units, about 340 pixels even
// with characters 8 pixels wide, well clear of a click at x = 600.
const DialogTemplate kOuter = {DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_ABSALIGN,
                               10,
                               10,
                               160,
                               34,
                               "Outer",
                               8,
                               "MS Sans Serif",
                               kOuterItems,
                               static_cast<std::int16_t>(std::size(kOuterItems))};

const DialogItemTemplate kInnerItems[] = {
    {IDOK, "button", "OK", 10, 10, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
};

// Starts 100 units down while the outer dialog's client area ends near 10 + 34 = 44, so the inner
// one leaves the outer's Cancel button uncovered and a test can click it.
const DialogTemplate kInner = {DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_ABSALIGN,
                               120,
                               100,
                               60,
                               34,
                               "Inner",
                               8,
                               "MS Sans Serif",
                               kInnerItems,
                               static_cast<std::int16_t>(std::size(kInnerItems))};

// Any WM_COMMAND ends the dialog: 7 for IDOK, 0 for the rest, such as the IDCANCEL that Escape
// sends. TRUE for WM_INITDIALOG lets the dialog manager place the focus.
BOOL innerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND) {
        EndDialog(dialog, wParam == IDOK ? kInnerResult : 0);
        return TRUE;
    }
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// The hook procedure gets no context argument, so the test hands it this pointer to a local
// vector. Set it before installing the hook and keep the vector alive until the hook is removed.
std::vector<int>* filterKinds = nullptr;
bool eatEscape = false;

// Records the kind first, so messages it takes are counted too. Returning 1 keeps a message from
// the dialog; that happens just for Escape pressed in a dialog's loop, so the same key in a
// message box gets 0 and works as usual.
LRESULT recordingFilter(int code, WPARAM, LPARAM lParam) {
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    filterKinds->push_back(code);
    return eatEscape && code == MSGF_DIALOGBOX && msg->message == WM_KEYDOWN &&
                   msg->wParam == VK_ESCAPE
               ? 1
               : 0;
}

// The id -1 matches no button. A click that reached the disabled owner would add a second entry to
// the recorded commands and break the count the first test expects.
LRESULT ownerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) {
        recorder().commands.push_back(Command{-1, WM_LBUTTONDOWN, window});
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// A modal call does not return until its dialog is gone, so the tests queue their keys, clicks and
// checks with then() beforehand, and the steps run in order inside the dialog's loop. Checks after
// the call look at the result and the state left behind.
class DialogModalTest : public DialogTest {
  protected:
    HWND makeOwner() {
        WNDCLASS description{};
        description.lpfnWndProc = ownerProc;
        description.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
        description.lpszClassName = "Owner";
        RegisterClass(&description);
        return CreateWindow("Owner", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, HWND(), HMENU(),
                            HINSTANCE(), nullptr);
    }
    // The tests expect the pressed button's id plus 100 from recordingProc: 101 for OK, 102 for
    // Cancel. A result of 0, 1 or 5 therefore shows that the dialog ended another way.
    int runOuter(HWND owner) {
        return DialogBoxIndirect(HINSTANCE(), &kOuter, owner, recordingProc);
    }
};

TEST_F(DialogModalTest, TheOwnerIsDisabledWhileTheDialogRunsAndActiveAgainAfter) {
    const HWND owner = makeOwner();
    platform.runFor(0);
    then([&] {
        EXPECT_FALSE(IsWindowEnabled(owner));
        EXPECT_NE(active(), owner);
        platform.click(600, 450);  // on the owner, outside the dialog
        press(VK_RETURN);
    });
    EXPECT_EQ(runOuter(owner), IDOK + 100);
    EXPECT_TRUE(recorder().commands.size() == 1 && recorder().commands[0].id == IDOK)
        << "the owner must not hear the click";
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    DestroyWindow(owner);
}

TEST_F(DialogModalTest, ADialogOpenedFromADialogsCommandIsModalToItAndHandsTheFocusBack) {
    const HWND owner = makeOwner();
    int innerResult = 0;
    HWND outer;
    // Returning true takes the message, with answer as the procedure's result; false leaves it to
    // recordingProc. The More command is taken here, so it does not turn up among the recorded
    // clicks.
    recorder().before = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM, BOOL& answer) {
        if (message != WM_COMMAND || wParam != kOpenInner) {
            return false;
        }
        outer = dialog;
        innerResult = DialogBoxIndirect(HINSTANCE(), &kInner, dialog, innerProc);
        answer = TRUE;
        return true;
    };
    then([&] { clickAt(GetDlgItem(active(), kOpenInner)); });
    then([&] {
        EXPECT_FALSE(IsWindowEnabled(outer));
        EXPECT_FALSE(IsWindowEnabled(owner));
        char caption[16];
        GetWindowText(active(), caption, sizeof caption);
        EXPECT_STREQ(caption, "Inner");
        clickAt(GetDlgItem(outer, IDCANCEL));  // the outer dialog hears nothing
        press(VK_RETURN);
    });
    then([&] {
        EXPECT_EQ(active(), outer);
        EXPECT_EQ(focusId(), kOpenInner);  // where the focus was before
        EXPECT_TRUE(IsWindowEnabled(outer));
        EXPECT_FALSE(IsWindowEnabled(owner));
        press(VK_ESCAPE);
    });
    EXPECT_EQ(runOuter(owner), IDCANCEL + 100);
    EXPECT_EQ(innerResult, kInnerResult);
    EXPECT_TRUE(clicks().size() == 1 && clicks()[0].id == IDCANCEL);
    EXPECT_EQ(GetActiveWindow(), owner);
    DestroyWindow(owner);
}

TEST_F(DialogModalTest, TheFilterHookSeesEachLoopsKindAndCanTakeAMessage) {
    std::vector<int> kinds;
    filterKinds = &kinds;
    eatEscape = true;
    SetWindowsHook(WH_MSGFILTER, recordingFilter);
    int boxResult = 0;
    std::vector<int> kindsInBox;
    recorder().before = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM, BOOL& answer) {
        if (message != WM_COMMAND || wParam != kOpenInner) {
            return false;
        }
        // Drops what the outer loop has recorded; the copy below is taken before control goes back
        // to that loop, so kindsInBox holds the box's kinds alone.
        kinds.clear();
        boxResult = MessageBox(dialog, "Hello", "Box", MB_OK);
        kindsInBox = kinds;
        answer = TRUE;
        return true;
    };
    then([&] { pressWith(VK_MENU, 'M'); });
    then([&] { press(VK_ESCAPE); });  // a message box's Escape is not eaten
    then([&] {
        press(VK_ESCAPE);  // the dialog's is
        giveTime(50);
    });
    // Works only because the filter took the Escape before it: otherwise the dialog would have
    // ended with 102 instead of 101.
    then([&] { press(VK_RETURN); });
    EXPECT_EQ(runOuter(HWND()), IDOK + 100);
    UnhookWindowsHook(WH_MSGFILTER, recordingFilter);
    EXPECT_EQ(boxResult, IDOK);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(kindsInBox.empty());
    for (int kind : kindsInBox) {
        EXPECT_EQ(kind, MSGF_MESSAGEBOX);
    }
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.back(), MSGF_DIALOGBOX);
    EXPECT_TRUE(clicks().size() == 1 && clicks()[0].id == IDOK);
    filterKinds = nullptr;
    eatEscape = false;
}

TEST_F(DialogModalTest, AMessageBoxShowsItsLinesIconAndButtonsAndAnswersWithTheButton) {
    struct Case {
        UINT type;
        int key;
        int result;
    };
    const Case cases[] = {
        {MB_OK | MB_ICONHAND, VK_RETURN, IDOK},
        {MB_OK | MB_ICONEXCLAMATION, VK_ESCAPE, IDOK},
        {MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
        {MB_OKCANCEL, VK_RETURN, IDOK},
    };
    const HWND owner = makeOwner();
    for (const Case& c : cases) {
        then([&] {
            const HWND box = active();
            char caption[32];
            GetWindowText(box, caption, sizeof caption);
            EXPECT_STREQ(caption, "Change Password");
            EXPECT_FALSE(IsWindowEnabled(owner));
            // Compares the whole type, which holds because the MB_OKCANCEL rows carry no icon
            // bits; a row with both would need them masked off first.
            EXPECT_EQ(GetDlgItem(box, IDCANCEL) ? 1 : 0, c.type == MB_OKCANCEL ? 1 : 0);
            EXPECT_EQ(focusId(), IDOK);
            // The text keeps its line breaks: three lines tall at least.
            HWND text = HWND();
            for (HWND child = GetWindow(box, GW_CHILD); child;
                 child = GetWindow(child, GW_HWNDNEXT)) {
                char shown[64];
                GetWindowText(child, shown, sizeof shown);
                if (std::string(shown) == "First line\n\nThird line") {
                    text = child;
                }
                if (SendMessage(child, STM_GETICON, 0, 0) != 0) {
                    const LPCSTR expected =
                        (c.type & MB_ICONMASK) == MB_ICONHAND ? IDI_HAND : IDI_EXCLAMATION;
                    EXPECT_EQ(SendMessage(child, STM_GETICON, 0, 0),
                              LoadIcon(HINSTANCE(), expected).value());
                }
            }
            ASSERT_TRUE(text);
            RECT area;
            GetClientRect(text, &area);
            // Two line breaks make three lines; at 13 pixels each the text needs at least 39.
            EXPECT_GE(area.bottom, 3 * 13);
            RECT window;
            GetWindowRect(box, &window);
            EXPECT_NEAR((window.left + window.right) / 2, 320, 8);  // centred on the screen
            press(c.key);
        });
        EXPECT_EQ(MessageBox(owner, "First line\n\nThird line", "Change Password", c.type),
                  c.result);
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_EQ(GetActiveWindow(), owner);
    }
    DestroyWindow(owner);
}

TEST_F(DialogModalTest, EndDialogDuringInitDialogEndsItBeforeItIsShown) {
    bool shown = false;
    recorder().before = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM, BOOL& answer) {
        if (message == WM_SHOWWINDOW && wParam) {
            shown = true;
        }
        if (message != WM_INITDIALOG) {
            return false;
        }
        EndDialog(dialog, 5);
        answer = FALSE;
        return true;
    };
    EXPECT_EQ(runOuter(HWND()), 5);  // no loop ran: no idle action was needed
    EXPECT_FALSE(shown);
}

// The configuration mode's shape: a hidden outer dialog runs the real one
// from its WM_INITDIALOG and ends before it is ever shown.
TEST_F(DialogModalTest, ADialogRunFromAnotherDuringInitDialogHandsTheOwnerBackItsActivation) {
    const HWND owner = makeOwner();
    platform.runFor(0);
    int innerResult = 0;
    bool outerShown = false;
    recorder().before = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM, BOOL& answer) {
        if (message == WM_SHOWWINDOW && wParam) {
            outerShown = true;
        }
        if (message != WM_INITDIALOG) {
            return false;
        }
        // The still hidden outer dialog is the owner here. The inner loop runs to its end within
        // this call, and then the outer dialog ends with 1 before it is shown.
        innerResult = DialogBoxIndirect(HINSTANCE(), &kInner, dialog, innerProc);
        EndDialog(dialog, 1);
        answer = FALSE;
        return true;
    };
    then([&] {
        EXPECT_FALSE(IsWindowEnabled(owner));
        press(VK_RETURN);
    });
    EXPECT_EQ(runOuter(owner), 1);
    EXPECT_EQ(innerResult, kInnerResult);
    EXPECT_FALSE(outerShown);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // The activation has to get past the hidden outer dialog, the inner one's direct owner, to the
    // window that had it first.
    EXPECT_EQ(GetActiveWindow(), owner);
    DestroyWindow(owner);
}

TEST_F(DialogModalTest, ADialogDestroyedInsteadOfEndedLeavesItsLoopAndLeaksNothing) {
    recorder().before = [](HWND dialog, UINT message, WPARAM wParam, LPARAM, BOOL& answer) {
        if (message != WM_COMMAND || wParam != IDOK) {
            return false;
        }
        // No EndDialog call sets a result, so the loop has to notice that its window is gone and
        // gives 0.
        DestroyWindow(dialog);
        answer = TRUE;
        return true;
    };
    then([&] { press(VK_RETURN); });
    EXPECT_EQ(runOuter(HWND()), 0);
}

TEST_F(DialogModalTest, TheQuitMessageEndsTheDialogAndIsKeptForTheMainLoop) {
    then([&] {
        PostQuitMessage(3);
        giveTime(50);
    });
    // The dialog's loop stops at WM_QUIT with 0 but puts it back, so the peek below still finds
    // it, exit code 3 in wParam.
    EXPECT_EQ(runOuter(HWND()), 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3);
}

TEST_F(DialogModalTest, AModelessDialogTakesTheDialogKeysThroughIsDialogMessage) {
    const HWND dialog = CreateDialogIndirect(HINSTANCE(), &kOuter, HWND(), recordingProc);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(IsWindowVisible(dialog));  // the template is not visible
    ShowWindow(dialog, SW_SHOWNORMAL);
    platform.pressKey(VK_TAB);
    platform.pressKey(VK_RETURN);
    platform.whenIdle([] {});
    MSG msg;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
        // IsDialogMessage translates and dispatches what it handles, so only messages it turns
        // down go on; passing on the others too would process them twice.
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    ASSERT_EQ(clicks().size(), 1u);
    EXPECT_EQ(clicks()[0].id, kOpenInner);  // Tab went from OK to More, Enter pressed it
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_TRUE(DestroyWindow(dialog));
}

}  // namespace
}  // namespace dialog_test
