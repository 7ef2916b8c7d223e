#include "engine/image_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "settings/settings_store.h"
#include "tests/support/headless_platform.h"
#include "tests/support/saver_run.h"

namespace {

using testing_support::HeadlessPlatform;

TEST(PathHelpers, JoinPathAddsOneBackslashAndRefusesWhatWouldNotFit) {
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
        joinPath("c:\\earlier", "result.bmp");
        EXPECT_EQ(joinPath(c.directory.c_str(), c.name.c_str()), c.joined)
            << c.directory << " + " << c.name;
    }
}

TEST(PathHelpers, SoundPathReplacesTheExtensionOfPathsLongerThanFive) {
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
    LPSTR picture = joinPath(joinPath("c:\\pics", "trips"), "rome.jpg");
    EXPECT_STREQ(picture, "c:\\pics\\trips\\rome.jpg");
    LPSTR sound = soundPathFor(picture);
    EXPECT_STREQ(sound, "c:\\pics\\trips\\rome.wav");
    EXPECT_STREQ(picture, "c:\\pics\\trips\\rome.jpg");
    EXPECT_STREQ(soundPathFor(sound), "c:\\pics\\trips\\rome.wav");
}

LRESULT plainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// A sorted list box in a plain window, and picture folders on drive C:.
struct ListFixture {
    HeadlessPlatform platform;
    HWND list;

    explicit ListFixture(DWORD listStyle = 0) {
        testing_support::resetProgram();
        WNDCLASS plain{};
        plain.lpfnWndProc = plainProc;
        plain.lpszClassName = "plain";
        RegisterClass(&plain);
        const HWND parent = CreateWindow("plain", "", WS_POPUP, 0, 0, 100, 100, HWND(), HMENU(),
                                         HINSTANCE(), nullptr);
        list = CreateWindow("listbox", "", WS_CHILD | LBS_SORT | listStyle, 0, 0, 0, 0, parent,
                            controlIdMenu(1), HINSTANCE(), nullptr);
    }
    void files(const std::string& folder, const std::vector<std::string>& names) const {
        for (const std::string& name : names) {
            platform.root().writeFile("c/" + folder + "/" + name, "x");
        }
    }
    void select(const std::vector<std::string>& names) const {
        for (std::size_t i = 0; i < names.size(); ++i) {
            copyText(settings.selections[i], names[i].c_str());
        }
        settings.numberOfSelections = static_cast<std::int16_t>(names.size());
    }
    std::vector<std::string> imageList() const {
        return {&imageFiles.ImageList[0], &imageFiles.ImageList[0] + imageFiles.imageCount};
    }
    std::vector<int> selectedItems() const {
        std::vector<int> selected;
        for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
            if (SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) {
                selected.push_back(i);
            }
        }
        return selected;
    }
};

using Names = std::vector<std::string>;

TEST(ImageListFill, PicturesOfEveryPatternComeSortedAndNothingElse) {
    ListFixture fixture;
    fixture.files("pics", {"b.pic", "a.bmp", "c.jpg", "D.IMJ", "notes.txt", "e.gif", "ab.jpg"});
    fixture.platform.root().writeFile("c/pics/folder.bmp/inner.bmp", "x");
    EXPECT_EQ(fillImageList(fixture.list, "C:\\PICS"), 5);
    EXPECT_EQ(fixture.imageList(), (Names{"a.bmp", "ab.jpg", "b.pic", "c.jpg", "d.imj"}));
    EXPECT_STREQ(settings.imageDirectory, "c:\\pics");
    EXPECT_STREQ(settings.selectionDirectory, "c:\\pics");
    char current[pathSize];
    EXPECT_STREQ(_getcwd(current, sizeof current), "C:\\PICS");
}

TEST(ImageListFill, ADirectoryThatCannotBeEnteredListsTheCurrentOne) {
    for (const char* unreachable : {"c:\\missing", "q:\\pics", "", "\\nowhere\\"}) {
        ListFixture fixture;
        fixture.files("pics", {"a.bmp"});
        fixture.files("other", {"x.bmp", "y.bmp"});
        fillImageList(fixture.list, "c:\\pics");
        EXPECT_EQ(fillImageList(fixture.list, unreachable), 1) << unreachable;
        EXPECT_EQ(fixture.imageList(), Names{"a.bmp"}) << unreachable;
        EXPECT_STREQ(settings.imageDirectory, "c:\\pics") << unreachable;
    }
}

