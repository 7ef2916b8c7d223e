// The image location and file lists of the configuration dialog: which
// pictures are listed, walking drives and directories by clicks and keys,
// and the selection that OK stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "config/config_state.h"
#include "config/control_ids.h"
#include "engine/image_list.h"
#include "tests/config/config_run.h"

namespace {

using namespace config_testing;

// Each row gives the files on disk and the names the list must show: one .pic hides a .bmp and a
// .jpg, the .jpg files hide a .bmp, and an .imj hides a .bmp. The fourth row writes b.bmp before
// a.bmp and expects them sorted; the last holds no picture at all.
TEST(ImageLists, TheFirstKindOfPictureFoundIsTheOnlyOneListed) {
    const struct {
        std::vector<std::string> files;
        std::vector<std::string> listed;
    } cases[] = {
        {{"a.bmp", "b.jpg", "c.pic"}, {"c.pic"}},
        {{"a.bmp", "b.jpg", "d.jpg"}, {"b.jpg", "d.jpg"}},
        {{"a.bmp", "x.imj", "notes.txt"}, {"x.imj"}},
        {{"b.bmp", "a.bmp"}, {"a.bmp", "b.bmp"}},
        {{"notes.txt"}, {}},
    };
    for (const auto& c : cases) {
        // Each row needs a run of its own: were the folder shared, the c.pic of the first row
        // would hide the pictures of every later one.
        ConfigRun config;
        config.writePictures("vantelle", c.files);
        // run() takes the steps in order and hands each the dialog's window. Its result tells how
        // the dialog ended: 0 after Escape, as here, and 1 after OK in the tests below.
        EXPECT_EQ(config.run({[&](HWND d) {
            EXPECT_EQ(listItems(d, fileListId), c.listed);
            EXPECT_EQ(imageFiles.imageCount, static_cast<int>(c.listed.size()));
            // Nothing has been clicked yet, so the first listed file is previewed from the start;
            // with an empty list the name is the empty string.
            EXPECT_STREQ(configDialog.previewFile, c.listed.empty() ? "" : c.listed[0].c_str());
            EXPECT_EQ(enabled(d, nameCollectionButtonId), !c.listed.empty());
            config.press(VK_ESCAPE);
        }}),
                  0)
            << c.files[0];
    }
}

TEST(ImageLists, MoreThan256PicturesAreAllListedButOnly256Used) {
    ConfigRun config;
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) {
        // Starting at 1000 gives every name four digits, so that sorting by name is also sorting
        // by number: i = 255 is p1255.pic and lands at index 255.
        names.push_back("p" + std::to_string(1000 + i) + ".pic");
    }
    config.writePictures("vantelle", names);
    config.run({[&](HWND d) {
        EXPECT_EQ(listItems(d, fileListId).size(), 300u);
        // The list box and the array part ways here: the box shows all 300 names, while the count
        // stops at 256, which makes ImageList[255] the last slot in use.
        EXPECT_EQ(imageFiles.imageCount, 256);
        EXPECT_STREQ(imageFiles.ImageList[255], "p1255.pic");
        config.press(VK_ESCAPE);
    }});
}

TEST(ImageLists, InAllAClickOnlyPointsAtAFileAndInSelectionItSelects) {
    ConfigRun config;
    config.writePictures("vantelle", {"a.bmp", "b.bmp", "c.bmp"});
    // The steps are split because the effect of a click is checked only in the step after it, once
    // the dialog has had the chance to handle the input.
    EXPECT_EQ(config.run({[&](HWND d) { config.clickItem(d, fileListId, 1); },
                          [&](HWND d) {
                              // No settings were written, so the dialog starts in "All": the click
                              // marks nothing, yet the preview moves from a.bmp to b.bmp.
                              EXPECT_EQ(selectedItems(d, fileListId), std::vector<int>{});
                              EXPECT_STREQ(configDialog.previewFile, "b.bmp");
                              // Image Display to "Selection", then two files chosen.
                              config.clickControl(d, displayListId);
                              config.press(VK_DOWN);
                              // This Return is taken by the drop-down list and not as the dialog's
                              // OK; the dialog has to stay open for the clicks that follow.
                              config.press(VK_RETURN);
                              config.clickItem(d, fileListId, 0);
                              // With Control held the second click adds to the first; a plain
                              // click would leave c.bmp as the only selected file. The key is let
                              // go within the same step so that it cannot alter the later click on
                              // OK.
                              config.platform.keyDown(VK_CONTROL);
                              config.clickItem(d, fileListId, 2);
                              config.platform.keyUp(VK_CONTROL);
                          },
                          [&](HWND d) {
                              EXPECT_EQ(selectedItems(d, fileListId), (std::vector<int>{0, 2}));
                              // The preview follows the last click, not the first selected file.
                              EXPECT_STREQ(configDialog.previewFile, "c.bmp");
                              config.clickControl(d, IDOK);
                          }}),
              1);
    const std::string ini = config.readFile("windows/vantelle.ini");
    // The stored numbers count the selected files from 1 and not their places in the list: c.bmp
    // is at index 2 but becomes number 2 only because a.bmp is number 1. The unselected b.bmp
    // leaves no gap.
    EXPECT_EQ(linesStartingWith(ini, "Selection Number"),
              (std::vector<std::string>{"Selection Number 1=a.bmp", "Selection Number 2=c.bmp"}));
    EXPECT_EQ(linesStartingWith(ini, "Image Display"), std::vector<std::string>{"Image Display=1"});
}

