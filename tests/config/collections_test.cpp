// The Current Collection list and the New Collection dialog: the collection
// each directory gets, choosing one, naming, merging and deleting, with the
// collections OK stores read back as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "config/config_state.h"
#include "config/control_ids.h"
#include "engine/image_list.h"
#include "tests/config/config_run.h"

namespace {

using namespace config_testing;

using Texts = std::vector<std::string>;

// Builds the collection settings as text. The count and the current number are passed separately
// from the values, and numbering starts at 1 in the stored form, while the list box and the
// settings in memory count from 0.
std::string collections(int count, int current, const Texts& values) {
    std::string lines = "Number of Collections=" + std::to_string(count) +
                        "\nCurrent Collection=" + std::to_string(current) + "\n";
    for (std::size_t i = 0; i < values.size(); ++i) {
        lines += "Collection Number " + std::to_string(i + 1) + "=" + values[i] + "\n";
    }
    return lines;
}

// Picks the lines out by their key and puts the count first, the current number second and the
// entries last, so the comparison does not depend on where the first two stand in the file.
Texts storedCollections(const ConfigRun& config) {
    const std::string ini = config.readFile("windows/vantelle.ini");
    Texts lines = linesStartingWith(ini, "Number of Collections");
    for (const std::string& line : linesStartingWith(ini, "Current Collection")) {
        lines.push_back(line);
    }
    for (const std::string& line : linesStartingWith(ini, "Collection Number")) {
        lines.push_back(line);
    }
    return lines;
}

// Into the named entry of the location list.
void moveInto(ConfigRun& config, HWND d, const std::string& entry) {
    // Entries are found by their shown text, in which directories stand in brackets, as in "[sub]"
    // or "[..]".
    config.doubleClickItem(d, directoryListId, indexOf(listItems(d, directoryListId), entry));
}

// Replaces the New Collection dialog's name with text and presses OK.
void retype(ConfigRun& config, HWND newCollection, const std::string& text) {
    const int length = GetWindowTextLength(GetDlgItem(newCollection, collectionNameEditId));
    // Backspace removes what is left of the caret, so the caret goes to the end first; one press
    // for each character of the old name then empties the field. With an empty text the Return
    // that follows submits an empty name, which the deletion tests rely on.
    config.press(VK_END);
    for (int i = 0; i < length; ++i) {
        config.press(VK_BACK);
    }
    config.type(text);
    config.press(VK_RETURN);
}

// No settings are written, so the dialog has to make the collection itself. A directory with a
// picture gets "Unnamed", which can be named; one without gets "None", which cannot, and its
// button is off.
TEST(Collections, AFirstStartMakesOneForTheImageDirectory) {
    for (const bool pictures : {true, false}) {
        // A new run for each case, so the second starts without the settings and directories of
        // the first.
        ConfigRun config;
        config.writePictures("vantelle", pictures ? Texts{"a.bmp"} : Texts{});
        config.run({[&](HWND d) {
            EXPECT_EQ(comboItems(d, collectionListId), Texts{pictures ? "Unnamed" : "None"});
            EXPECT_EQ(comboChoice(d, collectionListId), pictures ? "Unnamed" : "None");
            EXPECT_EQ(enabled(d, nameCollectionButtonId), pictures);
            config.press(VK_ESCAPE);
        }});
    }
}

// No collection holds the new directory, so the placeholder in slot 2 is taken over: c:\old is
// replaced, the neighbours stay where they are, and the table still has three entries.
TEST(Collections, ANewDirectoryReusesTheFirstUnnamedOrNoneSlotInPlace) {
    ConfigRun config;
    config.writePictures("vantelle", {"a.bmp"});
    config.writePictures("vantelle/sub", {"s.bmp"});
    config.writeSettings(
        collections(3, 1, {"Home, c:\\vantelle", "Unnamed, c:\\old", "Trips, c:\\trips"}));
    EXPECT_EQ(
        config.run(
            {[&](HWND d) {
                 EXPECT_EQ(comboChoice(d, collectionListId), "Home");
                 moveInto(config, d, "[sub]");
             },
             [&](HWND d) {
                 EXPECT_EQ(comboItems(d, collectionListId), (Texts{"Home", "Unnamed", "Trips"}));
                 // Index 1 in the list is the slot saved as Current Collection=2 below.
                 EXPECT_EQ(SendDlgItemMessage(d, collectionListId, CB_GETCURSEL, 0, 0), 1);
                 EXPECT_EQ(SendDlgItemMessage(d, directoryListId, LB_GETCURSEL, 0, 0), 0);
                 config.clickControl(d, IDOK);
             }}),
        1);
    EXPECT_EQ(storedCollections(config), (Texts{"Number of Collections=3", "Current Collection=2",
                                                "Collection Number 1=Home, c:\\vantelle",
                                                "Collection Number 2=Unnamed, c:\\vantelle\\sub",
                                                "Collection Number 3=Trips, c:\\trips"}));
}

// The only entry has a real name, so there is no placeholder to reuse and the table grows from one
// to two. Without a picture there is nothing to preview either, and the preview name is empty.
TEST(Collections, ADirectoryWithoutPicturesGetsNoneAtTheEndAndNameCollectionIsOff) {
    ConfigRun config;
    config.writePictures("vantelle", {"a.bmp"});
    config.writePictures("vantelle/empty", {});
    config.writeSettings(collections(1, 1, {"Home, c:\\vantelle"}));
    config.run({[&](HWND d) { moveInto(config, d, "[empty]"); },
                [&](HWND d) {
                    EXPECT_EQ(comboItems(d, collectionListId), (Texts{"Home", "None"}));
                    EXPECT_EQ(comboChoice(d, collectionListId), "None");
                    EXPECT_FALSE(enabled(d, nameCollectionButtonId));
                    EXPECT_STREQ(configDialog.previewFile, "");
                    config.press(VK_ESCAPE);
                }});
}

// Directories are compared without regard to case, so C:\Vantelle\SUB is found for c:\vantelle\sub
// and no third entry appears. The saved entry has the lower-case spelling.
TEST(Collections, ADirectoryThatACollectionHoldsMakesItCurrent) {
    ConfigRun config;
    config.writePictures("vantelle", {"a.bmp"});
    config.writePictures("vantelle/sub", {"s.bmp"});
    config.writeSettings(collections(2, 1, {"Home, c:\\vantelle", "Trips, C:\\Vantelle\\SUB"}));
    EXPECT_EQ(config.run({[&](HWND d) { moveInto(config, d, "[sub]"); },
                          [&](HWND d) {
                              EXPECT_EQ(comboItems(d, collectionListId), (Texts{"Home", "Trips"}));
                              EXPECT_EQ(comboChoice(d, collectionListId), "Trips");
                              config.clickControl(d, IDOK);
                          }}),
              1);
    EXPECT_EQ(storedCollections(config), (Texts{"Number of Collections=2", "Current Collection=2",
                                                "Collection Number 1=Home, c:\\vantelle",
                                                "Collection Number 2=Trips, c:\\vantelle\\sub"}));
}

TEST(Collections, AFullTableGivesANewDirectoryNoCollection) {
    ConfigRun config;
    config.writePictures("vantelle", {"a.bmp"});
    config.writePictures("vantelle/sub", {"s.bmp"});
    Texts values;
    for (int i = 1; i <= 64; ++i) {
        // None of these is a placeholder and none holds the directory entered below, so the dialog
        // can neither reuse a slot nor find a match, and at 64 entries it cannot add one.
        values.push_back("C" + std::to_string(i) + ", c:\\vantelle\\c" + std::to_string(i));
    }
    config.writeSettings("Image Directory=c:\\vantelle\n" + collections(64, 5, values));
    config.run({[&](HWND d) { moveInto(config, d, "[sub]"); },
                [&](HWND d) {
                    // The move itself still happens: the new directory is shown while the fifth
                    // collection stays chosen, though it holds another directory.
                    EXPECT_EQ(controlText(d, shownDirectoryId), "c:\\vantelle\\sub");
                    EXPECT_EQ(comboItems(d, collectionListId).size(), 64u);
                    EXPECT_EQ(comboChoice(d, collectionListId), "C5");
                    EXPECT_EQ(settings.numberOfCollections, 64);
                    // Zero-based, so 4 is the stored number 5.
                    EXPECT_EQ(settings.currentCollection, 4);
                    config.press(VK_ESCAPE);
                }});
}

// Steps through three collections with the Down key, and the directory, file list, preview and
// name button have to follow the choice. The third is a stored "None", so it also shows that the
// button goes off again after being on.
TEST(Collections, ChoosingOneShowsItsDirectoryAndANoneOneCannotBeNamed) {
    ConfigRun config;
    config.writePictures("vantelle", {"a.bmp"});
    config.writePictures("trips", {"t.jpg", "u.jpg"});
    config.writePictures("bare", {});
    config.writeSettings(
        collections(3, 1, {"Home, c:\\vantelle", "Trips, c:\\trips", "None, c:\\bare"}));
    config.run({[&](HWND) { config.press(VK_DOWN); },  // the collection list has the focus
                [&](HWND d) {
                    EXPECT_EQ(controlText(d, shownDirectoryId), "c:\\trips");
                    EXPECT_EQ(listItems(d, fileListId), (Texts{"t.jpg", "u.jpg"}));
                    // The first file of the list becomes the preview.
                    EXPECT_STREQ(configDialog.previewFile, "t.jpg");
                    EXPECT_TRUE(enabled(d, nameCollectionButtonId));
                    // The list kept the focus after the first change, so a second Down reaches the
                    // third entry.
                    config.press(VK_DOWN);
                },
                [&](HWND d) {
                    EXPECT_EQ(controlText(d, shownDirectoryId), "c:\\bare");
                    EXPECT_EQ(listItems(d, fileListId), Texts{});
                    EXPECT_FALSE(enabled(d, nameCollectionButtonId));
                    config.press(VK_ESCAPE);
                }});
}

// The renamed entry stands between two others, so removing it and adding the new name at the end
// would change the order and fail here.
TEST(Collections, RenamingReplacesTheEntryInPlace) {
    ConfigRun config;
    config.writePictures("vantelle", {"a.bmp"});
    config.writeSettings(
        "Image Directory=c:\\vantelle\n" +
        collections(3, 2, {"First, c:\\one", "Middle, c:\\vantelle", "Last, c:\\three"}));
    EXPECT_EQ(
        config.run(
            {[&](HWND d) { config.clickControl(d, nameCollectionButtonId); },
             [&](HWND box) {
                 EXPECT_EQ(controlText(box, collectionNameEditId), "Middle");
                 EXPECT_EQ(controlText(box, collectionLocationId), "c:\\vantelle");
                 retype(config, box, "Renamed");
             },
             [&](HWND d) {
                 EXPECT_EQ(comboItems(d, collectionListId), (Texts{"First", "Renamed", "Last"}));
                 EXPECT_EQ(comboChoice(d, collectionListId), "Renamed");
                 // Closing the New Collection dialog has to hand the focus back to the collection
                 // list.
                 EXPECT_TRUE(hasFocus(d, collectionListId));
                 config.clickControl(d, IDOK);
             }}),
        1);
    EXPECT_EQ(storedCollections(config), (Texts{"Number of Collections=3", "Current Collection=2",
                                                "Collection Number 1=First, c:\\one",
                                                "Collection Number 2=Renamed, c:\\vantelle",
                                                "Collection Number 3=Last, c:\\three"}));
}

// "Unnamed" is a placeholder and not a name to edit, so the field starts empty. Escape drops the
// typed text and leaves the table as it was.
TEST(Collections, AnUnnamedOneOffersAnEmptyNameAndCancelKeepsItUnnamed) {
    ConfigRun config;
    config.writePictures("vantelle", {"a.bmp"});
    config.run({[&](HWND d) { config.clickControl(d, nameCollectionButtonId); },
                [&](HWND box) {
                    EXPECT_EQ(controlText(box, collectionNameEditId), "");
                    config.type("Holidays");
                    config.press(VK_ESCAPE);
                },
                [&](HWND d) {
                    EXPECT_EQ(comboItems(d, collectionListId), Texts{"Unnamed"});
                    EXPECT_EQ(comboChoice(d, collectionListId), "Unnamed");
                    config.press(VK_ESCAPE);
                }});
}

// "Unnamed, " and a directory of 119 characters are one more than the stored
// form holds: the name stays whole, so the collection stays the one a new
// directory takes, and no cut directory is stored.
TEST(Collections, APlaceholderNameIsNeverCutBesideALongDirectory) {
    ConfigRun config;
    std::string folder = "c:";
    std::string onC;
    // Thirteen components of 8 letters, each with a backslash, after "c:" give 2 + 13 * 9 = 119
    // characters. With the 9 of "Unnamed, " that makes 128, where the stored form holds 127.
    for (int i = 0; i < 13; ++i) {
        const std::string component(8, static_cast<char>('a' + i));
        onC += (onC.empty() ? "" : "/") + component;
        folder += "\\" + component;
    }
    ASSERT_EQ(folder.size(), 119u);
    config.writePictures(onC, {"a.bmp"});
    config.writeSettings("Image Directory=" + folder + "\n");
    EXPECT_EQ(config.run({[&](HWND d) {
                              EXPECT_EQ(comboItems(d, collectionListId), Texts{"Unnamed"});
                              config.clickControl(d, nameCollectionButtonId);
                          },
                          [&](HWND box) {
                              // An empty field shows that the name is still known as the
                              // placeholder; a shortened one would appear here as text to edit.
                              EXPECT_EQ(controlText(box, collectionNameEditId), "");
                              config.press(VK_ESCAPE);
                          },
                          [&](HWND d) {
                              EXPECT_EQ(comboItems(d, collectionListId), Texts{"Unnamed"});
                              config.clickControl(d, IDOK);
                          }}),
              1);
    // The directory is dropped whole and the entry ends after the comma and space.
    EXPECT_EQ(storedCollections(config), (Texts{"Number of Collections=1", "Current Collection=1",
                                                "Collection Number 1=Unnamed, "}));

    // A second run over the same files reads back the entry stored without a directory. The parent
    // directory has no pictures of its own, so the reused slot turns into "None"; a list of two
    // would mean that the placeholder had not been recognised.
    config.run({[&](HWND d) {
                    EXPECT_EQ(comboItems(d, collectionListId), Texts{"Unnamed"});
                    moveInto(config, d, "[..]");
                },
                [&](HWND d) {
                    EXPECT_EQ(comboItems(d, collectionListId), Texts{"None"})
                        << "the placeholder is taken for the new directory";
                    config.press(VK_ESCAPE);
                }});
}

// The other collection of the name keeps its place, takes the shown
// directory and becomes current; the named one leaves the table.
TEST(Collections, TheNameOfAnotherCollectionMergesTheTwo) {
    // In the first case "Home" stands before the entry that leaves and keeps number 1. In the
    // second it stands after it: entry 1 goes, "Home" moves from 3 to 2, and the current number
    // has to follow to 2. In both, c:\old gives way to the shown directory.
    const struct {
        Texts stored;
        int current;
        Texts listed;
        Texts saved;
    } cases[] = {
        {{"Home, c:\\old", "Trips, c:\\trips", "Unnamed, c:\\vantelle"},
         3,
         {"Home", "Trips"},
         {"Number of Collections=2", "Current Collection=1",
          "Collection Number 1=Home, c:\\vantelle", "Collection Number 2=Trips, c:\\trips"}},
        {{"Unnamed, c:\\vantelle", "Trips, c:\\trips", "Home, c:\\old"},
         1,
         {"Trips", "Home"},
         {"Number of Collections=2", "Current Collection=2", "Collection Number 1=Trips, c:\\trips",
          "Collection Number 2=Home, c:\\vantelle"}},
    };
    for (const auto& c : cases) {
        ConfigRun config;
        config.writePictures("vantelle", {"a.bmp"});
        config.writeSettings("Image Directory=c:\\vantelle\n" +
                             collections(3, c.current, c.stored));
        EXPECT_EQ(config.run({[&](HWND d) { config.clickControl(d, nameCollectionButtonId); },
                              [&](HWND box) { retype(config, box, "Home"); },
                              [&](HWND d) {
                                  EXPECT_EQ(comboItems(d, collectionListId), c.listed);
                                  EXPECT_EQ(comboChoice(d, collectionListId), "Home");
                                  config.clickControl(d, IDOK);
                              }}),
                  1);
        EXPECT_EQ(storedCollections(config), c.saved);
    }
}

// Deleting the only entry leaves the table empty while the dialog still shows a directory with a
// picture, so that directory gets a new placeholder, as on a first start. The count is therefore 1
// again when OK saves it.
TEST(Collections, AnEmptyNameDeletesTheOnlyOneAndAFreshUnnamedTakesItsPlace) {
    ConfigRun config;
    config.writePictures("vantelle", {"a.bmp"});
    config.writeSettings(collections(1, 1, {"Mine, c:\\vantelle"}));
    EXPECT_EQ(config.run({[&](HWND d) { config.clickControl(d, nameCollectionButtonId); },
                          [&](HWND box) { retype(config, box, ""); },
                          [&](HWND d) {
                              EXPECT_EQ(comboItems(d, collectionListId), Texts{"Unnamed"});
                              EXPECT_EQ(comboChoice(d, collectionListId), "Unnamed");
                              config.clickControl(d, IDOK);
                          }}),
              1);
    EXPECT_EQ(storedCollections(config), (Texts{"Number of Collections=1", "Current Collection=1",
                                                "Collection Number 1=Unnamed, c:\\vantelle"}));
}

// After a deletion the bitmaps are looked for first.
TEST(Collections, DeletingTheLastOneShowsTheOneBeforeIt) {
    ConfigRun config;
    config.writePictures("vantelle", {"a.bmp", "b.pic"});
    config.writePictures("vantelle/sub", {"s.bmp"});
    // The second of two entries is current, so after its deletion the old index points past the
    // end and the choice falls back to the first.
    config.writeSettings("Image Directory=c:\\vantelle\\sub\n" +
                         collections(2, 2, {"Home, c:\\vantelle", "Sub, c:\\vantelle\\sub"}));
    EXPECT_EQ(config.run({[&](HWND d) { config.clickControl(d, nameCollectionButtonId); },
                          [&](HWND box) { retype(config, box, ""); },
                          [&](HWND d) {
                              EXPECT_EQ(comboItems(d, collectionListId), Texts{"Home"});
                              EXPECT_EQ(comboChoice(d, collectionListId), "Home");
                              EXPECT_EQ(controlText(d, shownDirectoryId), "c:\\vantelle");
                              // b.pic lies in the same directory but is not listed, because the
                              // search for bitmaps found a.bmp.
                              EXPECT_EQ(listItems(d, fileListId), Texts{"a.bmp"});
                              EXPECT_STREQ(configDialog.previewFile, "a.bmp");
                              config.clickControl(d, IDOK);
                          }}),
              1);
    EXPECT_EQ(storedCollections(config), (Texts{"Number of Collections=1", "Current Collection=1",
                                                "Collection Number 1=Home, c:\\vantelle"}));
}

// Opened empty, as of old, OK would have deleted the current collection.
TEST(Collections, WithAFullTableNewCollectionStillRenamesTheCurrentOne) {
    ConfigRun config;
    config.writePictures("vantelle", {"a.bmp"});
    Texts values;
    for (int i = 1; i <= 64; ++i) {
        // The entries share one directory, so a search by directory would stop at C1; the stored
        // number 3 has to decide which one is current and gets renamed.
        values.push_back("C" + std::to_string(i) + ", c:\\vantelle");
    }
    config.writeSettings(collections(64, 3, values));
    config.run({[&](HWND d) { config.clickControl(d, nameCollectionButtonId); },
                [&](HWND box) {
                    EXPECT_EQ(controlText(box, collectionNameEditId), "C3");
                    EXPECT_EQ(controlText(box, collectionLocationId), "c:\\vantelle");
                    retype(config, box, "Third");
                },
                [&](HWND d) {
                    const Texts listed = comboItems(d, collectionListId);
                    // Stops this step on a wrong size, because listed[2] would otherwise read
                    // outside a short list.
                    ASSERT_EQ(listed.size(), 64u);
                    EXPECT_EQ(listed[2], "Third");
                    EXPECT_EQ(comboChoice(d, collectionListId), "Third");
                    config.press(VK_ESCAPE);
                }});
}

// The name and its directory are saved as one text of at most 127 characters, so a long directory
// leaves less room for the name. The surplus is cut from the name, and the directory is kept
// whole.
TEST(Collections, ATypedNameIsHeldToWhatFitsBesideTheDirectory) {
    ConfigRun config;
    std::string onC = "vantelle";
    for (int i = 0; i < 9; ++i) {
        // Nine components make the path long enough to limit the name, yet leave room for one.
        onC += "/abcdefgh";
    }
    config.writePictures(onC, {"a.bmp"});
    std::string directory = "c:\\" + onC;
    // The path is written with forward slashes for creating the directory, but the settings hold
    // it with backslashes.
    std::replace(directory.begin(), directory.end(), '/', '\\');
    config.writeSettings("Image Directory=" + directory + "\n");
    // The 2 is the comma and space between name and directory. The directory has 3 + 8 + 9 * 9 =
    // 92 characters, which leaves 127 - 2 - 92 = 33 for the name.
    const std::size_t room = 127 - 2 - directory.size();
    EXPECT_EQ(config.run({[&](HWND d) { config.clickControl(d, nameCollectionButtonId); },
                          [&](HWND) {
                              // Ten characters too many, 43 in all, of which the saved entry below
                              // has the first 33.
                              config.type(std::string(room + 10, 'n'));
                              config.press(VK_RETURN);
                          },
                          [&](HWND d) { config.clickControl(d, IDOK); }}),
              1);
    EXPECT_EQ(linesStartingWith(config.readFile("windows/vantelle.ini"), "Collection Number 1"),
              Texts{"Collection Number 1=" + std::string(room, 'n') + ", " + directory});
}

// A comma would end the name early when the collection is read back, and
// the rest would become its directory.
TEST(Collections, ANameWithACommaIsRefusedAndTheDialogStaysOpen) {
    ConfigRun config;
    config.writePictures("vantelle", {"a.bmp"});
    EXPECT_EQ(config.run({[&](HWND d) { config.clickControl(d, nameCollectionButtonId); },
                          [&](HWND) {
                              config.type("Trips, 2024");
                              config.press(VK_RETURN);
                          },
                          [&](HWND box) {
                              // Each step gets the window that is up at that moment. A message box
                              // has no name field, so a missing control tells it from the New
                              // Collection dialog.
                              EXPECT_FALSE(GetDlgItem(box, collectionNameEditId))
                                  << "a message box over the dialog";
                              // Dismisses the message box, which brings the New Collection dialog
                              // back for the next step.
                              config.press(VK_RETURN);
                          },
                          [&](HWND box) {
                              // The refused text is still there to be corrected; without the comma
                              // the same name is accepted and saved.
                              EXPECT_EQ(controlText(box, collectionNameEditId), "Trips, 2024");
                              retype(config, box, "Trips 2024");
                          },
                          [&](HWND d) { config.clickControl(d, IDOK); }}),
              1);
    EXPECT_EQ(linesStartingWith(config.readFile("windows/vantelle.ini"), "Collection Number 1"),
              Texts{"Collection Number 1=Trips 2024, c:\\vantelle"});
}

}  // namespace
