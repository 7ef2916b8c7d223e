/*
 * Feeds keys, text, clicks and mouse moves in through the platform and checks the messages a
 * window receives for them, along with key state, capture and the cursor. Input only queues up
 * until runFor runs the loop, so a test makes its input, calls runFor and then reads the log. The
 * mouse checks depend on where the window lies, because client coordinates are screen coordinates
 * less the window's origin.
 */
#include "tests/platform/user/test_window.h"

namespace user_test {
namespace {

class InputTest : public UserTest {
  protected:
    // Shown at once, so it is active and has the focus when a test begins. Its client area starts
    // at 20, 10 on the screen. Tests that need another style or class destroy it and store the new
    // handle here, because to() matches against this member.
    HWND window = makeTestWindow({20, 10, 220, 110});

    // Compares handles only and does not ask the window anything, so it still works on the log of
    // a window that has been destroyed, as after Alt+F4.
    std::vector<Logged> to(UINT message) {
        std::vector<Logged> result;
        for (const Logged& entry : logOf(message)) {
            if (entry.window == window) {
                result.push_back(entry);
            }
        }
        return result;
    }
};

TEST_F(InputTest, KeysGoToTheFocusWithRepeatAndTransitionBits) {
    ASSERT_EQ(GetFocus(), window);
    messageLog().clear();
    platform.keyDown('A');
    platform.keyDown('A');  // held: the repeat
    platform.keyUp('A');
    platform.runFor(0);
    const auto downs = to(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].wParam, 'A');
    // A held key arrives as a second WM_KEYDOWN and not as a higher count in the first. KF_REPEAT,
    // which says that the key was already down, tells the two apart.
    EXPECT_EQ(LOWORD(downs[0].lParam), 1);
    EXPECT_FALSE(HIWORD(downs[0].lParam) & KF_REPEAT);
    EXPECT_TRUE(HIWORD(downs[1].lParam) & KF_REPEAT);
    const auto ups = to(WM_KEYUP);
    ASSERT_EQ(ups.size(), 1u);
    // A key that goes up was down before, so the previous-state bit is set beside the transition
    // bit.
    EXPECT_EQ(HIWORD(ups[0].lParam) & (KF_UP | KF_REPEAT), KF_UP | KF_REPEAT);
}

TEST_F(InputTest, TranslateMakesCharactersOfAUsKeyboard) {
    struct Case {
        std::vector<int> held;
        int key;
        char expected;
    };
    // Covers plain and shifted keys, punctuation and control characters. Control with a letter
    // gives the letter's place in the alphabet, so C becomes 3.
    const Case cases[] = {
        {{}, 'A', 'a'},      {{VK_SHIFT}, 'A', 'A'},      {{VK_SHIFT}, '1', '!'},
        {{}, '1', '1'},      {{VK_CONTROL}, 'C', '\x03'}, {{}, VK_RETURN, '\r'},
        {{}, VK_SPACE, ' '}, {{VK_SHIFT}, VK_OEM_2, '?'}, {{}, VK_OEM_PERIOD, '.'},
        {{}, VK_BACK, '\b'}, {{}, VK_ESCAPE, '\x1b'},
    };
    for (const Case& c : cases) {
        messageLog().clear();
        // Modifiers go down before the key and up after it, so they are held when the key's
        // message is translated. They must add no character themselves, which the count of exactly
        // one WM_CHAR checks.
        for (int key : c.held) {
            platform.keyDown(key);
        }
        platform.pressKey(c.key);
        for (int key : c.held) {
            platform.keyUp(key);
        }
        platform.runFor(0);
        const auto chars = to(WM_CHAR);
        ASSERT_EQ(chars.size(), 1u) << "key " << c.key;
        EXPECT_EQ(chars[0].wParam, static_cast<BYTE>(c.expected)) << "key " << c.key;
    }
    messageLog().clear();
    platform.pressKey(VK_CAPITAL);
    platform.pressKey('Q');
    platform.runFor(0);
    EXPECT_EQ(to(WM_CHAR).at(0).wParam, 'Q');
    // The low bit is the toggle, which stays on after Caps Lock is released. The sign marks a key
    // that is held, so the value must not be negative.
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
    EXPECT_GE(GetKeyState(VK_CAPITAL), 0);
}

TEST_F(InputTest, ABackendsTextForAKeyIsNotTypedTwiceAndTextWithoutAKeyIsTyped) {
    messageLog().clear();
    platform.keyDown('B');
    platform.typeCharacter('b');  // what a keyboard's text input adds
    platform.keyUp('B');
    platform.typeCharacter('!');  // no key of its own
    platform.runFor(0);
    const auto chars = to(WM_CHAR);
    // The B key and the backend's 'b' make one character between them, and the '!' makes the
    // second.
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].wParam, 'b');
    EXPECT_EQ(chars[1].wParam, '!');
}

