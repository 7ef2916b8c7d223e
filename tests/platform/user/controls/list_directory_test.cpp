/*
 * Checks how DlgDirList fills a list and a path text from a folder tree, and how DlgDirSelect
 * turns the chosen entry into a path fragment. The fixture writes a small tree into a temporary
 * root and maps it to drives; tests call list and then compare the entries, the path text and the
 * current directory. A successful listing also moves the current directory, and relative paths
 * start there, so the order of the calls in a test matters.
 */
#include <filesystem>
#include <string>

#include "platform/kernel/drive_view.h"
#include "tests/platform/user/controls/list_test_support.h"

namespace user_test {
namespace {

// A dialog-like window with a sorted directory list (211), a file list
// (202) and a path text (210), over drives C: and D: of a temporary root
// holding C:\PICS with a.bmp, b.bmp, c.jpg and the folder SUB.
class DirectoryListTest : public ListControlTest {
  protected:
    DirectoryListTest() {
        platform.root().writeFile("c/pics/a.bmp", "x");
        platform.root().writeFile("c/pics/b.bmp", "x");
        platform.root().writeFile("c/pics/c.jpg", "x");
        platform.root().writeFile("c/pics/sub/d.bmp", "x");
        platform.root().writeFile("d/e.bmp", "x");
        kernel::configureDrives(platform.root().path().string());
        directories = makeList(211, LBS_SORT);
        files = makeList(202, LBS_SORT | LBS_EXTENDEDSEL);
        pathText = makeTestWindow({0, 0, 100, 10}, WS_CHILD, 0, parent, 210);
        // The marker text lets a test tell a path text that was left alone from one that was
        // written again.
        SetWindowText(pathText, "unchanged");
    }

    HWND makeList(int id, DWORD style) {
        return CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 100, parent,
                            controlIdMenu(static_cast<UINT>(id)), HINSTANCE(), nullptr);
    }

    // The path is copied because DlgDirList may rewrite its argument, and a literal must not be
    // written to. The rewritten text is dropped here; a test that needs it calls DlgDirList
    // itself.
    bool list(const char* path, int listId = 211, int textId = 210, UINT attributes = 0xC010) {
        char argument[128];
        copyText(argument, path);
        return DlgDirList(parent, argument, listId, textId, attributes) != FALSE;
    }

    static std::vector<std::string> entries(HWND list) {
        std::vector<std::string> result;
        const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int index = 0; index < count; ++index) {
            // LB_GETTEXT is given no buffer size, so the entries read here may have at most 31
            // characters.
            char text[32];
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index),
                        reinterpret_cast<LPARAM>(text));
            result.emplace_back(text);
        }
        return result;
    }

    std::string shownPath() const {
        char text[64];
        GetWindowText(pathText, text, sizeof text);
        return text;
    }

    static std::string current() {
        char directory[128];
        return _getcwd(directory, sizeof directory) ? directory : "";
    }

    HWND directories;
    HWND files;
    HWND pathText;
};

TEST_F(DirectoryListTest, ListsSubdirectoriesAndDrivesAndShowsTheLowerCasedPath) {
    ASSERT_TRUE(list("c:\\pics"));
    // The sort order follows the character codes: "-" comes before "." and that before letters, so
    // drives stand first, then the parent folder, then the subfolders.
    EXPECT_EQ(entries(directories), (std::vector<std::string>{"[-c-]", "[-d-]", "[..]", "[sub]"}));
    EXPECT_EQ(shownPath(), "c:\\pics");
    EXPECT_EQ(current(), "C:\\PICS");
}

TEST_F(DirectoryListTest, MovesRelativelyAndBetweenDrives) {
    ASSERT_TRUE(list("c:\\pics"));
    struct Step {
        const char* path;
        const char* shown;
    };
    // A step starts where the last one ended. The drive keeps its own current folder, so "c:"
    // after "d:" returns to c:\pics and not to the root; an empty path lists the current folder
    // again.
    const Step steps[] = {
        {"sub\\", "c:\\pics\\sub"}, {"..\\", "c:\\pics"}, {"d:", "d:\\"},
        {"c:", "c:\\pics"},         {"", "c:\\pics"},     {"\\", "c:\\"},
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(list(step.path)) << step.path;
        EXPECT_EQ(shownPath(), step.shown) << step.path;
    }
    EXPECT_EQ(entries(directories),
              (std::vector<std::string>{"[-c-]", "[-d-]", "[pics]", "[windows]"}))
        << "no [..] at a drive's root";
}

