// The list controls inside a dialog of the dialog manager: the keys it
// leaves them, Enter and Escape while a drop-down list is open, focus
// notifications, and DlgDirList's path text.
#include "platform/kernel/drive_view.h"
#include "platform/user/controls/combobox_class.h"
#include "tests/platform/user/dialogs/dialog_fixture.h"

namespace dialog_test {
namespace {

constexpr int kCollections = 1030;
constexpr int kDirectories = 211;
constexpr int kPath = 210;

// The order of the items is the tab order: the combo box comes first and gets the initial focus,
// the path text has no WS_TABSTOP and is passed over, and the directory list is next.
const DialogItemTemplate kItems[] = {
    {kCollections, "combobox", "", 8, 8, 70, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    {kPath, "static", "", 8, 24, 70, 8, SS_LEFT | WS_GROUP},
    {kDirectories, "listbox", "", 8, 34, 70, 41,
     LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT | WS_TABSTOP},
    {IDOK, "button", "OK", 90, 8, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {IDCANCEL, "button", "Cancel", 90, 26, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},
};

// The positions and sizes are dialog units, not pixels. The item count is taken from kItems, so an
// added control is counted without further change.
const DialogTemplate kTemplate = {DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                  20,
                                  20,
                                  140,
                                  80,
                                  "Lists",
                                  8,
                                  "MS Sans Serif",
                                  kItems,
                                  static_cast<std::int16_t>(std::size(kItems))};

class ListDialogTest : public DialogTest {
  protected:
    // Sets up the drive tree before the dialog runs and fills the controls during WM_INITDIALOG,
    // when they exist but the user has not yet acted. Writing the file also creates the folders on
    // its path.
    ListDialogTest() {
        platform.root().writeFile("c/pics/sub/a.bmp", "x");
        kernel::configureDrives(platform.root().path().string());
        recorder().before = [](HWND dialog, UINT message, WPARAM, LPARAM, BOOL&) {
            if (message == WM_INITDIALOG) {
                // The combo box has no CBS_SORT, so the names keep this order: "Unnamed" is item 1
                // and "Holidays" item 2.
                for (const char* name : {"None", "Unnamed", "Holidays"}) {
                    SendDlgItemMessage(dialog, kCollections, CB_ADDSTRING, 0,
                                       reinterpret_cast<LPARAM>(name));
                }
                SendDlgItemMessage(dialog, kCollections, CB_SETCURSEL, 0, 0);
                // The path lies in a writable array because DlgDirList may change the text it is
                // given.
                char path[128] = "c:\\pics";
                DlgDirList(dialog, path, kDirectories, kPath, 0xC010);
            }
            return false;
        };
    }
    // Returns only when the dialog has ended, so a test queues its steps with then beforehand. The
    // tests expect the id of the closing button plus 100, which keeps it apart from the plain ids.
    int run() { return DialogBoxIndirect(HINSTANCE(), &kTemplate, HWND(), recordingProc); }
    static bool dropped(HWND dialog) {
        return SendDlgItemMessage(dialog, kCollections, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
    }
    // Keeps the order in which the notifications came, leaving out those of other controls.
    std::vector<UINT> codesOf(int id) {
        std::vector<UINT> codes;
        for (const Command& command : recorder().commands) {
            if (command.id == id) {
                codes.push_back(command.code);
            }
        }
        return codes;
    }
};

TEST_F(ListDialogTest, EnterAndEscapeCloseAnOpenListBeforeTheyReachTheButtons) {
    then([&] {
        EXPECT_EQ(focusId(), kCollections) << "the first tab stop";
        press(VK_F4);
    });
    // Keys pressed in one step are checked in the next, after the dialog has handled them.
    then([&] {
        EXPECT_TRUE(dropped(active()));
        // Down moves the selection from item 0 to item 1, and Enter is used up by closing the
        // list.
        press(VK_DOWN);
        press(VK_RETURN);
    });
    then([&] {
        EXPECT_FALSE(dropped(active())) << "Enter closed the list, and the dialog stays";
        EXPECT_EQ(SendDlgItemMessage(active(), kCollections, CB_GETCURSEL, 0, 0), 1);
        pressWith(VK_MENU, VK_DOWN);
        press(VK_ESCAPE);
    });
    then([&] {
        EXPECT_FALSE(dropped(active())) << "Escape closed the list, and the dialog stays";
        // The list is closed now, so this Enter goes to the dialog and presses the default button,
        // OK.
        press(VK_RETURN);
    });
    EXPECT_EQ(run(), IDOK + 100);
    // The second opening was left by Escape without a move, so it adds only CBN_DROPDOWN and
    // CBN_CLOSEUP.
    EXPECT_EQ(codesOf(kCollections),
              (std::vector<UINT>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_CLOSEUP,
                                 CBN_DROPDOWN, CBN_CLOSEUP, CBN_KILLFOCUS}));
}

TEST_F(ListDialogTest, TabReachesTheListWhoseArrowsMoveItsSelection) {
    then([&] {
        EXPECT_EQ(textOf(active(), kPath), "c:\\pics");
        press(VK_TAB);
    });
    then([&] {
        EXPECT_EQ(focusId(), kDirectories);
        // Nothing is selected at first, so the first Down selects item 0 and the second item 1.
        press(VK_DOWN);
        press(VK_DOWN);
    });
    then([&] {
        EXPECT_EQ(focusId(), kDirectories) << "arrows are the list's";
        EXPECT_EQ(SendDlgItemMessage(active(), kDirectories, LB_GETCURSEL, 0, 0), 1);
        char fragment[16];
        // A true result means that the entry is a folder or a drive; the brackets are gone and a
        // backslash is added, so "[..]" becomes a usable path.
        EXPECT_TRUE(DlgDirSelect(active(), fragment, kDirectories));
        EXPECT_STREQ(fragment, "..\\") << "after [-c-] comes [..]";
        // No drop-down list is open here, so Escape cancels the dialog at once.
        press(VK_ESCAPE);
    });
    EXPECT_EQ(run(), IDCANCEL + 100);
    EXPECT_EQ(codesOf(kDirectories),
              (std::vector<UINT>{LBN_SETFOCUS, LBN_SELCHANGE, LBN_SELCHANGE, LBN_KILLFOCUS}));
}

TEST_F(ListDialogTest, AClickOnAnItemOfTheOpenListChoosesIt) {
    then([&] { clickAt(GetDlgItem(active(), kCollections)); });
    // The open list has to be on screen before its rows can be clicked, so this is a step of its
    // own after the click on the box.
    then([&] {
        const HWND dropDown = user::comboDropDownOf(GetDlgItem(active(), kCollections));
        ASSERT_TRUE(IsWindowVisible(dropDown));
        RECT item;
        // The rectangle is in the list's own coordinates, and half of its height leads to the
        // middle of item 2.
        SendMessage(dropDown, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
        clickAt(dropDown, 10, item.top + 1 + (item.bottom - item.top) / 2);
    });
    then([&] {
        EXPECT_FALSE(dropped(active()));
        EXPECT_EQ(SendDlgItemMessage(active(), kCollections, CB_GETCURSEL, 0, 0), 2);
        press(VK_RETURN);
    });
    EXPECT_EQ(run(), IDOK + 100);
    const std::vector<UINT> codes = codesOf(kCollections);
    // Moving over the list and clicking must together count as one change, from item 0 to item 2.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELCHANGE), 1);
}

}  // namespace
}  // namespace dialog_test
