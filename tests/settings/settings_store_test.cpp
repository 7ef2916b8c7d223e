/*
 * Checks how the settings are read from and saved to a section of an INI file, and how a
 * collection's name and directory share one slot. The fixture gives each test an empty drive in a
 * temporary directory, so a test writes the file, reads it into the global settings, changes them,
 * saves, and looks at the stored keys. Positions count from one in the file and from zero in
 * memory, which explains many of the expected values. Injected write faults show that a save is a
 * single replacement that either happens whole or leaves the file alone.
 */
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/faults.h"
#include "platform/kernel/drive_view.h"
#include "platform/kernel/kernel_state.h"
#include "resources/program_resources.h"
#include "resources/string_ids.h"
#include "settings/settings_strings.h"
#include "shell/app_globals.h"
#include "tests/support/temp_root.h"

namespace {

// Relative to the temporary root, where the directory c stands for drive C.
constexpr char iniPath[] = "c/windows/vantelle.ini";
constexpr char section[] = "ScreenSaver.Vantelle";

class SettingsStore : public ::testing::Test {
  protected:
    // The order matters: the globals are reset before strings are loaded into them, and the
    // program's resources must be installed before LoadString can find anything.
    void SetUp() override {
        kernel::reset();
        kernel::configureDrives(root.path().string());
        installProgramResources();
        app.reset();
        settings.reset();
        programStrings.reset();
        LoadString(app.appInstance, stringAppSectionName, app.appSectionName,
                   sizeof app.appSectionName);
        loadStrings();
    }
    void TearDown() override {
        // Clears a fault that a test left set, for instance by stopping at a failed assertion, so
        // it cannot reach the next test.
        platform::clearFaults();
        kernel::reset();
    }

    // Adds the section header, so callers give only the key lines, each with its newline.
    void writeIni(const std::string& keys) const {
        root.writeFile(iniPath, std::string("[") + section + "]\n" + keys);
    }
    // Reads through the profile call rather than the settings code. The default text tells a key
    // that is absent from one that is there but empty.
    std::string stored(LPCSTR key) const {
        char value[pathSize];
        GetPrivateProfileString(section, key, "<missing>", value, sizeof value, "vantelle.ini");
        return value;
    }
    static std::string collectionKey(int number) {
        return "Collection Number " + std::to_string(number);
    }
    static std::string selectionKey(int number) {
        return "Selection Number " + std::to_string(number);
    }

