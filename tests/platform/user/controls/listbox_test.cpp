/*
 * Drives list boxes through window messages and checks the entries, selection and return values
 * they answer with. A new fixture, and so a new parent window, is built for each test, which then
 * makes lists that differ in their style bits. Texts go in through LB_ADDSTRING, LB_INSERTSTRING
 * or LB_DIR, and the items helper reads them back one by one for comparison. The directory test
 * first writes files under the platform's root, because LB_DIR lists what it finds there.
 */
#include <string>

#include "tests/platform/user/test_window.h"

namespace user_test {
namespace {

class ListBoxTest : public UserTest {
  protected:
    HWND parent = makeTestWindow({0, 0, 200, 200});

    HWND makeList(DWORD style) {
        // Lists made in one test share the parent and the id 1, so they are told apart by handle
        // alone.
        return CreateWindow("ListBox", "", WS_CHILD | WS_BORDER | WS_VSCROLL | style, 0, 0, 0, 0,
                            parent, controlIdMenu(1), HINSTANCE(), nullptr);
    }

    static std::vector<std::string> items(HWND list) {
        std::vector<std::string> result;
        const auto count = SendMessage(list, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < count; ++i) {
            // The index stays below the count, since an LB_ERR of -1 cast to size_t would ask for
            // a huge string. The length leaves out the terminator, which LB_GETTEXT writes over
            // the string's own closing zero.
            std::string text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, i, 0)),
                             '\0');
            SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
            result.push_back(text);
        }
        return result;
    }

    static LRESULT add(HWND list, LPCSTR text) {
        return SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
};

TEST_F(ListBoxTest, SortedListsPlaceNewTextsWithoutRegardToCase) {
    const HWND list = makeList(LBS_SORT | LBS_NOTIFY);
    ASSERT_TRUE(list);
    // "apple.bmp" comes last but lands first: without case it equals "Apple.jpg" up to the dot,
    // and b precedes j. A comparison by character code would put the capital A first.
    for (LPCSTR text : {"pear.bmp", "Apple.jpg", "banana.pic", "apple.bmp"}) {
        add(list, text);
    }
    EXPECT_EQ(items(list),
              (std::vector<std::string>{"apple.bmp", "Apple.jpg", "banana.pic", "pear.bmp"}));
    EXPECT_EQ(add(list, "cherry"), 3);  // the index it went to

    // Without LBS_SORT, added texts go to the end (b, a). Inserting at 0 puts c in front, and
    // index -1 appends d.
    const HWND plain = makeList(0);
    add(plain, "b");
    add(plain, "a");
    SendMessage(plain, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("c"));
    SendMessage(plain, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("d"));
    EXPECT_EQ(items(plain), (std::vector<std::string>{"c", "b", "a", "d"}));
    EXPECT_EQ(SendMessage(plain, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("x")), LB_ERR);
    // Deleting answers with the number left: c, a, d. Index 3 is then one past the end and is
    // refused.
    EXPECT_EQ(SendMessage(plain, LB_DELETESTRING, 1, 0), 3);
    EXPECT_EQ(SendMessage(plain, LB_DELETESTRING, 3, 0), LB_ERR);
    EXPECT_EQ(SendMessage(plain, LB_GETTEXTLEN, 7, 0), LB_ERR);
    // A start of -1 searches from the top. "A" finds "a", which moved to index 1 when "b" went.
    EXPECT_EQ(
        SendMessage(plain, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("A")),
        1);
    SendMessage(plain, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(plain, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListBoxTest, SingleSelectionHasOneCurrentEntry) {
    const HWND list = makeList(LBS_SORT);
    for (LPCSTR text : {"a", "b", "c"}) {
        add(list, text);
    }
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    EXPECT_GT(SendMessage(list, LB_GETSEL, 2, 0), 0);
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(SendMessage(list, LB_GETSEL, 2, 0), 0);
    // Clearing the selection also answers LB_ERR, so that value does not mean failure here.
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_SETSEL, TRUE, 0), LB_ERR);  // not a multiple-selection list
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), LB_ERR);
}