TEST_F(InputTest, KeyStateIsNegativeWhileDownAsTheMessagesAreTaken) {
    int stateDuringDown = 0;
    setHandler([&](HWND, UINT message, WPARAM key, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_KEYDOWN && key == VK_NEXT) {
            stateDuringDown = GetKeyState(VK_CONTROL);
        }
        return std::nullopt;
    });
    // Both keys are already up again before the loop runs. GetKeyState still has to report Control
    // as down while VK_NEXT is handled, because it follows the messages taken so far and not the
    // latest input.
    platform.keyDown(VK_CONTROL);
    platform.pressKey(VK_NEXT);
    platform.keyUp(VK_CONTROL);
    platform.runFor(0);
    EXPECT_LT(stateDuringDown, 0);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
}

TEST_F(InputTest, AltF4IsASystemKeyThenCloseThenTheWindowGoes) {
    messageLog().clear();
    platform.keyDown(VK_MENU);
    platform.pressKey(VK_F4);
    platform.keyUp(VK_MENU);
    platform.runFor(0);
    ASSERT_FALSE(IsWindow(window));
    const auto keys = to(WM_SYSKEYDOWN);
    // Alt is a system key message by itself, and F4 is another because Alt is held, which makes
    // two.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].wParam, VK_MENU);
    EXPECT_EQ(keys[1].wParam, VK_F4);
    EXPECT_TRUE(HIWORD(keys[1].lParam) & KF_ALTDOWN);
    // No handler is set, so default handling carries the chain: Alt+F4 becomes SC_CLOSE, that
    // becomes WM_CLOSE, and WM_CLOSE destroys the window.
    EXPECT_EQ(
        messagesTo(window, {WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
        (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
    EXPECT_EQ(to(WM_SYSCOMMAND).at(0).wParam, SC_CLOSE);
}

TEST_F(InputTest, AGreyedCloseItemStopsTheSystemCloseUntilTheMenuIsReverted) {
    DestroyWindow(window);
    window = makeTestWindow({0, 0, 100, 100}, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU);
    const HMENU menu = GetSystemMenu(window, FALSE);
    ASSERT_TRUE(menu);
    // The return value is the item's state before the call, so MF_ENABLED means it was not greyed
    // yet. An item that is not in the menu gives -1.
    EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(menu, 0x1234, MF_BYCOMMAND | MF_GRAYED), -1);
    SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(IsWindow(window));
    // TRUE drops the changed menu for the standard one and returns no handle. Close is enabled
    // again afterwards, so the same command now works.
    EXPECT_FALSE(GetSystemMenu(window, TRUE));
    SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(InputTest, MouseMessagesGoToTheWindowUnderTheCursorInClientCoordinates) {
    messageLog().clear();
    platform.moveMouse(30, 25);
    // The 1 picks the right button, as the WM_RBUTTONDOWN and WM_RBUTTONUP below show.
    platform.click(40, 35, 1);
    platform.moveMouse(300, 200);  // over the desktop: nobody's
    platform.runFor(0);
    const auto moves = to(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    // Screen 30, 25 less the origin 20, 10 is 10, 15. The click at 40, 35 becomes 20, 25 in the
    // same way.
    EXPECT_EQ(moves[0].lParam, MAKELPARAM(10, 15));
    // WM_SETCURSOR comes ahead of each mouse message, with the hit-test code in the low word of
    // lParam and the message it announces in the high word.
    EXPECT_EQ(messagesTo(window, {WM_SETCURSOR, WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP}),
              (std::vector<UINT>{WM_SETCURSOR, WM_MOUSEMOVE, WM_SETCURSOR, WM_RBUTTONDOWN,
                                 WM_SETCURSOR, WM_RBUTTONUP}));
    EXPECT_EQ(to(WM_RBUTTONDOWN).at(0).lParam, MAKELPARAM(20, 25));
    EXPECT_EQ(to(WM_RBUTTONDOWN).at(0).wParam & MK_RBUTTON, MK_RBUTTON);
    EXPECT_EQ(to(WM_SETCURSOR).at(0).lParam, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

TEST_F(InputTest, ADisabledWindowGetsNoInputAndCaptureTakesItAll) {
    EnableWindow(window, FALSE);
    EXPECT_FALSE(GetFocus());
    messageLog().clear();
    platform.click(30, 30);
    platform.pressKey('A');
    platform.runFor(0);
    EXPECT_TRUE(messagesTo(window, {WM_LBUTTONDOWN, WM_KEYDOWN, WM_SYSKEYDOWN}).empty());
    ASSERT_FALSE(to(WM_SETCURSOR).empty());  // the cursor's shape is still its to say
    // HTERROR is negative, so the unsigned low word has to be read as a signed 16-bit number:
    // 0xFFFE becomes -2.
    EXPECT_EQ(static_cast<std::int16_t>(LOWORD(to(WM_SETCURSOR)[0].lParam)), HTERROR);

    EnableWindow(window, TRUE);
    SetCapture(window);
    platform.moveMouse(5, 5);  // outside, yet the capture's
    platform.runFor(0);
    ASSERT_EQ(to(WM_MOUSEMOVE).size(), 1u);
    // Screen 5, 5 less the origin 20, 10 is -15, -5. Captured moves can be negative, and the casts
    // pack them as 16-bit words.
    EXPECT_EQ(to(WM_MOUSEMOVE)[0].lParam,
              MAKELPARAM(static_cast<WORD>(-15), static_cast<WORD>(-5)));
    ReleaseCapture();
    EXPECT_FALSE(GetCapture());
}

TEST_F(InputTest, ASecondQuickClickIsADoubleClickForClassesThatAskForIt) {
    // Double clicks are reported only to classes registered with CS_DBLCLKS, so the usual window
    // makes way for one of such a class.
    DestroyWindow(window);
    registerTestClass(HBRUSH(), CS_DBLCLKS, "Double");
    window = CreateWindow("Double", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, HWND(), HMENU(),
                          HINSTANCE(), nullptr);
    messageLog().clear();
    platform.click(10, 10);
    platform.click(11, 10);
    platform.runFor(0);
    // A second of platform time is longer than the double-click interval, so the third click
    // counts as a new first one although it falls on the same spot.
    platform.runFor(1000);
    platform.click(11, 10);
    platform.runFor(0);
    EXPECT_EQ(messagesTo(window, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
}

TEST_F(InputTest, TheCursorIsClampedToTheScreenAndSettingItMakesAMove) {
    POINT point;
    // The screen is 320 by 240, so positions run from 0 to 319 and from 0 to 239: -5, 500 becomes
    // 0, 239, and 400 further down becomes 319.
    SetCursorPos(-5, 500);
    GetCursorPos(&point);
    EXPECT_EQ(point.x, 0);
    EXPECT_EQ(point.y, 239);
    EXPECT_EQ(platform.backend().cursor().y, 239);
    SetCursorPos(400, 100);
    GetCursorPos(&point);
    EXPECT_EQ(point.x, 319);

    messageLog().clear();
    SetCursorPos(50, 50);
    platform.runFor(0);
    ASSERT_EQ(to(WM_MOUSEMOVE).size(), 1u);
    EXPECT_EQ(to(WM_MOUSEMOVE)[0].lParam, MAKELPARAM(30, 40));

    platform.moveMouse(1000, -20);  // the backend's moves are clamped as well
    platform.runFor(0);
    GetCursorPos(&point);
    EXPECT_EQ(point.x, 319);
    EXPECT_EQ(point.y, 0);
}

TEST_F(InputTest, SetCursorWithNoCursorHidesThePointer) {
    setHandler([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_SETCURSOR) {
            SetCursor(HCURSOR());
        }
        return std::nullopt;
    });
    // A move inside the window is what makes it receive WM_SETCURSOR; without one the handler
    // would not have hidden the pointer before the check.
    platform.moveMouse(50, 50);
    platform.runFor(0);
    EXPECT_FALSE(platform.backend().cursorVisible());
    SetCursor(LoadCursor(HINSTANCE(), IDC_ARROW));
    EXPECT_TRUE(platform.backend().cursorVisible());
}

}  // namespace
}  // namespace user_test
