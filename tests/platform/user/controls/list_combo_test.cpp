/*
 * Works a drop-down list combo box, closed and open, by keys, mouse and messages, and checks its
 * selection, its notifications and the separate window that shows the open list. The fixture
 * starts with ten items, item 2 selected, the focus on the box and an empty log, so the expected
 * notification lists begin with the test's own input. Choosing by key changes the selection at
 * once, while pointing with the mouse only previews an item until a click or release chooses it.
 */
#include "platform/user/controls/combobox_class.h"
#include "platform/user/user_state.h"
#include "tests/platform/user/controls/list_test_support.h"

namespace user_test {
namespace {

// A drop-down list at (10, 10), 100 wide, 120 high when open: the closed
// box is 22 high (a 16-pixel row and its frame), the open list below it
// shows six rows at (10, 32) inside its border.
class ComboBoxTest : public ListControlTest {
  protected:
    ComboBoxTest() {
        combo = CreateWindow("combobox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST,
                             10, 10, 100, 120, parent, controlIdMenu(1030), HINSTANCE(), nullptr);
        for (const char* fruit : kFruit) {
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fruit));
        }
        SendMessage(combo, CB_SETCURSEL, 2, 0);
        SetFocus(combo);
        platform.runFor(0);
        messageLog().clear();
    }

    bool dropped() const { return SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != FALSE; }
    LRESULT current() const { return SendMessage(combo, CB_GETCURSEL, 0, 0); }
    // The open list is a window of its own, so it takes LB_ messages and has its own screen
    // rectangle and its own highlighted item, which may differ from the box's selection.
    HWND dropDown() const { return user::comboDropDownOf(combo); }
    // The middle of a row of the open list, on the screen.
    static POINT openRow(int row) {
        // The list's top at 32 plus its border line gives 33, so row 4 has its middle at 33 + 64 +
        // 8 = 105. The point is meaningful only while the list is open and not scrolled.
        return POINT{40, static_cast<std::int16_t>(33 + 16 * row + 8)};
    }
    void press(int key) {
        platform.pressKey(key);
        platform.runFor(0);
    }

    HWND combo;
};

TEST_F(ComboBoxTest, ClosedBoxIsOneRowHighAndKeysChangeTheSelection) {
    RECT rect;
    GetWindowRect(combo, &rect);
    // The height of 120 passed at creation covers the open state; the window itself takes only the
    // 22 pixels of the closed box.
    EXPECT_EQ(rect.bottom - rect.top, 22);
    EXPECT_EQ(GetWindowLong(combo, GWL_STYLE) & WS_VSCROLL, 0) << "the bar belongs to the list";

    press(VK_DOWN);
    EXPECT_EQ(current(), 3);
    press(VK_UP);
    press(VK_UP);
    EXPECT_EQ(current(), 1);
    platform.typeCharacter('h');
    platform.runFor(0);
    EXPECT_EQ(current(), 7);
    EXPECT_FALSE(dropped());
    // The selection went 2, 3, 2, 1 and then 7 by letter: four changes and four notices, even
    // though the list never opened.
    EXPECT_EQ(notifications(combo),
              (std::vector<UINT>{CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE}));
}

TEST_F(ComboBoxTest, OpensBelowTheBoxWithoutTakingFocusOrActivation) {
    press(VK_F4);
    ASSERT_TRUE(dropped());
    EXPECT_TRUE(IsWindowVisible(dropDown()));
    RECT rect;
    GetWindowRect(dropDown(), &rect);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 32);
    // The six rows and the border make 98 pixels, which is the creation height of 120 less the 22
    // of the closed box.
    EXPECT_EQ(rect.bottom - rect.top, 6 * 16 + 2);
    // The focus must stay on the box, since it is the box that receives the keys while the list is
    // open.
    EXPECT_EQ(GetFocus(), combo);
    EXPECT_EQ(GetActiveWindow(), parent);
    EXPECT_EQ(SendMessage(dropDown(), LB_GETCURSEL, 0, 0), 2);

    press(VK_ESCAPE);
    EXPECT_FALSE(dropped());
    EXPECT_FALSE(IsWindowVisible(dropDown()));
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(notifications(combo), (std::vector<UINT>{CBN_DROPDOWN, CBN_CLOSEUP}));
}