    testing_support::TempRoot root;
};

TEST_F(SettingsStore, StringsComeFromTheStringTable) {
    EXPECT_STREQ(app.appSectionName, section);
    EXPECT_STREQ(programStrings.pwProtectedKey, "PWProtected");
    EXPECT_STREQ(programStrings.profileFileName, "vantelle.ini");
    EXPECT_STREQ(programStrings.passwordSection, "ScreenSaver");
    EXPECT_STREQ(programStrings.passwordKey, "Password");
    EXPECT_STREQ(programStrings.changePasswordCaption, "Change Password");
    EXPECT_STREQ(programStrings.helpFileName, "vantelle.hlp");
    EXPECT_STREQ(programStrings.passwordsDifferText,
                 "The values for New Password and Retype New Password do not match.\n\nTry again.");
    EXPECT_STREQ(programStrings.oldPasswordWrongText,
                 "The value for Old Password is not correct.\n\nCheck your screen-saver password, "
                 "and then try again.");
    EXPECT_STREQ(programStrings.helpFailedText,
                 "Not enough memory to start Help.\n\nQuit one or more applications to increase "
                 "available memory, and then try again.");
}

TEST_F(SettingsStore, NoFileGivesEveryDefault) {
    // A missing file is no error: the result is 0 and the defaults apply.
    EXPECT_EQ(readSettings(), 0);
    EXPECT_EQ(settings.readError, 0);
    const Settings& s = settings;
    EXPECT_EQ(s.pwProtected, 0);
    EXPECT_EQ(s.imagePauses, 2);
    EXPECT_EQ(s.imageDisplay, 0);
    EXPECT_EQ(s.imageChanges, 0);
    EXPECT_EQ(s.imageEffects, 1);
    EXPECT_STREQ(s.imageDirectory, "c:\\vantelle");
    EXPECT_STREQ(s.selectionDirectory, "");
    EXPECT_EQ(s.audio, 0);
    EXPECT_EQ(s.border, 1);
    EXPECT_EQ(s.calendar, 1);
    EXPECT_EQ(s.fullScreen, 1);
    EXPECT_EQ(s.time, 0);
    EXPECT_EQ(s.numberOfCollections, 0);
    EXPECT_EQ(s.currentCollection, 0);
    EXPECT_EQ(s.numberOfSelections, 0);
    char windows[windowsDirectorySize];
    GetWindowsDirectory(windows, sizeof windows);
    EXPECT_STREQ(s.windowsDirectory, windows);
}

// Defaults for a file that is there would stand for nothing it holds.
TEST_F(SettingsStore, AFileThatCannotBeReadIsAFailureNotAMissingFile) {
    writeIni("PWProtected=1\n");
    EXPECT_EQ(readSettings(), 0);
    EXPECT_EQ(settings.pwProtected, 1);
    std::filesystem::remove(root.path() / iniPath);
    // A directory in the file's place exists but cannot be read as a file, which gives EISDIR
    // without any injected fault.
    std::filesystem::create_directories(root.path() / iniPath);
    EXPECT_EQ(readSettings(), -1);
    EXPECT_EQ(settings.readError, EISDIR);
    std::filesystem::remove(root.path() / iniPath);
    // With nothing at the path the file counts as missing again, and the earlier error must be
    // cleared.
    EXPECT_EQ(readSettings(), 0);
    EXPECT_EQ(settings.readError, 0);
}

TEST_F(SettingsStore, ReadNumbersAreHeldInRange) {
    // A choice out of range falls back to its default, as 40 pauses give 2, while a count that is
    // too large is cut to its limit, as 300 selections give 256. 65535 reads as -1 in 16 bits:
    // Border keeps it, but a count becomes 0. Current Collection loses one on reading, so 3 gives
    // 2 and 0 gives -1, meaning that none is current.
    const struct {
        const char* line;
        // A pointer to member, so one loop can check a different field for each row.
        std::int16_t Settings::*field;
        std::int16_t expected;
    } cases[] = {
        {"Image Pauses=18", &Settings::imagePauses, 18},
        {"Image Pauses=40", &Settings::imagePauses, 2},
        {"Image Pauses=65535", &Settings::imagePauses, 2},
        {"Image Display=1", &Settings::imageDisplay, 1},
        {"Image Display=2", &Settings::imageDisplay, 0},
        {"Image Changes=6", &Settings::imageChanges, 0},
        {"Image Effects=6", &Settings::imageEffects, 6},
        {"Image Effects=7", &Settings::imageEffects, 1},
        {"Border=65535", &Settings::border, -1},
        {"PWProtected=1", &Settings::pwProtected, 1},
        {"Current Collection=0", &Settings::currentCollection, -1},
        {"Current Collection=3", &Settings::currentCollection, 2},
        {"Current Collection=64", &Settings::currentCollection, 63},
        {"Current Collection=65", &Settings::currentCollection, 0},
        {"Current Collection=65535", &Settings::currentCollection, 0},
        {"Number of Collections=64", &Settings::numberOfCollections, 64},
        {"Number of Collections=65", &Settings::numberOfCollections, 64},
        {"Number of Collections=65535", &Settings::numberOfCollections, 0},
        {"Number of Selections=300", &Settings::numberOfSelections, 256},
        {"Number of Selections=65535", &Settings::numberOfSelections, 0},
    };
    for (const auto& c : cases) {
        // Without this a value from the row before could pass for one read now.
        settings.reset();
        writeIni(std::string(c.line) + "\n");
        readSettings();
        EXPECT_EQ(settings.*c.field, c.expected) << c.line;
    }
}

TEST_F(SettingsStore, CollectionValuesSplitAtTheFirstComma) {
    const std::string name120(120, 'n');
    // One blank after the comma belongs to the separator and is dropped; a second one stays in the
    // directory. Later commas belong to the directory too. In the last row the name of 120 and the
    // directory of 6 exceed the 125 characters the two can share, so the name is cut to 119.
    const struct {
        std::string value;
        std::string name;
        std::string directory;
    } cases[] = {
        {"Family, c:\\pics", "Family", "c:\\pics"},
        {"Family,c:\\pics", "Family", "c:\\pics"},
        {"Family,  c:\\pics", "Family", " c:\\pics"},
        {"Family", "Family", ""},
        {"a, b, c:\\pics", "a", "b, c:\\pics"},
        // 127 characters without the blank: the name gives up one to the slot.
        {name120 + ",c:\\abc", name120.substr(0, 119), "c:\\abc"},
    };
    for (const auto& c : cases) {
        writeIni("Number of Collections=1\nCollection Number 1=" + c.value + "\n");
        readSettings();
        EXPECT_EQ(collectionName(settings.collections[0]), c.name) << c.value;
        EXPECT_EQ(collectionDirectory(settings.collections[0]), c.directory) << c.value;
    }
}

TEST_F(SettingsStore, SelectionNamesAreCutToTheirField) {
    writeIni(
        "Number of Selections=2\nSelection Number 1=a.bmp\n"
        "Selection Number 2=abcdefghijklmnopqrst.jpg\n");
    readSettings();
    ASSERT_EQ(settings.numberOfSelections, 2);
    EXPECT_STREQ(settings.selections[0], "a.bmp");
    // The 24 characters are cut to 15, so the extension is lost.
    EXPECT_STREQ(settings.selections[1], "abcdefghijklmno");
}

TEST_F(SettingsStore, MinusOneIsWrittenUnsignedAndReadBack) {
    readSettings();
    settings.border = -1;
    writeSettings();
    // The profile file holds unsigned numbers, so -1 is stored as its 16-bit pattern, 65535.
    EXPECT_EQ(stored("Border"), "65535");
    settings.reset();
    readSettings();
    EXPECT_EQ(settings.border, -1);
}

TEST_F(SettingsStore, CurrentCollectionZeroSurvivesARoundTrip) {
    writeIni("Current Collection=0\n");
    readSettings();
    // Zero is read as -1 and must gain the one back on saving; a clamp to the first collection
    // would store 1.
    writeSettings();
    EXPECT_EQ(stored("Current Collection"), "0");
}

TEST_F(SettingsStore, SavingLeavesOutNoneCollectionsThatAreNotCurrent) {
    // Dropping an entry shifts those behind it, so the current position must follow. In the third
    // row Trips is at index 2, both entries before it are dropped, and it is stored as number 1.
    // In the second row None is current and therefore kept. The fourth row shows that only the
    // exact spelling "None" is dropped.
    const struct {
        std::vector<const char*> names;
        std::int16_t current;
        std::vector<const char*> written;
        const char* storedCurrent;
    } cases[] = {
        {{"Family", "None", "Trips"}, 2, {"Family", "Trips"}, "2"},
        {{"Family", "None", "Trips"}, 1, {"Family", "None", "Trips"}, "2"},
        {{"None", "None", "Trips"}, 2, {"Trips"}, "1"},
        {{"Family", "none", "NONE"}, 0, {"Family", "none", "NONE"}, "1"},
        {{"None", "Trips"}, -1, {"Trips"}, "0"},
    };
    for (const auto& c : cases) {
        // Numbers 3 and 64 lie past most of the lists saved below, so they show that leftover keys
        // are deleted up to the last possible number.
        writeIni(
            "Collection Number 3=stale, c:\\x\nCollection Number 64=stale, c:\\y\n"
            "Number of Collections=9\n");
        readSettings();
        settings.numberOfCollections = static_cast<std::int16_t>(c.names.size());
        settings.currentCollection = c.current;
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            setCollection(settings.collections[i], c.names[i], "c:\\Pics");
        }
        writeSettings();
        const std::string label = "current " + std::to_string(c.current);
        EXPECT_EQ(stored("Number of Collections"), std::to_string(c.written.size())) << label;
        EXPECT_EQ(stored("Current Collection"), c.storedCurrent) << label;
        for (std::size_t i = 0; i < c.written.size(); ++i) {
            // The directory was set as c:\Pics and is stored in lower case.
            EXPECT_EQ(stored(collectionKey(static_cast<int>(i) + 1).c_str()),
                      std::string(c.written[i]) + ", c:\\pics")
                << label;
        }
        for (int number = static_cast<int>(c.written.size()) + 1; number <= 64; ++number) {
            EXPECT_EQ(stored(collectionKey(number).c_str()), "<missing>") << label << " " << number;
        }
    }
}