TEST(ImageListFill, OnlyTheFirst256InSortedOrderAreKept) {
    ListFixture fixture;
    Names names;
    for (int i = 0; i < 300; ++i) {
        char name[fileNameSize];
        std::snprintf(name, sizeof name, "p%03d.bmp", 299 - i);
        names.push_back(name);
    }
    fixture.files("many", names);
    EXPECT_EQ(fillImageList(fixture.list, "c:\\many"), 256);
    EXPECT_STREQ(imageFiles.ImageList[0], "p000.bmp");
    EXPECT_STREQ(imageFiles.ImageList[255], "p255.bmp");
}

TEST(ImageListSelection, TheSelectionMatchesAsAnOrderedSubsequence) {
    const struct {
        Names selection;
        Names directory;
        int matched;
        std::vector<int> marked;
    } cases[] = {
        {{"a.bmp", "c.bmp", "d.bmp"}, {"a.bmp", "b.bmp", "d.bmp"}, 1, {0}},
        {{"a.bmp", "d.bmp"}, {"a.bmp", "b.bmp", "d.bmp"}, 2, {0, 2}},
        {{"b.bmp"}, {"a.bmp", "b.bmp", "d.bmp"}, 1, {1}},
        {{"d.bmp", "a.bmp"}, {"a.bmp", "b.bmp", "d.bmp"}, 1, {2}},
        {{"A.BMP"}, {"a.bmp"}, 0, {}},  // the names are compared exactly
        {{}, {"a.bmp"}, 0, {}},
    };
    for (const auto& c : cases) {
        ListFixture fixture(LBS_MULTIPLESEL);
        fixture.files("pics", c.directory);
        fixture.select(c.selection);
        settings.imageDisplay = 1;
        fillImageList(fixture.list, "c:\\pics");
        EXPECT_EQ(settings.numberOfSelections, c.matched) << c.selection.size();
        EXPECT_EQ(fixture.selectedItems(), c.marked) << c.selection.size();
    }
}

TEST(ImageListSelection, ShowingAllRecountsWithoutMarking) {
    ListFixture fixture(LBS_MULTIPLESEL);
    fixture.files("pics", {"a.bmp", "b.bmp"});
    fixture.select({"b.bmp"});
    settings.imageDisplay = 0;
    fillImageList(fixture.list, "c:\\pics");
    EXPECT_EQ(settings.numberOfSelections, 1);
    EXPECT_TRUE(fixture.selectedItems().empty());
}

TEST(ImageListSelection, AListOfAnotherDirectoryLeavesTheSelectionAlone) {
    ListFixture fixture(LBS_MULTIPLESEL);
    fixture.files("pics", {"a.bmp"});
    fixture.select({"a.bmp", "z.bmp"});
    settings.imageDisplay = 1;
    fillImageList(fixture.list, "c:\\pics");
    fixture.select({"a.bmp", "z.bmp"});
    copyText(settings.selectionDirectory, "c:\\elsewhere");
    markSelection(fixture.list);
    EXPECT_EQ(settings.numberOfSelections, 2);
}

TEST(ImageListSelection, CaptureTakesTheSelectedItemsInListOrder) {
    ListFixture fixture(LBS_MULTIPLESEL);
    fixture.files("pics", {"c.bmp", "a.bmp", "b.bmp", "d.bmp"});
    fillImageList(fixture.list, "c:\\pics");
    fixture.select({"old1.bmp", "old2.bmp", "old3.bmp"});
    SendMessage(fixture.list, LB_SETSEL, TRUE, 3);
    SendMessage(fixture.list, LB_SETSEL, TRUE, 1);
    EXPECT_EQ(captureSelection(fixture.list), 2);
    EXPECT_STREQ(settings.selections[0], "b.bmp");
    EXPECT_STREQ(settings.selections[1], "d.bmp");
    EXPECT_STREQ(settings.selections[2], "old3.bmp");  // beyond the count: as it was
    EXPECT_EQ(imageFiles.imageCount, 4);
}

}  // namespace
