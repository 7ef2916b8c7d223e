/*
 * Checks which window is active and which has the focus as windows are shown, destroyed, disabled,
 * hidden, focused or clicked, and which messages they receive on the way. The tests read a shared
 * message log: they make a change, then compare the order of the activation messages or look up
 * the parameters of the last one. Where the exact order matters after an earlier step, the log is
 * cleared right before the change, otherwise messages from that step would be counted too.
 */
#include "tests/platform/user/test_window.h"

namespace user_test {
namespace {

class FocusTest : public UserTest {};

// Only selects the messages to compare; the expected lists follow the order of arrival. That is
// how WM_ACTIVATEAPP can come first when a window gains activation and after WM_ACTIVATE when the
// last one is destroyed.
constexpr std::initializer_list<UINT> kActivation = {WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE,
                                                     WM_SETFOCUS, WM_KILLFOCUS};

// Walks the whole log and keeps the latest match. With no match a blank entry comes back, and
// since WA_INACTIVE and FALSE are zero too, the order lists checked beside them are what prove
// that the message came.
Logged lastTo(HWND window, UINT message) {
    Logged found{};
    for (const Logged& entry : logOf(message)) {
        if (entry.window == window) {
            found = entry;
        }
    }
    return found;
}

TEST_F(FocusTest, ShowingAPopupActivatesItAndDeactivatesTheOneBefore) {
    const HWND first = makeTestWindow({0, 0, 100, 100});
    EXPECT_EQ(messagesTo(first, kActivation),
              (std::vector<UINT>{WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}));
    EXPECT_EQ(lastTo(first, WM_ACTIVATEAPP).wParam, TRUE);
    messageLog().clear();

    const HWND second = makeTestWindow({10, 10, 90, 90});
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(GetFocus(), second);
    // No WM_ACTIVATEAPP for either window this time: activation passes between two windows of one
    // task, and that message marks the task itself gaining or losing it.
    EXPECT_EQ(messagesTo(first, kActivation),
              (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS}));
    EXPECT_EQ(lastTo(first, WM_ACTIVATE).wParam, WA_INACTIVE);
    // The low word of lParam names the window on the other side of the change, here the one that
    // takes over.
    EXPECT_EQ(LOWORD(lastTo(first, WM_ACTIVATE).lParam), second.value());
    EXPECT_EQ(lastTo(first, WM_NCACTIVATE).wParam, FALSE);
    EXPECT_EQ(messagesTo(second, kActivation),
              (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}));
    EXPECT_EQ(lastTo(second, WM_ACTIVATE).wParam, WA_ACTIVE);
    EXPECT_EQ(LOWORD(lastTo(second, WM_SETFOCUS).wParam), first.value());

    messageLog().clear();
    DestroyWindow(second);  // activation goes back
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(GetFocus(), first);
    EXPECT_EQ(lastTo(first, WM_ACTIVATE).wParam, WA_ACTIVE);

    messageLog().clear();
    DestroyWindow(first);  // the last one: the task loses activation
    EXPECT_FALSE(GetActiveWindow());
    EXPECT_EQ(messagesTo(first, kActivation),
              (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS}));
    EXPECT_EQ(lastTo(first, WM_ACTIVATEAPP).wParam, FALSE);
}

TEST_F(FocusTest, AnOwnedDialogOverADisabledOwnerHandsActivationBackWhenItCloses) {
    const HWND owner = makeTestWindow({0, 0, 320, 240}, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST);
    EnableWindow(owner, FALSE);
    EXPECT_FALSE(GetFocus());  // a disabled window keeps no focus
    // The dialog is created without the top-most style, yet has to be placed above an owner that
    // has it, or the owner would cover it.
    const HWND dialog = makeTestWindow({100, 80, 200, 160}, WS_POPUP | WS_VISIBLE, 0, owner);
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(GetWindow(owner, GW_HWNDPREV), dialog);  // above its top-most owner
    EXPECT_FALSE(SetFocus(owner));

    messageLog().clear();
    // The owner has to be enabled before the dialog is destroyed, since a disabled window is
    // refused the focus and could not take it back.
    EnableWindow(owner, TRUE);
    DestroyWindow(dialog);
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), owner);
    EXPECT_EQ(messagesTo(owner, {WM_ENABLE, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}),
              (std::vector<UINT>{WM_ENABLE, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}));
}

TEST_F(FocusTest, FocusMovesWithKillAndSetNamingEachOther) {
    const HWND parent = makeTestWindow({0, 0, 100, 100});
    const HWND first = makeTestWindow({0, 0, 10, 10}, WS_CHILD | WS_VISIBLE, 0, parent, 1);
    const HWND second = makeTestWindow({20, 0, 30, 10}, WS_CHILD | WS_VISIBLE, 0, parent, 2);
    // SetFocus returns the previous holder. That is the parent, which got the focus when it was
    // shown and kept it while its children were created.
    EXPECT_EQ(SetFocus(first), parent);
    messageLog().clear();
    EXPECT_EQ(SetFocus(second), first);
    EXPECT_EQ(lastTo(first, WM_KILLFOCUS).wParam, second.value());
    EXPECT_EQ(lastTo(second, WM_SETFOCUS).wParam, first.value());
    EXPECT_EQ(GetFocus(), second);

    ShowWindow(second, SW_HIDE);  // a hidden window keeps no focus
    EXPECT_FALSE(GetFocus());
    EXPECT_FALSE(SetFocus(HWND(std::uint16_t{777})));
}

TEST_F(FocusTest, AClickActivatesTheWindowClicked) {
    const HWND back = makeTestWindow({0, 0, 100, 100});
    // Shown later, this window starts out active. It lies apart from the first one, so the click
    // at 50, 50 hits only the first and has to move activation.
    makeTestWindow({150, 0, 250, 100});
    platform.click(50, 50);
    platform.runFor(0);
    EXPECT_EQ(GetActiveWindow(), back);
    EXPECT_EQ(lastTo(back, WM_ACTIVATE).wParam, WA_CLICKACTIVE);
}

}  // namespace
}  // namespace user_test