TEST_F(DirectoryListTest, APathThatCannotBeListedChangesNothing) {
    ASSERT_TRUE(list("c:\\pics"));
    SetWindowText(pathText, "unchanged");
    // These fail in different ways: a missing folder, a drive that is not set up, a file where a
    // folder is wanted and a letter that is no drive. The four entries counted below are still
    // those of the first listing.
    for (const char* path : {"c:\\nothere", "q:", "c:\\pics\\a.bmp", "?:\\x"}) {
        EXPECT_FALSE(list(path)) << path;
        EXPECT_EQ(shownPath(), "unchanged") << path;
        EXPECT_EQ(current(), "C:\\PICS") << path;
        EXPECT_EQ(entries(directories).size(), 4u) << path;
    }
    EXPECT_FALSE(list("c:\\pics", 999)) << "no such list";
    // The drive stays set up while its folder is gone, so the failure shows only when the listing
    // is tried.
    std::filesystem::remove_all(platform.root().drive('d'));
    EXPECT_FALSE(list("d:")) << "a drive without its disk";
    EXPECT_EQ(current(), "C:\\PICS");
    // _getdrive counts from 1 for A:, so 3 is C:, and the failed move to D: has not changed the
    // current drive.
    EXPECT_EQ(_getdrive(), 3);
}

TEST_F(DirectoryListTest, FilePatternsListPlainFilesAndRewriteTheSpec) {
    // Calls DlgDirList directly because the rewritten argument is what counts: the folder part
    // goes into the current directory and only the pattern is left.
    char path[128] = "c:\\pics\\*.bmp";
    EXPECT_TRUE(DlgDirList(parent, path, 202, 0, 0));
    EXPECT_STREQ(path, "*.bmp");
    EXPECT_EQ(entries(files), (std::vector<std::string>{"a.bmp", "b.bmp"}));
    EXPECT_EQ(shownPath(), "unchanged") << "no text control asked for";
    EXPECT_EQ(current(), "C:\\PICS");

    // The pattern has no folder, so it is looked up in C:\PICS, where the call before has moved.
    EXPECT_TRUE(list("*.jpg", 202, 0, 0));
    EXPECT_EQ(entries(files), std::vector<std::string>{"c.jpg"})
        << "each listing replaces the last";
}

TEST_F(DirectoryListTest, SelectGivesPathFragments) {
    ASSERT_TRUE(list("c:\\pics"));
    ASSERT_TRUE(list("c:\\pics\\*.bmp", 202, 0, 0));
    char out[32];
    EXPECT_FALSE(DlgDirSelect(parent, out, 211));
    EXPECT_STREQ(out, "") << "no entry chosen";

    struct Case {
        int index;
        const char* fragment;
        BOOL directory;
    };
    // The indices refer to the sorted entries [-c-], [-d-], [..] and [sub]. The fragments have the
    // form that list accepts, so a choice can be passed straight on to the next listing.
    const Case cases[] = {{0, "c:", TRUE}, {2, "..\\", TRUE}, {3, "sub\\", TRUE}};
    for (const Case& c : cases) {
        SendMessage(directories, LB_SETCURSEL, static_cast<WPARAM>(c.index), 0);
        EXPECT_EQ(DlgDirSelect(parent, out, 211), c.directory) << c.fragment;
        EXPECT_STREQ(out, c.fragment);
    }
    // The file list allows several selected entries and so has no single current one; the entry is
    // picked by the caret instead.
    SendMessage(files, LB_SETCARETINDEX, 1, 0);
    EXPECT_FALSE(DlgDirSelect(parent, out, 202)) << "a file";
    EXPECT_STREQ(out, "b.bmp") << "the entry with the focus of a multiple-selection list";

    SendMessage(files, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("averyveryverylongname.text"));
    // The long name sorts between "a.bmp" and "b.bmp", since "." comes before "v", and so takes
    // index 1. Its first 13 characters are what is kept.
    SendMessage(files, LB_SETCARETINDEX, 1, 0);
    DlgDirSelect(parent, out, 202);
    EXPECT_STREQ(out, "averyveryvery") << "held to an 8.3 entry's length";
}

}  // namespace
}  // namespace user_test