TEST(ImageLists, SwitchingToAllDeselectsAndBackToSelectionMarksTheChangedSelection) {
    ConfigRun config;
    config.writePictures("vantelle", {"a.bmp", "b.bmp", "c.bmp"});
    // Image Display=1 is the stored form of "Selection", and Selection Directory names the folder
    // the dialog opens on, so a.bmp is already marked when the first step runs.
    config.writeSettings(
        "Image Display=1\nSelection Directory=c:\\vantelle\nNumber of Selections=1\n"
        "Selection Number 1=a.bmp\n");
    EXPECT_EQ(config.run({[&](HWND d) {
                              EXPECT_EQ(selectedItems(d, fileListId), std::vector<int>{0});
                              config.clickItem(d, fileListId, 1);  // b.bmp alone now
                          },
                          [&](HWND d) {
                              // The click before left the focus on the file list, where the arrow
                              // key would move among the files instead of changing the display
                              // choice.
                              SetFocus(GetDlgItem(d, displayListId));
                              config.press(VK_UP);  // "All"
                          },
                          [&](HWND d) {
                              EXPECT_EQ(selectedItems(d, fileListId), std::vector<int>{});
                              config.press(VK_DOWN);  // "Selection"
                          },
                          [&](HWND d) {
                              // Index 1 is b.bmp, the file clicked in this run. Index 0 would mean
                              // that the selection had been taken again from the settings, which
                              // still name a.bmp.
                              EXPECT_EQ(selectedItems(d, fileListId), std::vector<int>{1});
                              config.press(VK_ESCAPE);
                          }}),
              0);
}

TEST(ImageLists, ASelectionIsLostByMovingAwayAndBack) {
    ConfigRun config;
    config.writePictures("vantelle", {"a.bmp", "b.bmp"});
    config.writePictures("vantelle/sub", {"s.bmp"});
    config.writeSettings("Image Display=1\n");
    EXPECT_EQ(
        config.run({[&](HWND d) { config.clickItem(d, fileListId, 1); },
                    [&](HWND d) {
                        // The row is looked up by its text each time, because the list also holds
                        // drives and "[..]" and is filled anew with every folder entered.
                        config.doubleClickItem(d, directoryListId,
                                               indexOf(listItems(d, directoryListId), "[sub]"));
                    },
                    [&](HWND d) {
                        EXPECT_EQ(controlText(d, shownDirectoryId), "c:\\vantelle\\sub");
                        EXPECT_EQ(listItems(d, fileListId), std::vector<std::string>{"s.bmp"});
                        config.doubleClickItem(d, directoryListId,
                                               indexOf(listItems(d, directoryListId), "[..]"));
                    },
                    [&](HWND d) {
                        EXPECT_EQ(controlText(d, shownDirectoryId), "c:\\vantelle");
                        // The same two files are listed again, but b.bmp is no longer marked:
                        // entering another folder drops the selection for good, and coming back
                        // does not revive it.
                        EXPECT_EQ(selectedItems(d, fileListId), std::vector<int>{});
                        config.clickControl(d, IDOK);
                    }}),
        1);
    const std::string ini = config.readFile("windows/vantelle.ini");
    // OK still stores a count, and it is zero; no numbered line may be left that a later start
    // could take for a selected file.
    EXPECT_EQ(linesStartingWith(ini, "Number of Selections"),
              std::vector<std::string>{"Number of Selections=0"});
    EXPECT_EQ(linesStartingWith(ini, "Selection Number"), std::vector<std::string>{});
}