TEST_F(SettingsStore, SavingLowerCasesDirectoriesInMemoryToo) {
    readSettings();
    settings.numberOfCollections = 1;
    // The byte 0xC9 lies outside ASCII and must stay as it is, while the T between two of them is
    // lowered. The name keeps its capitals.
    setCollection(settings.collections[0], "Holiday PICS", "H:\\PICTURES\\\xC9T\xC9");
    writeSettings();
    EXPECT_STREQ(collectionName(settings.collections[0]), "Holiday PICS");
    EXPECT_STREQ(collectionDirectory(settings.collections[0]), "h:\\pictures\\\xC9t\xC9");
    EXPECT_EQ(stored("Collection Number 1"), "Holiday PICS, h:\\pictures\\\xC9t\xC9");
}

TEST_F(SettingsStore, SavingWritesTheSelectionInUseAndDeletesTheRest) {
    // One leftover key just past the three that will be saved, and one at the very last number.
    writeIni("Selection Number 4=old.bmp\nSelection Number 256=old.jpg\n");
    readSettings();
    settings.numberOfSelections = 3;
    const char* names[] = {"a.bmp", "b.jpg", "c.pic"};
    for (int i = 0; i < 3; ++i) {
        copyText(settings.selections[i], names[i]);
    }
    writeSettings();
    EXPECT_EQ(stored("Number of Selections"), "3");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stored(selectionKey(i + 1).c_str()), names[i]);
    }
    for (int number = 4; number <= 256; ++number) {
        EXPECT_EQ(stored(selectionKey(number).c_str()), "<missing>") << number;
    }
    // Emptied first, so that the values checked below can only have come from the file.
    settings.reset();
    readSettings();
    EXPECT_EQ(settings.numberOfSelections, 3);
    EXPECT_STREQ(settings.selections[2], "c.pic");
}