TEST_F(ComboBoxTest, OpenCloseKeysTable) {
    struct Case {
        const char* name;
        std::vector<int> keys;  // VK_MENU is held down around the next key
        bool open;
    };
    const Case cases[] = {
        {"F4 opens", {VK_F4}, true},
        {"F4 again closes", {VK_F4, VK_F4}, false},
        {"Alt+Down opens", {VK_MENU, VK_DOWN}, true},
        {"Alt+Up closes", {VK_MENU, VK_DOWN, VK_MENU, VK_UP}, false},
        {"Enter closes", {VK_F4, VK_RETURN}, false},
        {"Escape closes", {VK_F4, VK_ESCAPE}, false},
        {"Down alone keeps it shut", {VK_DOWN}, false},
    };
    for (const Case& c : cases) {
        // A case may leave the list open, and the F4 that starts the next one would then close it,
        // so each case begins with a closed list.
        SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            if (c.keys[i] == VK_MENU) {
                platform.keyDown(VK_MENU);
                // The increment takes the key after VK_MENU as part of the same step, so VK_MENU
                // may not be the last entry of a case.
                platform.pressKey(c.keys[++i]);
                platform.keyUp(VK_MENU);
            } else {
                platform.pressKey(c.keys[i]);
            }
        }
        platform.runFor(0);
        EXPECT_EQ(dropped(), c.open) << c.name;
    }
}

TEST_F(ComboBoxTest, KeysWhileOpenChooseAndEnterIsKeptFromTheDialog) {
    // The bit 0x4 is DLGC_WANTALLKEYS, by which a control claims the key named in wParam before
    // the dialog manager acts on it. The box claims Enter and Escape only while it needs them to
    // close its list.
    EXPECT_EQ(SendMessage(combo, WM_GETDLGCODE, VK_RETURN, 0) & 0x4, 0)
        << "closed: Enter is the dialog's";
    press(VK_F4);
    EXPECT_EQ(SendMessage(combo, WM_GETDLGCODE, VK_RETURN, 0) & 0x4, 0x4);
    EXPECT_EQ(SendMessage(combo, WM_GETDLGCODE, VK_ESCAPE, 0) & 0x4, 0x4);
    EXPECT_EQ(SendMessage(combo, WM_GETDLGCODE, VK_TAB, 0) & 0x4, 0) << "Tab still moves on";

    press(VK_DOWN);
    press(VK_DOWN);
    EXPECT_EQ(current(), 4);
    // As the dialog manager hands them on: the key, then its character.
    SendMessage(combo, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(dropped());
    EXPECT_EQ(SendMessage(combo, WM_GETDLGCODE, VK_RETURN, 0) & 0x4, 0x4)
        << "the character of the closing Enter is still the box's";
    // The character ends the claim on Enter. Without the claim in between, the Enter that closed
    // the list would also press the dialog's default button.
    SendMessage(combo, WM_CHAR, VK_RETURN, 0);
    EXPECT_EQ(SendMessage(combo, WM_GETDLGCODE, VK_RETURN, 0) & 0x4, 0);
    EXPECT_EQ(current(), 4);
    // The two arrow keys already reported their changes, from item 2 to 3 and to 4, so Enter adds
    // nothing but CBN_CLOSEUP.
    EXPECT_EQ(notifications(combo),
              (std::vector<UINT>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELCHANGE, CBN_CLOSEUP}));
}

TEST_F(ComboBoxTest, ClickOpensAndAClickOnAnItemChoosesIt) {
    // The focus is moved away first so that the click has to bring it back, which the leading
    // CBN_SETFOCUS below confirms.
    SetFocus(parent);
    messageLog().clear();
    platform.click(40, 20);
    platform.runFor(0);
    ASSERT_TRUE(dropped());
    EXPECT_EQ(GetFocus(), combo);
    const POINT item = openRow(4);
    platform.moveMouse(item.x, item.y);
    platform.click(item.x, item.y);
    platform.runFor(0);
    EXPECT_FALSE(dropped());
    EXPECT_EQ(current(), 4);
    EXPECT_EQ(GetCapture(), HWND());
    // With the mouse the list closes before the change is reported, the reverse of the order when
    // keys choose.
    EXPECT_EQ(notifications(combo),
              (std::vector<UINT>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_CLOSEUP, CBN_SELCHANGE}));
}

