/*
 * Exercises the DOS view of drives over a temporary host folder in which "c" and "d" stand for the
 * drives. Files are put there directly through root and then looked up, listed, opened and written
 * through DOS paths, so both sides of the mapping can be compared. The drive map, the current
 * directories and the open files are state kept by the kernel between calls, so the order of calls
 * within a test matters. Several tests end by counting live files, to show that nothing was left
 * open.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/kernel/kernel.h"
#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/environment_setting.h"

namespace {

using DriveViewTest = KernelTest;

// "(none)" can't be a real directory, so a failed _getcwd shows up in a comparison instead of
// passing for a path.
std::string currentDirectory() {
    char buffer[128];
    return _getcwd(buffer, sizeof buffer) != nullptr ? buffer : "(none)";
}

// Reads at most 64 bytes, which is enough for the short contents used here; a longer file would be
// cut without notice. A failed read gives an empty string, a failed open its own text, and the
// handle is closed before returning so that liveFiles is not disturbed.
std::string readWhole(LPCSTR path) {
    const HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR) {
        return "(cannot open)";
    }
    char buffer[64];
    const long length = _hread(file, buffer, sizeof buffer);
    _lclose(file);
    return std::string(buffer, length > 0 ? length : 0);
}

// Writes entries in list box style: "[-c-]" for a drive, "[sub]" for a folder and the bare name
// for a file. One string per entry thus checks its kind, its name and its position together.
std::vector<std::string> names(const std::vector<kernel::DirectoryEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& entry : entries) {
        out.push_back(entry.isDrive       ? "[-" + entry.name + "-]"
                      : entry.isDirectory ? "[" + entry.name + "]"
                                          : entry.name);
    }
    return out;
}

using Names = std::vector<std::string>;

TEST_F(DriveViewTest, LowerCasePathOpensMixedCaseHostFile) {
    root.writeFile("c/Pictures/Summer/Photo.BMP", "bmp");
    EXPECT_EQ(readWhole("c:\\pictures\\summer\\photo.bmp"), "bmp");
    EXPECT_EQ(readWhole("C:/PICTURES/SUMMER/PHOTO.BMP"), "bmp");
    // Dot components are resolved along the way: "summer\..\summer" goes up to pictures and back
    // down.
    EXPECT_EQ(readWhole("c:\\pictures\\.\\summer\\..\\summer\\photo.bmp"), "bmp");
}

TEST_F(DriveViewTest, LongNamesGetStableUniqueAliasesThatOpenTheRightFile) {
    root.writeFile("c/pics/Holiday Beach.jpg", "beach");
    root.writeFile("c/pics/Holiday Alps.jpg", "alps");
    root.writeFile("c/pics/holiday.jpg", "plain");
    root.writeFile("c/pics/.hidden.jpg", "hidden");
    root.writeFile("c/pics/Very Long Folder/x.bmp", "x");
    // The order is that of the short names, not of the host names: "holiday.jpg" comes before
    // "holida~1.jpg" because "y" sorts before "~". The host's dot file is not listed.
    const Names expected = {"[..]", "holiday.jpg", "holida~1.jpg", "holida~2.jpg", "[verylo~1]"};
    EXPECT_EQ(names(kernel::listDirectory("c:\\pics\\*.*", kernel::listDirectories)), expected);
    // Asked a second time because aliases must not change between listings; otherwise a name the
    // program has kept could open another file.
    EXPECT_EQ(names(kernel::listDirectory("c:\\pics\\*.*", kernel::listDirectories)), expected);
    // Sorted long names take the numbers in order: "Alps" before "Beach".
    EXPECT_EQ(readWhole("c:\\pics\\holida~1.jpg"), "alps");
    EXPECT_EQ(readWhole("c:\\pics\\HOLIDA~2.JPG"), "beach");
    EXPECT_EQ(readWhole("c:\\pics\\verylo~1\\x.bmp"), "x");
    EXPECT_EQ(_chdir("c:\\pics\\verylo~1"), 0);
    EXPECT_EQ(currentDirectory(), "C:\\PICS\\VERYLO~1");
}

// The drive view keeps a folder's listing while the folder is as it was;
// right after a change, and long after, every later change still shows.
TEST_F(DriveViewTest, KeptListingsShowEveryChangeOfTheFolder) {
    root.writeFile("c/pics/a.bmp", "a");
    const auto listing = [] { return names(kernel::listDirectory("c:\\pics\\*.*", 0)); };
    EXPECT_EQ(listing(), (Names{"a.bmp"}));
    root.writeFile("c/pics/b.bmp", "b");
    EXPECT_EQ(listing(), (Names{"a.bmp", "b.bmp"}));
    // Once the folder has settled, the listing is taken again, so that the next write is tested
    // against a listing kept from a quiet folder and not only against one made right after a
    // change.
    waitUntilSettled("c/pics");
    EXPECT_EQ(listing(), (Names{"a.bmp", "b.bmp"}));
    root.writeFile("c/pics/Long Name.bmp", "c");
    EXPECT_EQ(listing(), (Names{"a.bmp", "b.bmp", "longna~1.bmp"}));
    EXPECT_EQ(readWhole("c:\\pics\\longna~1.bmp"), "c");
    // A rename changes neither the number of files nor their contents, yet both names must be
    // right afterwards: "z.bmp" appears and "a.bmp" no longer opens.
    std::filesystem::rename(root.path() / "c/pics/a.bmp", root.path() / "c/pics/z.bmp");
    EXPECT_EQ(listing(), (Names{"b.bmp", "longna~1.bmp", "z.bmp"}));
    EXPECT_EQ(readWhole("c:\\pics\\a.bmp"), "(cannot open)");
}

// A folder of the host's photos: the program's patterns find every picture,
// each alias opens its own file, and a picture's sound, its name with
// ".wav", is the host's sound of the same name.
TEST_F(DriveViewTest, HostPhotosAreListedUnderThePatternsOfTheirKinds) {
    for (const char* name :
         {"IMG_0001.JPG", "beach.jpeg", "beach.wav", "Screenshot 2024.png",
          "Summer Holiday at the Lake.jpeg", "shot.png", "shot.wav", "notes.txt"}) {
        // Each file contains its own host name, so reading through an alias tells which host file
        // it opened.
        root.writeFile(std::string("c/pics/") + name, name);
    }
    EXPECT_EQ(names(kernel::listDirectory("c:\\pics\\*.jpg", 0)),
              (Names{"beach.jpg", "img_0001.jpg", "summer~1.jpg"}));
    EXPECT_EQ(names(kernel::listDirectory("c:\\pics\\*.imj", 0)),
              (Names{"screen~1.imj", "shot.imj"}));
    EXPECT_EQ(readWhole("c:\\pics\\img_0001.jpg"), "IMG_0001.JPG");
    EXPECT_EQ(readWhole("c:\\pics\\beach.jpg"), "beach.jpeg");
    EXPECT_EQ(readWhole("c:\\pics\\summer~1.jpg"), "Summer Holiday at the Lake.jpeg");
    EXPECT_EQ(readWhole("c:\\pics\\screen~1.imj"), "Screenshot 2024.png");
    EXPECT_EQ(readWhole("c:\\pics\\shot.imj"), "shot.png");
    EXPECT_EQ(readWhole("c:\\pics\\beach.wav"), "beach.wav");
    EXPECT_EQ(readWhole("c:\\pics\\shot.wav"), "shot.wav");
    // The host's own names still open what they name.
    EXPECT_EQ(readWhole("c:\\pics\\shot.png"), "shot.png");
    EXPECT_EQ(readWhole("c:\\pics\\BEACH.JPEG"), "beach.jpeg");
}

// Needs a host file system that tells capitals from small letters; elsewhere both writes would
// name one file.
TEST_F(DriveViewTest, NamesDifferingOnlyInCaseStayApart) {
    root.writeFile("c/pics/A.BMP", "upper");
    root.writeFile("c/pics/a.bmp", "lower");
    const auto listing = names(kernel::listDirectory("c:\\pics\\*.bmp", 0));
    ASSERT_EQ(listing.size(), 2u);
    EXPECT_EQ(std::set<std::string>(listing.begin(), listing.end()).size(), 2u);
    // Joining the two contents in listing order checks that each alias opens a different file and
    // that the capital name comes first.
    EXPECT_EQ(readWhole(("c:\\pics\\" + listing[0]).c_str()) +
                  readWhole(("c:\\pics\\" + listing[1]).c_str()),
              "upperlower");
}

TEST_F(DriveViewTest, PatternsAndKindsChooseTheEntries) {
    root.writeFile("c/pics/Photo.BMP", "");
    root.writeFile("c/pics/b.pic", "");
    root.writeFile("c/pics/readme", "");
    root.writeFile("c/pics/ab.jpg", "");
    root.writeFile("c/pics/Sub/x", "");
    struct {
        const char* pattern;
        // As the cases show, 0x0010 adds folders, 0x4000 adds drives, and 0x8000 leaves plain
        // files out when another kind is asked for. With 0x8000 alone the files are still listed.
        UINT attributes;
        Names expected;
    } cases[] = {
        {"c:\\pics\\*.bmp", 0, {"photo.bmp"}},
        {"c:\\pics\\*.*", 0, {"ab.jpg", "b.pic", "photo.bmp", "readme"}},
        {"c:\\pics\\*", 0, {"ab.jpg", "b.pic", "photo.bmp", "readme"}},
        {"c:\\pics\\?.pic", 0, {"b.pic"}},
        {"c:\\pics\\a?.*", 0, {"ab.jpg"}},
        {"c:\\pics\\", 0, {"ab.jpg", "b.pic", "photo.bmp", "readme"}},
        {"c:\\pics\\*.*", 0x0010, {"[..]", "ab.jpg", "b.pic", "photo.bmp", "readme", "[sub]"}},
        {"c:\\pics\\*.*", 0xC010, {"[..]", "[sub]", "[-c-]"}},
        {"c:\\*.*", 0xC010, {"[pics]", "[windows]", "[-c-]"}},
        {"c:\\pics\\*.*", 0x8010, {"[..]", "[sub]"}},
        {"c:\\pics\\*.*", 0x8000, {"ab.jpg", "b.pic", "photo.bmp", "readme"}},
        {"c:\\missing\\*.*", 0xC010, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + std::to_string(c.attributes));
        EXPECT_EQ(names(kernel::listDirectory(c.pattern, c.attributes)), c.expected);
    }
}

TEST_F(DriveViewTest, CurrentDirectoryPerDriveWithRelativeForms) {
    std::filesystem::create_directories(root.path() / "c" / "pics" / "old");
    std::filesystem::create_directories(root.path() / "d" / "music");
    // Configured again because the folder for D: has only just been made; the drives are numbered
    // from A: = 1, so C: is 3 and D: is 4.
    kernel::configureDrives(root.path().string());
    EXPECT_EQ(_getdrive(), 3);
    EXPECT_EQ(currentDirectory(), "C:\\");
    EXPECT_EQ(_chdir("pics"), 0);
    EXPECT_EQ(_chdir("old"), 0);
    EXPECT_EQ(currentDirectory(), "C:\\PICS\\OLD");
    EXPECT_EQ(_chdir(".."), 0);
    EXPECT_EQ(currentDirectory(), "C:\\PICS");
    EXPECT_EQ(_chdir("d:music"), 0);  // D:'s directory; C: stays current
    EXPECT_EQ(currentDirectory(), "C:\\PICS");
    EXPECT_EQ(_chdrive(4), 0);
    EXPECT_EQ(currentDirectory(), "D:\\MUSIC");
    // D: is current here, so this moves C: from \PICS to \PICS\OLD unseen. The effect is checked
    // further down, after the switch back to C:.
    EXPECT_EQ(_chdir("c:old"), 0);  // relative to C:'s own current directory
    // A path without a drive letter means the current drive, so only D: goes back to its root.
    EXPECT_EQ(_chdir("\\"), 0);
    EXPECT_EQ(currentDirectory(), "D:\\");
    EXPECT_EQ(_chdrive(3), 0);
    EXPECT_EQ(currentDirectory(), "C:\\PICS\\OLD");
    EXPECT_EQ(_chdir("\\..\\..\\.."), 0);  // ".." at the root stays there
    EXPECT_EQ(currentDirectory(), "C:\\");
    EXPECT_EQ(kernel::driveLetters(), (std::vector<char>{'C', 'D'}));
}

TEST_F(DriveViewTest, MissingDriveOrFolderFailsAndChangesNothing) {
    root.writeFile("c/pics/a.bmp", "a");
    ASSERT_EQ(_chdir("c:\\pics"), 0);
    // In turn: a drive that does not exist, a missing folder, a file used as a folder, a path
    // leading through a file, an empty path and a wildcard.
    for (LPCSTR path : {"q:\\", "c:\\nothere", "c:\\pics\\a.bmp", "c:\\pics\\a.bmp\\x", "", "*"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(_chdir(path), -1);
        // The same path is also tried as the folder of a file to open, since opening resolves
        // folders too and must fail likewise.
        EXPECT_EQ(_lopen(("" + std::string(path) + "\\z.bmp").c_str(), OF_READ), HFILE_ERROR);
    }
    // Number 17 is Q:, a valid letter without a folder behind it, while 0 and 27 lie outside A: to
    // Z:.
    EXPECT_EQ(_chdrive(17), -1);
    EXPECT_EQ(_chdrive(0), -1);
    EXPECT_EQ(_chdrive(27), -1);
    EXPECT_EQ(_getdrive(), 3);
    EXPECT_EQ(currentDirectory(), "C:\\PICS");
    EXPECT_EQ(_lopen("c:\\pics\\b.bmp", OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lopen("c:\\pics", OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lcreat("c:\\nothere\\new.bmp", 0), HFILE_ERROR);
    // Creating takes only valid short names, so a name with spaces is refused although the folder
    // exists.
    EXPECT_EQ(_lcreat("c:\\pics\\not valid name.bmp", 0), HFILE_ERROR);
    char small[4];
    // "C:\PICS" needs eight bytes with its closing zero, so four are too few and the call must
    // fail rather than cut the path.
    EXPECT_EQ(_getcwd(small, sizeof small), nullptr);
    EXPECT_EQ(kernel::liveFiles(), 0);
}

TEST_F(DriveViewTest, FilesReadSeekWriteAndRefuseBadHandles) {
    const HFILE created = _lcreat("c:\\windows\\VANTELLE.BMP", 0);
    ASSERT_NE(created, HFILE_ERROR);
    EXPECT_EQ(_hwrite(created, "0123456789", 10), 10);
    EXPECT_EQ(_lclose(created), 0);
    // Read straight from the host under the small-letter name, which shows that the capitals given
    // to _lcreat are not kept in the new file's name.
    EXPECT_EQ(root.readFile("c/windows/vantelle.bmp"), "0123456789");

    const HFILE file = _lopen("c:\\windows\\vantelle.bmp", OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(kernel::liveFiles(), 1);
    char buffer[8] = {};
    // Ten bytes less three is position 7, so the next read asks for eight bytes and gets the last
    // three.
    EXPECT_EQ(_llseek(file, -3, FILE_END), 7);
    EXPECT_EQ(_lread(file, buffer, 8), 3u);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(_llseek(file, 2, FILE_BEGIN), 2);
    // Relative to position 2, which gives 3; the two bytes read from there are "34".
    EXPECT_EQ(_llseek(file, 1, FILE_CURRENT), 3);
    EXPECT_EQ(_lread(file, buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "34");
    // A position before the start of the file is refused with -1.
    EXPECT_EQ(_llseek(file, -1, FILE_BEGIN), -1);
    EXPECT_EQ(_hwrite(file, "x", 1), -1);  // opened for reading
    EXPECT_EQ(_lclose(file), 0);

    // The first of these was a good handle until it was closed just above; the others were never
    // given out here.
    for (HFILE bad : {file, 0, -1, 9999}) {
        SCOPED_TRACE(bad);
        // _lread reports failure as 0xFFFF because its result is unsigned, while the calls with a
        // signed result use -1.
        EXPECT_EQ(_lread(bad, buffer, 1), 0xFFFFu);
        EXPECT_EQ(_hread(bad, buffer, 1), -1);
        EXPECT_EQ(_hwrite(bad, "x", 1), -1);
        EXPECT_EQ(_llseek(bad, 0, FILE_BEGIN), -1);
        EXPECT_EQ(_lclose(bad), HFILE_ERROR);
    }
    EXPECT_EQ(kernel::liveFiles(), 0);
}

TEST_F(DriveViewTest, ResetClosesFilesAndReturnsToCRoot) {
    std::filesystem::create_directories(root.path() / "c" / "pics");
    // The new file is deliberately left open, so that reset has a handle to close.
    ASSERT_NE(_lcreat("c:\\a.txt", 0), HFILE_ERROR);
    ASSERT_EQ(_chdir("c:\\pics"), 0);
    kernel::reset();
    kernel::configureDrives(root.path().string());
    EXPECT_EQ(kernel::liveFiles(), 0);
    EXPECT_EQ(currentDirectory(), "C:\\");
}

TEST_F(DriveViewTest, RootedMapMakesTheWindowsDirectory) {
    std::filesystem::remove_all(root.path() / "c" / "windows");
    kernel::configureDrives(root.path().string());
    // The file does not exist and its folder was removed above, so a host path is found only
    // because configuring the drives has made the folder again.
    EXPECT_TRUE(kernel::hostPath("c:\\windows\\vantelle.ini").has_value());
    EXPECT_TRUE(std::filesystem::is_directory(root.path() / "c" / "windows"));
    EXPECT_EQ(kernel::hostPath("c:\\windows\\vantelle.ini")->filename(), "vantelle.ini");
}

}  // namespace

namespace {

TEST_F(DriveViewTest, HostFileNameShowsWhereAFileIsWithTheHomeAsATilde) {
    root.writeFile("c/windows/vantelle.ini", "");
    char name[256];
    {
        // The trailing slash on the home folder must not upset the match or leave a doubled slash
        // after the tilde.
        const testing_support::EnvironmentSetting home("HOME", root.path().string() + "/");
        // The result is the length without the closing zero: "~/c/windows/" and "vantelle.ini"
        // have 12 characters each, which makes 24.
        EXPECT_EQ(hostFileName("C:\\WINDOWS\\VANTELLE.INI", name, sizeof name), 24);
        EXPECT_STREQ(name, "~/c/windows/vantelle.ini");
        // The file need not exist; its folder is enough to say where it would be.
        EXPECT_EQ(hostFileName("c:\\windows\\new.ini", name, sizeof name), 19);
        EXPECT_STREQ(name, "~/c/windows/new.ini");
    }
    // This home ends in "win", which is the start of "windows" as text but not a folder above the
    // file. The name must therefore stay a full path, so the match has to end at a folder
    // boundary.
    const testing_support::EnvironmentSetting home("HOME", (root.path() / "c" / "win").string());
    const std::string real = (root.path() / "c/windows/vantelle.ini").string();
    EXPECT_EQ(hostFileName("C:\\WINDOWS\\vantelle.ini", name, sizeof name),
              static_cast<int>(real.size()));
    EXPECT_EQ(name, real);
    // A buffer that is too small gives 0 and an empty string, never a cut path, and a missing
    // folder gives the same answer.
    EXPECT_EQ(hostFileName("C:\\WINDOWS\\vantelle.ini", name, 10), 0);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(hostFileName("C:\\MISSING\\vantelle.ini", name, sizeof name), 0);
    EXPECT_STREQ(name, "");
}

}  // namespace