TEST(ImageLists, EnterOpensTheEntryWithTheFocusAndKeepsTheDialogOpen) {
    ConfigRun config;
    config.writePictures("vantelle", {"a.bmp"});
    config.writePictures("vantelle/sub", {"s.jpg"});
    EXPECT_EQ(
        config.run({[&](HWND) {
                        // From the collection list past the five other drop-down lists.
                        for (int i = 0; i < 6; ++i) {
                            // Six presses: five pass the remaining drop-down lists and the sixth
                            // lands on the location list.
                            config.press(VK_TAB);
                        }
                    },
                    [&](HWND d) {
                        EXPECT_TRUE(hasFocus(d, directoryListId));
                        // Gaining the focus is what makes entry 0 current. The two Down presses
                        // count from there, 0 to 1 to 2, so without it Enter would open another
                        // entry than "[sub]".
                        EXPECT_EQ(SendDlgItemMessage(d, directoryListId, LB_GETCURSEL, 0, 0), 0)
                            << "the first entry becomes current";
                        // "[-c-]", "[..]", "[sub]": down to the directory.
                        config.press(VK_DOWN);
                        config.press(VK_DOWN);
                        config.press(VK_RETURN);
                    },
                    [&](HWND d) {
                        EXPECT_TRUE(IsWindowVisible(d));
                        EXPECT_EQ(controlText(d, shownDirectoryId), "c:\\vantelle\\sub");
                        EXPECT_EQ(listItems(d, fileListId), std::vector<std::string>{"s.jpg"});
                        EXPECT_STREQ(configDialog.previewFile, "s.jpg");
                        config.press(VK_TAB);  // the list lets go of Enter with the focus
                    },
                    [&](HWND d) {
                        EXPECT_TRUE(hasFocus(d, fileListId));
                        // On the file list Enter is the dialog's OK again: the run ends with 1 and
                        // the folder entered by key is stored.
                        config.press(VK_RETURN);
                    }}),
        1);
    EXPECT_EQ(linesStartingWith(config.readFile("windows/vantelle.ini"), "Image Directory"),
              std::vector<std::string>{"Image Directory=c:\\vantelle\\sub"});
}

TEST(ImageLists, TheLocationListWalksTheDrivesByTheirShortNames) {
    ConfigRun config;
    config.writePictures("vantelle", {"a.bmp"});
    // Pictures are written relative to the folder that stands for drive c, so ".." climbs to the
    // place where the drives lie side by side and "h" becomes a drive of its own.
    config.writePictures("../h/Holiday Pictures", {"Beach Day.JPG"});
    // A drive needs only its folder to be listed: z holds no file and still appears as "[-z-]".
    std::filesystem::create_directories(config.platform.root().drive('z'));
    config.run({[&](HWND d) {
                    const auto entries = listItems(d, directoryListId);
                    for (const char* drive : {"[-c-]", "[-h-]", "[-z-]"}) {
                        indexOf(entries, drive);
                    }
                    config.doubleClickItem(d, directoryListId, indexOf(entries, "[-h-]"));
                },
                [&](HWND d) {
                    // A drive's root keeps its closing backslash, while a folder below it is shown
                    // without one, as in the next step.
                    EXPECT_EQ(controlText(d, shownDirectoryId), "h:\\");
                    config.doubleClickItem(d, directoryListId,
                                           indexOf(listItems(d, directoryListId), "[holida~1]"));
                },
                [&](HWND d) {
                    EXPECT_EQ(controlText(d, shownDirectoryId), "h:\\holida~1");
                    // The short name drops the space, keeps six characters, adds ~1 and is shown
                    // in lower case: "Beach Day.JPG" becomes beachd~1.jpg, just as "Holiday
                    // Pictures" became holida~1.
                    EXPECT_EQ(listItems(d, fileListId), std::vector<std::string>{"beachd~1.jpg"});
                    config.press(VK_ESCAPE);
                }});
}

// A drive whose folder is gone has no disk in it; a directory can vanish
// after it was listed.
TEST(ImageLists, WhatCannotBeListedLeavesTheListsAsTheyWereWithoutAMessage) {
    // Both runs prepare and remove the same two folders and differ only in the entry that is
    // opened, so a missing drive and a missing directory are held to the same result.
    for (const char* entry : {"[-d-]", "[gone]"}) {
        ConfigRun config;
        config.writePictures("vantelle", {"a.bmp", "b.bmp"});
        std::filesystem::create_directories(config.platform.root().drive('d'));
        std::filesystem::create_directories(config.platform.root().drive('c') / "vantelle/gone");
        std::vector<std::string> directories;
        config.run(
            {[&](HWND d) {
                 // The list is read before the folders go and is kept outside the steps, so that
                 // the next step can compare the whole list with it.
                 directories = listItems(d, directoryListId);
                 // This removes a folder only if it is empty, which is why neither of the two is
                 // given a picture.
                 std::filesystem::remove(config.platform.root().drive('d'));
                 std::filesystem::remove(config.platform.root().drive('c') / "vantelle/gone");
                 config.doubleClickItem(d, directoryListId, indexOf(directories, entry));
             },
             [&](HWND d) {
                 EXPECT_EQ(GetActiveWindow(), d) << "no message box";
                 EXPECT_EQ(listItems(d, directoryListId), directories);
                 EXPECT_EQ(controlText(d, shownDirectoryId), "c:\\vantelle");
                 EXPECT_EQ(listItems(d, fileListId), (std::vector<std::string>{"a.bmp", "b.bmp"}));
                 config.press(VK_ESCAPE);
             }});
    }
}

