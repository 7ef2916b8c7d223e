/*
 * Checks the building of picture paths, and the filling, matching and capturing of an image list
 * in a list control. The code under test works on the globals settings and imageFiles, so they are
 * reset before use. fillImageList lists a directory and matches the stored selection against it,
 * markSelection does the matching alone, and captureSelection goes the other way, from the control
 * to settings.
 */
#include "engine/image_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/headless_platform.h"

namespace {

TEST(PathHelpers, JoinPathAddsOneBackslashAndRefusesWhatWouldNotFit) {
    // 114 + 1 + 12 gives 127, which is accepted; one more d gives 128 and an empty result. A
    // directory that already ends in a backslash gets no second one, so 115 + 12 fits as well.
    const std::string deep(114, 'd');  // with "\" and an 8.3 name: 127 characters
    const struct {
        std::string directory;
        std::string name;
        std::string joined;
    } cases[] = {
        {"c:\\", "a.bmp", "c:\\a.bmp"},
        {"", "a.bmp", "a.bmp"},
        {"c:\\pics", "a.bmp", "c:\\pics\\a.bmp"},
        {"c:\\pics\\", "*.jpg", "c:\\pics\\*.jpg"},
        {deep, "abcdefgh.jpg", deep + "\\abcdefgh.jpg"},
        {deep + "d", "abcdefgh.jpg", ""},
        {deep + "\\", "abcdefgh.jpg", deep + "\\abcdefgh.jpg"},
        {std::string(300, 'd'), "a.bmp", ""},
    };
    for (const auto& c : cases) {
        imageFiles.reset();
        // Leaves an earlier result in the buffer, so that a refused path has to clear it to
        // compare equal to the empty string.
        joinPath("c:\\earlier", "result.bmp");
        EXPECT_EQ(joinPath(c.directory.c_str(), c.name.c_str()), c.joined)
            << c.directory << " + " << c.name;
    }
}

TEST(PathHelpers, SoundPathReplacesTheExtensionOfPathsLongerThanFive) {
    // 3 + 120 + 4 is 127 characters, which is still taken; the added x makes 128 and gives an
    // empty result. At the short end, a.bmp with five characters stays as it is.
    const std::string long127 = "c:\\" + std::string(120, 'p') + ".jpg";
    const struct {
        std::string path;
        std::string sound;
    } cases[] = {
        {"c:\\pics\\sunset.jpg", "c:\\pics\\sunset.wav"},
        {"ab.bmp", "ab.wav"},
        {"a.bmp", "a.bmp"},
        {"", ""},
        {long127, long127.substr(0, 123) + ".wav"},
        {long127 + "x", ""},
    };
    for (const auto& c : cases) {
        imageFiles.reset();
        EXPECT_EQ(soundPathFor(c.path.c_str()), c.sound) << c.path;
    }
}

TEST(PathHelpers, EachHelperKeepsItsOwnBufferAndTakesItsOwnResult) {
    imageFiles.reset();
    // The inner result is the outer call's directory, so joinPath has to read its own buffer while
    // writing to it.
    LPSTR picture = joinPath(joinPath("c:\\pics", "trips"), "rome.jpg");
    EXPECT_STREQ(picture, "c:\\pics\\trips\\rome.jpg");
    LPSTR sound = soundPathFor(picture);
    EXPECT_STREQ(sound, "c:\\pics\\trips\\rome.wav");
    EXPECT_STREQ(picture, "c:\\pics\\trips\\rome.jpg");
    EXPECT_STREQ(soundPathFor(sound), "c:\\pics\\trips\\rome.wav");
}

// A real sorted list control on the headless backend, picture files on a
// fresh drive C:.
class ImageListFromDirectory : public ::testing::Test {
  protected:
    void SetUp() override {
        settings.reset();
        imageFiles.reset();
        for (const char* name : {"b.pic", "a.bmp", "c.jpg", "d.imj", "notes.txt", "e.gif"}) {
            root.writeFile(std::string("c/pics/") + name, "x");
        }
        // A directory with a picture's extension, which must not be listed.
        std::filesystem::create_directories(root.path() / "c" / "pics" / "inner.bmp");
        // LBS_SORT gives the name order on which the item numbers in the tests rest; LB_SETSEL
        // needs LBS_MULTIPLESEL.
        list = CreateWindow("LISTBOX", "", WS_POPUP | LBS_SORT | LBS_MULTIPLESEL, 0, 0, 100, 100,
                            HWND(), HMENU(), HINSTANCE(), nullptr);
        ASSERT_TRUE(list);
    }
    void TearDown() override { DestroyWindow(list); }

    std::vector<std::string> listed() const {
        return {imageFiles.ImageList, imageFiles.ImageList + imageFiles.imageCount};
    }
    bool isSelected(int item) const { return SendMessage(list, LB_GETSEL, item, 0) > 0; }
    void select(const std::vector<std::string>& names) {
        settings.numberOfSelections = static_cast<std::int16_t>(names.size());
        // Slots past the names are emptied, so nothing of an earlier selection remains. The count
        // is names.size(), so the names must not outnumber maxSelections.
        for (int i = 0; i < maxSelections; ++i) {
            copyText(settings.selections[i],
                     i < static_cast<int>(names.size()) ? names[i].c_str() : "");
        }
    }