TEST_F(ListBoxTest, ExtendedSelectionSelectsEachEntryOrAll) {
    const HWND list = makeList(LBS_SORT | LBS_EXTENDEDSEL);
    for (LPCSTR text : {"a", "b", "c", "d"}) {
        add(list, text);
    }
    SendMessage(list, LB_SETSEL, TRUE, 1);
    SendMessage(list, LB_SETSEL, TRUE, 3);
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 2);
    int selected[4] = {};
    // wParam is the room in the buffer: with two entries selected, room for one yields one.
    EXPECT_EQ(SendMessage(list, LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(selected)), 1);
    EXPECT_EQ(SendMessage(list, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(selected)), 2);
    EXPECT_EQ(selected[0], 1);
    EXPECT_EQ(selected[1], 3);
    SendMessage(list, LB_DELETESTRING, 0, 0);  // the selection moves with its entries
    // "b" was selected at index 1 and is at 0 now that "a" is gone.
    EXPECT_GT(SendMessage(list, LB_GETSEL, 0, 0), 0);
    // Index -1 addresses the whole list, which holds three entries after the deletion.
    SendMessage(list, LB_SETSEL, FALSE, -1);
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 0);
    SendMessage(list, LB_SETSEL, TRUE, -1);
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(list, LB_SETSEL, TRUE, 9), LB_ERR);
}

TEST_F(ListBoxTest, DirectoryListingsShowFilesFoldersAndDrives) {
    platform.root().writeFile("c/pics/b.bmp", "x");
    platform.root().writeFile("c/pics/A.JPG", "x");
    platform.root().writeFile("c/pics/notes.txt", "x");
    platform.root().writeFile("c/pics/summer/c.bmp", "x");
    std::filesystem::create_directories(platform.root().drive('h'));
    const HWND list = makeList(LBS_SORT);
    // LB_DIR adds to what the list holds, so it is emptied first. That also makes the count of 0
    // after the missing folder meaningful.
    const auto dir = [&](UINT attributes, LPCSTR pattern) {
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        return SendMessage(list, LB_DIR, attributes, reinterpret_cast<LPARAM>(pattern));
    };
    EXPECT_GE(dir(0, "C:\\PICS\\*.BMP"), 0);
    EXPECT_EQ(items(list), (std::vector<std::string>{"b.bmp"}));
    // Names come back in lower case (A.JPG as a.jpg), and without DDL_DIRECTORY the summer folder
    // stays out.
    dir(0, "c:\\pics\\*.*");
    EXPECT_EQ(items(list), (std::vector<std::string>{"a.jpg", "b.bmp", "notes.txt"}));
    // DDL_EXCLUSIVE drops the ordinary files, so b.bmp must not appear among the folders and
    // drives.
    dir(DDL_DIRECTORY | DDL_DRIVES | DDL_EXCLUSIVE, "c:\\pics\\*.*");
    const auto folders = items(list);
    EXPECT_EQ(std::count(folders.begin(), folders.end(), "[summer]"), 1);
    EXPECT_EQ(std::count(folders.begin(), folders.end(), "[..]"), 1);
    EXPECT_EQ(std::count(folders.begin(), folders.end(), "[-c-]"), 1);
    EXPECT_EQ(std::count(folders.begin(), folders.end(), "[-h-]"), 1);
    EXPECT_EQ(std::count(folders.begin(), folders.end(), "b.bmp"), 0);
    EXPECT_EQ(dir(0, "c:\\missing\\*.bmp"), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListBoxTest, TheDataGoesWithTheWindow) {
    const HWND list = makeList(LBS_SORT);
    add(list, "a");
    DestroyWindow(list);
    // A message to a destroyed window answers 0 and not LB_ERR.
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
    const HWND again = makeList(LBS_SORT);
    EXPECT_EQ(SendMessage(again, LB_GETCOUNT, 0, 0), 0);
}

}  // namespace
}  // namespace user_test