TEST_F(ComboBoxTest, PressOpensAndReleaseOnAnItemChoosesIt) {
    // A single press and release: the press opens the list, the pointer moves with the button
    // down, and the release over row 1 chooses it.
    drag(POINT{40, 20}, openRow(1));
    platform.runFor(0);
    EXPECT_FALSE(dropped());
    EXPECT_EQ(current(), 1);
}

TEST_F(ComboBoxTest, HoverThenEscapeOrAClickOutsideKeepsTheSelection) {
    for (const bool byEscape : {true, false}) {
        press(VK_F4);
        const POINT item = openRow(0);
        platform.moveMouse(item.x, item.y);
        platform.runFor(0);
        // Hovering moves the highlight of the open list to item 0, but the box must come out of it
        // with item 2 and without CBN_SELCHANGE.
        EXPECT_EQ(SendMessage(dropDown(), LB_GETCURSEL, 0, 0), 0) << "the pointer shows the item";
        if (byEscape) {
            press(VK_ESCAPE);
        } else {
            platform.click(300, 200);
            platform.runFor(0);
        }
        EXPECT_FALSE(dropped());
        EXPECT_EQ(current(), 2);
    }
    const std::vector<UINT> codes = notifications(combo);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELCHANGE), 0);
}

TEST_F(ComboBoxTest, TheProgramsSelectionWhileOpenStaysAfterEscape) {
    press(VK_F4);
    // This selection comes from the program and not from the pointer, so Escape must not bring
    // back item 2.
    SendMessage(combo, CB_SETCURSEL, 5, 0);
    press(VK_ESCAPE);
    EXPECT_EQ(current(), 5);
}

TEST_F(ComboBoxTest, LosingFocusClosesIt) {
    press(VK_F4);
    SetFocus(parent);
    // No time is run here: the list is already closed when SetFocus returns, and CBN_CLOSEUP comes
    // before CBN_KILLFOCUS.
    EXPECT_FALSE(dropped());
    EXPECT_EQ(GetCapture(), HWND());
    EXPECT_EQ(notifications(combo), (std::vector<UINT>{CBN_DROPDOWN, CBN_CLOSEUP, CBN_KILLFOCUS}));
}

TEST_F(ComboBoxTest, ListMessagesReachTheItems) {
    char text[16] = {};
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 10);
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXTLEN, 1, 0), 6);
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text)), 6);
    EXPECT_STREQ(text, "banana");
    EXPECT_EQ(
        SendMessage(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("gr")),
        6);
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>("gr")),
              CB_ERR);
    // The insertion makes eleven items, and deleting one answers with the number left, ten. Index
    // 10 is then one past the last, so CB_SETCURSEL fails and also clears the selection.
    EXPECT_EQ(SendMessage(combo, CB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("Unnamed")), 1);
    EXPECT_EQ(SendMessage(combo, CB_DELETESTRING, 0, 0), 10);
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 10, 0), CB_ERR);
    EXPECT_EQ(current(), CB_ERR) << "a position that is not valid leaves no selection";
    EXPECT_EQ(SendMessage(combo, CB_RESETCONTENT, 0, 0), CB_OKAY);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_TRUE(notifications(combo).empty()) << "messages from the program notify nothing";
}

TEST_F(ComboBoxTest, TheFieldIsSunkenInTheThreeDimensionalLook) {
    SetFocus(parent);
    platform.runFor(0);
    EXPECT_EQ(platform.screenPixel(10, 10), 0x000000u) << "a plain black frame";
    Ctl3dRegister(HINSTANCE());
    Ctl3dAutoSubclass(HINSTANCE());
    // The box was painted before the registration, so it must be painted again to take on the new
    // look.
    InvalidateRect(combo, nullptr, TRUE);
    platform.runFor(0);
    EXPECT_EQ(platform.screenPixel(10, 10), colourOf(COLOR_BTNSHADOW));
    EXPECT_EQ(platform.screenPixel(11, 11), 0x000000u);
    // The checks above are EXPECT and not ASSERT, so this is reached even when one fails and the
    // registration does not stay behind.
    Ctl3dUnregister(HINSTANCE());
}

TEST_F(ComboBoxTest, DestroyingTheWindowsLeavesNothingBehind) {
    press(VK_F4);
    DestroyWindow(parent);
    // Destroying the parent must take along the box and also its open list, which is a window of
    // its own.
    EXPECT_EQ(user::liveWindows(), 0);
    EXPECT_EQ(GetCapture(), HWND());
}

}  // namespace
}  // namespace user_test