    testing_support::HeadlessPlatform platform{64, 48};
    // Declared after platform, to which it is bound: members are initialised in the order of their
    // declaration.
    const testing_support::TempRoot& root = platform.root();
    HWND list;
};

TEST_F(ImageListFromDirectory, ListsThePicturesSortedAndNamesTheDirectoryInLowerCase) {
    EXPECT_EQ(fillImageList(list, "C:\\PICS"), 4);
    EXPECT_EQ(listed(), (std::vector<std::string>{"a.bmp", "b.pic", "c.jpg", "d.imj"}));
    EXPECT_STREQ(settings.imageDirectory, "c:\\pics");
    EXPECT_STREQ(settings.selectionDirectory, "c:\\pics");
}

TEST_F(ImageListFromDirectory, AFailedChangeKeepsTheDirectoryThatWasCurrent) {
    fillImageList(list, "c:\\pics");
    for (const char* missing : {"c:\\missing", "q:\\pics", ""}) {
        EXPECT_EQ(fillImageList(list, missing), 4) << missing;
        EXPECT_STREQ(settings.imageDirectory, "c:\\pics") << missing;
    }
}

TEST_F(ImageListFromDirectory, TakesOnlyTheFirst256Names) {
    for (int i = 0; i < 300; ++i) {
        // Starting at 1000 keeps the numbers at four digits, so name order is number order and the
        // 256th name is p1255.bmp.
        root.writeFile("c/many/p" + std::to_string(1000 + i) + ".bmp", "x");
    }
    EXPECT_EQ(fillImageList(list, "c:\\many"), 256);
    EXPECT_STREQ(imageFiles.ImageList[0], "p1000.bmp");
    EXPECT_STREQ(imageFiles.ImageList[255], "p1255.bmp");
}

TEST_F(ImageListFromDirectory, SelectionMatchesInOrderUntilANameIsMissing) {
    // c.pic is not in the directory, so matching stops at 1 although d.imj is there. b.pic before
    // a.bmp also stops at 1, as a.bmp comes earlier in the list. With display 0 the names are
    // counted but no item is selected, and A.BMP shows that case matters.
    const struct {
        std::vector<std::string> selection;
        std::int16_t display;
        std::int16_t matched;
        std::vector<int> selectedItems;
    } cases[] = {
        {{"a.bmp", "c.pic", "d.imj"}, 1, 1, {0}},
        {{"a.bmp", "c.jpg", "d.imj"}, 1, 3, {0, 2, 3}},
        {{"a.bmp", "c.jpg", "d.imj"}, 0, 3, {}},
        {{"b.pic", "a.bmp"}, 1, 1, {1}},
        {{"A.BMP"}, 1, 0, {}},
    };
    for (const auto& c : cases) {
        settings.imageDisplay = c.display;
        select(c.selection);
        copyText(settings.selectionDirectory, "c:\\pics");
        fillImageList(list, "c:\\pics");
        EXPECT_EQ(settings.numberOfSelections, c.matched) << c.selection[0];
        std::vector<int> selected;
        for (int i = 0; i < imageFiles.imageCount; ++i) {
            if (isSelected(i)) {
                selected.push_back(i);
            }
        }
        EXPECT_EQ(selected, c.selectedItems) << c.selection[0];
    }
}

// Each list is matched against the whole stored selection, which no
// recount changes, up to the table's size.
TEST_F(ImageListFromDirectory, ASelectionThatShrankInOneDirectoryGrowsBackInAnother) {
    root.writeFile("c/few/a.bmp", "x");
    settings.imageDisplay = 1;
    select({"a.bmp", "c.jpg", "d.imj"});
    EXPECT_EQ(fillImageList(list, "c:\\few"), 1);
    EXPECT_EQ(settings.numberOfSelections, 1);
    EXPECT_STREQ(settings.selections[2], "d.imj");
    fillImageList(list, "c:\\pics");
    EXPECT_EQ(settings.numberOfSelections, 3);
    EXPECT_TRUE(isSelected(2) && isSelected(3));

    std::vector<std::string> all;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "p" + std::to_string(1000 + i) + ".bmp";
        root.writeFile("c/many/" + name, "x");
        all.push_back(name);
    }
    // Cut to what the stored selection has room for. The few directory holds none of these names,
    // so the count falls to 0 before the many directory brings it back in full.
    all.resize(maxSelections);
    select(all);
    fillImageList(list, "c:\\few");
    EXPECT_EQ(settings.numberOfSelections, 0);
    fillImageList(list, "c:\\many");
    EXPECT_EQ(settings.numberOfSelections, maxSelections);
}

TEST_F(ImageListFromDirectory, ASelectionOfAnotherDirectoryIsLeftAlone) {
    fillImageList(list, "c:\\pics");
    settings.imageDisplay = 1;
    // a.bmp is in the list and zz.bmp is not, so matching would show twice: the count would fall
    // to 1 and item 0 be selected.
    select({"a.bmp", "zz.bmp"});
    copyText(settings.selectionDirectory, "c:\\other");
    markSelection(list);
    EXPECT_EQ(settings.numberOfSelections, 2);
    EXPECT_FALSE(isSelected(0));
}

TEST_F(ImageListFromDirectory, CaptureSelectionTakesTheSelectedItemsInListOrder) {
    fillImageList(list, "c:\\pics");
    // c.jpg is item 2 of the list, so if it stayed in the third slot, markSelection would select
    // it again.
    select({"old1.bmp", "old2.bmp", "c.jpg"});
    SendMessage(list, LB_SETSEL, TRUE, 1);
    SendMessage(list, LB_SETSEL, TRUE, 0);
    EXPECT_EQ(captureSelection(list), 2);
    EXPECT_STREQ(settings.selections[0], "a.bmp");
    EXPECT_STREQ(settings.selections[1], "b.pic");
    // The entry left over beyond the count is emptied, so it is not matched
    // back in.
    EXPECT_STREQ(settings.selections[2], "");
    settings.imageDisplay = 1;
    markSelection(list);
    EXPECT_EQ(settings.numberOfSelections, 2);
    EXPECT_FALSE(isSelected(2));
}

}  // namespace