TEST(ImageLists, AnImageDirectoryThatCannotBeListedFallsBackToTheCurrentDirectory) {
    ConfigRun config;
    config.writePictures("vantelle", {"a.bmp"});
    config.writeSettings("Image Directory=c:\\missing\n");
    config.run({[&](HWND d) {
        EXPECT_EQ(controlText(d, shownDirectoryId), "c:\\");
        // The setting itself already holds the fallback while the dialog is open, before any OK:
        // the folder that could not be listed is replaced, not merely shown differently.
        EXPECT_STREQ(settings.imageDirectory, "c:\\");
        config.press(VK_ESCAPE);
    }});
}

// Thirteen eight-letter folders below c:\ make a DOS path of 119 characters;
// a folder of n more letters in it has a path of 120 + n.
std::string deepFolderOnC() {
    std::string folder;
    // Thirteen names of 8 letters and 12 slashes between them make 116 characters, and "c:\" in
    // front makes 119. One more backslash and n letters then give 120 + n.
    for (int i = 0; i < 13; ++i) {
        folder += (folder.empty() ? "" : "/") + std::string(8, static_cast<char>('a' + i));
    }
    return folder;
}

// Takes a path below drive c with forward slashes, as writePictures does, and gives the form used
// in settings and shown by the dialog: "vantelle/sub" becomes "c:\vantelle\sub".
std::string dosPathOf(const std::string& onC) {
    std::string path = "c:\\" + onC;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

TEST(ImageLists, AFolderWhoseFilePatternIsTooLongListsNoFiles) {
    // The child's name has 2 letters for 122 and 7 for 127. Both paths stay below the 128
    // characters at which a folder is no longer entered, so only the file list may suffer.
    for (const int length : {122, 127}) {
        ConfigRun config;
        const std::string parent = deepFolderOnC();
        const std::string child = std::string(static_cast<std::size_t>(length - 120), 'x');
        config.writePictures(parent, {"a.bmp"});
        config.writePictures(parent + "/" + child, {"b.bmp"});
        config.writeSettings("Image Directory=" + dosPathOf(parent) + "\n");
        config.run(
            {[&](HWND d) {
                 // The parent's path of 119 characters is still short enough for its pictures to
                 // be found, so the empty list further down is due to the child's longer path.
                 EXPECT_EQ(listItems(d, fileListId), std::vector<std::string>{"a.bmp"});
                 config.doubleClickItem(d, directoryListId,
                                        indexOf(listItems(d, directoryListId), "[" + child + "]"));
             },
             [&](HWND d) {
                 const std::string shown = dosPathOf(parent + "/" + child);
                 // Guards the arithmetic above: with another length the checks that follow would
                 // say nothing about the limit.
                 ASSERT_EQ(shown.size(), static_cast<std::size_t>(length));
                 EXPECT_EQ(controlText(d, shownDirectoryId), shown);
                 EXPECT_STREQ(settings.imageDirectory, shown.c_str());
                 const auto directories = listItems(d, directoryListId);
                 EXPECT_EQ(std::count(directories.begin(), directories.end(), "[" + child + "]"), 0)
                     << "the location list shows the folder's own entries";
                 // The folder does hold b.bmp; the list is empty because its files cannot be
                 // searched for, and the parent's a.bmp must not be left standing either.
                 EXPECT_EQ(listItems(d, fileListId), std::vector<std::string>{});
                 EXPECT_EQ(imageFiles.imageCount, 0);
                 EXPECT_FALSE(enabled(d, nameCollectionButtonId));
                 EXPECT_EQ(comboChoice(d, collectionListId), "None");
                 config.press(VK_ESCAPE);
             }});
    }
}

// A path of 128 characters or more cannot be read back as the current
// directory: nothing may move into it, not even the location list.
TEST(ImageLists, AFolderWhosePathDoesNotFitIsNotEntered) {
    ConfigRun config;
    const std::string parent = deepFolderOnC() + "/x";  // 121
    config.writePictures(parent, {"a.bmp"});
    // The parent's 121 characters, a backslash and six letters make 128, one more than the longest
    // path entered in the test before.
    config.writePictures(parent + "/yyyyyy", {"b.bmp"});  // 128
    config.writeSettings("Image Directory=" + dosPathOf(parent) + "\n");
    std::vector<std::string> directories;
    EXPECT_EQ(config.run(
                  {[&](HWND d) {
                       directories = listItems(d, directoryListId);
                       config.doubleClickItem(d, directoryListId, indexOf(directories, "[yyyyyy]"));
                   },
                   [&](HWND d) {
                       EXPECT_EQ(listItems(d, directoryListId), directories);
                       EXPECT_EQ(controlText(d, shownDirectoryId), dosPathOf(parent));
                       EXPECT_EQ(listItems(d, fileListId), std::vector<std::string>{"a.bmp"});
                       // OK shows that the refused folder left no trace in the settings either:
                       // the parent is what gets stored.
                       config.clickControl(d, IDOK);
                   }}),
              1);
    EXPECT_EQ(linesStartingWith(config.readFile("windows/vantelle.ini"), "Image Directory"),
              std::vector<std::string>{"Image Directory=" + dosPathOf(parent)});
}

// Root reads every folder: the test gives up the capabilities that let it,
// for as long as it lives, so that a folder's permissions hold for it too.
class WithoutReadingAnyFolder {
  public:
    // Reads the present capabilities, then sets a copy with two bits cleared. Only the effective
    // set is lessened; the permitted set keeps both bits, and that is what allows the destructor
    // to raise them again.
    WithoutReadingAnyFolder() {
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct lessened[2] = {saved_[0], saved_[1]};
        lessened[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        syscall(SYS_capset, &header_, lessened);
    }
    ~WithoutReadingAnyFolder() { syscall(SYS_capset, &header_, saved_); }
    // A copy would restore the capabilities at its own end, while the original was still meant to
    // hold them back.
    WithoutReadingAnyFolder(const WithoutReadingAnyFolder&) = delete;
    WithoutReadingAnyFolder& operator=(const WithoutReadingAnyFolder&) = delete;

  private:
    // Process 0 means the calling thread. Version 3 of the interface spreads the capabilities over
    // two 32-bit parts, hence the arrays of two; both bits cleared above lie in the first part.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
};

TEST(ImageLists, AFolderThatCannotBeReadIsNotEnteredNorOpenedOn) {
    namespace fs = std::filesystem;
    ConfigRun config;
    config.writePictures("vantelle", {"a.bmp"});
    config.writePictures("vantelle/locked", {"b.bmp"});
    const fs::path locked = config.platform.root().drive('c') / "vantelle/locked";
    // Execute without read: the folder can be passed through but its entries cannot be listed, so
    // it exists and is shown in its parent, yet opening it has to fail.
    fs::permissions(locked, fs::perms::owner_exec);
    // Created only after the files are written and their permissions set, and kept until the end
    // of the test, so that it covers both runs.
    const WithoutReadingAnyFolder unprivileged;
    std::vector<std::string> directories;
    config.run({[&](HWND d) {
                    directories = listItems(d, directoryListId);
                    config.doubleClickItem(d, directoryListId, indexOf(directories, "[locked]"));
                },
                [&](HWND d) {
                    EXPECT_EQ(listItems(d, directoryListId), directories);
                    EXPECT_EQ(controlText(d, shownDirectoryId), "c:\\vantelle");
                    EXPECT_STREQ(settings.imageDirectory, "c:\\vantelle");
                    EXPECT_EQ(listItems(d, fileListId), std::vector<std::string>{"a.bmp"});
                    config.press(VK_ESCAPE);
                }});

    ConfigRun opening;
    opening.writePictures("locked", {"b.bmp"});
    fs::permissions(opening.platform.root().drive('c') / "locked", fs::perms::owner_exec);
    opening.writeSettings("Image Directory=c:\\locked\n");
    opening.run({[&](HWND d) {
        EXPECT_EQ(controlText(d, shownDirectoryId), "c:\\");
        EXPECT_STREQ(settings.imageDirectory, "c:\\");
        opening.press(VK_ESCAPE);
    }});
    // Changing permissions takes ownership and not read access, so this works while the
    // capabilities are still given up. It has to come before the end of the test, since `opening`
    // was declared after the guard and is destroyed before it.
    fs::permissions(locked, fs::perms::owner_all);
    fs::permissions(opening.platform.root().drive('c') / "locked", fs::perms::owner_all);
}

}  // namespace