TEST_F(SettingsStore, FullSaveIsOneReplacementOfTheFile) {
    readSettings();
    // Both lists are filled to their limits, so the save has as many keys as it can ever have.
    settings.numberOfCollections = maxCollections;
    for (auto& collection : settings.collections) {
        setCollection(collection, "Trip", "c:\\trips");
    }
    settings.numberOfSelections = maxSelections;
    for (auto& selection : settings.selections) {
        copyText(selection, "a.jpg");
    }
    // A second replacement would fail.
    platform::failAfter(platform::Fault::ProfileWrite, 1);
    EXPECT_EQ(writeSettings(), 0);
    platform::clearFaults();
    EXPECT_EQ(stored("Collection Number 64"), "Trip, c:\\trips");
    EXPECT_EQ(stored("Selection Number 256"), "a.jpg");
}

TEST_F(SettingsStore, FailedSaveReportsWhyAndLeavesTheFileAsItWas) {
    writeIni("Border=0\n");
    readSettings();
    settings.border = 1;
    platform::failAfter(platform::Fault::ProfileWrite, 0);
    // Zeroed so that the ENOSPC below must come from the failed save.
    errno = 0;
    EXPECT_EQ(writeSettings(), -1);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(lastProfileWriteError(), ENOSPC);
    platform::clearFaults();
    // Compares the whole file, so a partly written save would show even if Border still read as 0.
    EXPECT_EQ(root.readFile(iniPath), std::string("[") + section + "]\nBorder=0\n");
    // The failed save did not undo the change in memory, so saving again is enough to store it.
    EXPECT_EQ(writeSettings(), 0);
    EXPECT_EQ(stored("Border"), "1");
}

TEST(CollectionSlot, LongInputKeepsTheDirectoryAndCutsTheName) {
    const std::string directory100 = "c:\\" + std::string(97, 'd');
    const std::string directory126(126, 'e');
    // Name and directory share 125 characters, and the directory is served first. A directory of
    // 100 leaves 25 for the name; one of 126 is itself cut to 125 and leaves the name empty.
    const struct {
        std::string name;
        std::string directory;
        std::string expectedName;
        std::string expectedDirectory;
    } cases[] = {
        {"Family", "c:\\pics", "Family", "c:\\pics"},
        {std::string(40, 'n'), directory100, std::string(25, 'n'), directory100},
        {"Family", directory126, "", directory126.substr(0, 125)},
    };
    for (const auto& c : cases) {
        Collection collection{};
        setCollection(collection, c.name.c_str(), c.directory.c_str());
        EXPECT_EQ(collectionName(collection), c.expectedName);
        EXPECT_EQ(collectionDirectory(collection), c.expectedDirectory);
    }
}

TEST(CollectionSlot, RenamingKeepsTheDirectoryOfTheSameSlot) {
    Collection collection{};
    setCollection(collection, "Unnamed", "c:\\pics");
    // The directory passed in comes from the slot being rewritten, and the new name is one
    // character shorter than the old. setCollection must therefore take its arguments in before it
    // overwrites the slot.
    setCollection(collection, "Family", collectionDirectory(collection));
    EXPECT_STREQ(collectionName(collection), "Family");
    EXPECT_STREQ(collectionDirectory(collection), "c:\\pics");
    // The same the other way round: now the name comes from the slot and the directory is new.
    setCollection(collection, collectionName(collection), "d:\\more");
    EXPECT_STREQ(collectionName(collection), "Family");
    EXPECT_STREQ(collectionDirectory(collection), "d:\\more");
}

}  // namespace
