/*
 * Reads and writes INI files through the profile calls and compares the results with the bytes on
 * disk below the test's root folder. Most checks follow one path: put a file in place, make the
 * calls, then read the file back raw, so that parser and writer are not checked against each other
 * alone. Writes go to the file one by one, or are gathered between beginProfileWrites and
 * endProfileWrites and reach it in one replacement. Later tests cover error codes, leftover
 * temporaries, links, modes and owners, the last ones from a child process running as another
 * user.
 */
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "tests/platform/kernel/kernel_fixture.h"

namespace {

using ProfileTest = KernelTest;

// Where the bare name "vantelle.ini" leads: a name without a folder is looked up in the Windows
// directory, which lies at c/windows below the root.
constexpr const char* iniPath = "c/windows/vantelle.ini";

// One lookup with the default "dflt". The size is what the call is told, which may be less than
// the real buffer of 32, and the length of the expected text must also be the returned length.
struct ReadCase {
    const char* name;
    const char* file;  // nullptr: no file
    const char* section;
    const char* key;
    int size;
    const char* expected;
};

TEST_F(ProfileTest, ReadsStringsAsOfOld) {
    const ReadCase cases[] = {
        {"missing file gives the default", nullptr, "S", "k", 32, "dflt"},
        {"missing section gives the default", "[Other]\nk=v\n", "S", "k", 32, "dflt"},
        {"missing key gives the default", "[S]\nj=v\n", "S", "k", 32, "dflt"},
        {"section and key in any case", "[ScreenSaver.Vantelle]\nImage Directory=c:\\pics\n",
         "screensaver.VANTELLE", "IMAGE directory", 32, "c:\\pics"},
        {"value trimmed of blanks", "[S]\n  k \t=  two words \t\n", "S", "k", 32, "two words"},
        {"blanks around the section name", "[ S ]\nk=v\n", "S", "k", 32, "v"},
        {"cut at the buffer size less one", "[S]\nk=abcdefgh\n", "S", "k", 4, "abc"},
        {"first of duplicate keys wins", "[S]\nk=first\nk=second\n", "S", "k", 32, "first"},
        {"duplicate section still searched", "[S]\na=1\n[T]\nk=t\n[S]\nk=second\n", "S", "k", 32,
         "second"},
        {"key of another section not taken", "[T]\nk=t\n[S]\nj=1\n", "S", "k", 32, "dflt"},
        {"comment is no key", "[S]\n;k=hidden\n", "S", "k", 32, "dflt"},
        {"empty value is found", "[S]\nk=\n", "S", "k", 32, ""},
        {"CRLF line ends", "[S]\r\nk=v\r\n", "S", "k", 32, "v"},
        {"last line without line end", "[S]\nk=v", "S", "k", 32, "v"},
        {"equals sign inside the value", "[S]\nk=a=b\n", "S", "k", 32, "a=b"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the file of the case before would still be there for a case that wants
        // none.
        std::filesystem::remove(root.path() / iniPath);
        if (c.file != nullptr) {
            root.writeFile(iniPath, c.file);
        }
        // A call that left the buffer alone would show up as "untouched" rather than pass for an
        // empty value.
        char buffer[32] = "untouched";
        const int length =
            GetPrivateProfileString(c.section, c.key, "dflt", buffer, c.size, "vantelle.ini");
        EXPECT_STREQ(buffer, c.expected);
        // The length leaves out the closing zero: with size 4, "abcdefgh" is cut to "abc" and the
        // call returns 3.
        EXPECT_EQ(length, static_cast<int>(std::string(c.expected).size()));
    }
}

// The default of 42 stands in for a missing key alone. A key that is there gives its leading
// digits, so "12abc" is 12 and "abc" is 0. 65535 is the largest value that fits 16 bits, and 65536
// comes back as 0.
TEST_F(ProfileTest, ReadsUnsignedLeadingDigits) {
    root.writeFile(iniPath, "[S]\nmax=65535\nmixed=12abc\nword=abc\nspaced= 7 \nbig=65536\n");
    struct {
        const char* key;
        UINT expected;
    } cases[] = {{"max", 65535}, {"mixed", 12}, {"word", 0},
                 {"spaced", 7},  {"big", 0},    {"none", 42}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(GetPrivateProfileInt("S", c.key, 42, "vantelle.ini"), c.expected);
    }
    // A caller that keeps the result in a signed 16-bit field gets -1 from 65535, as all 16 bits
    // are set.
    const auto field =
        static_cast<std::int16_t>(GetPrivateProfileInt("S", "max", 0, "vantelle.ini"));
    EXPECT_EQ(field, -1);
}

// One write and the whole file text before and after it. A null value deletes a key, a null key
// deletes the section.
struct WriteCase {
    const char* name;
    const char* before;  // nullptr: no file
    const char* section;
    const char* key;
    const char* value;
    const char* after;  // nullptr: still no file
};

TEST_F(ProfileTest, WritesKeepEverythingElse) {
    const WriteCase cases[] = {
        {"creates the file", nullptr, "S", "k", "v", "[S]\nk=v\n"},
        {"adds a section after a blank line", "[A]\na=1\n", "S", "k", "v",
         "[A]\na=1\n\n[S]\nk=v\n"},
        {"adds a key after the section's last one", "[S]\na=1\n\n[T]\nb=2\n", "S", "k", "v",
         "[S]\na=1\nk=v\n\n[T]\nb=2\n"},
        {"replaces a value, keeping the key's spelling", "; top\n[s]\nKey = old\n", "S", "key",
         "new", "; top\n[s]\nKey=new\n"},
        {"replaces only the first duplicate", "[S]\nk=1\nk=2\n", "S", "k", "3", "[S]\nk=3\nk=2\n"},
        {"null value deletes the key and its duplicates", "[S]\na=1\nk=2\n;c\nK=3\n", "S", "k",
         nullptr, "[S]\na=1\n;c\n"},
        {"null key deletes the section", "[A]\na=1\n[S]\nk=1\nj=2\n\n; about B\n[B]\nb=1\n", "S",
         nullptr, nullptr, "[A]\na=1\n\n; about B\n[B]\nb=1\n"},
        {"deleting from a missing file makes none", nullptr, "S", "k", nullptr, nullptr},
        {"CRLF file stays CRLF", "[S]\r\nk=1\r\n", "S", "j", "2", "[S]\r\nk=1\r\nj=2\r\n"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(root.path() / iniPath);
        if (c.before != nullptr) {
            root.writeFile(iniPath, c.before);
        }
        // Deleting counts as success even when there was nothing to delete, and must not create an
        // empty file.
        EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, "vantelle.ini"));
        if (c.after == nullptr) {
            EXPECT_FALSE(std::filesystem::exists(root.path() / iniPath));
        } else {
            EXPECT_EQ(root.readFile(iniPath), c.after);
        }
    }
}

TEST_F(ProfileTest, WrittenValuesReadBack) {
    ASSERT_TRUE(
        WritePrivateProfileString("ScreenSaver.Vantelle", "Image Pauses", "65535", "vantelle.ini"));
    ASSERT_TRUE(WritePrivateProfileString("ScreenSaver", "Password", "AB!", "vantelle.ini"));
    char buffer[16];
    // Section, key and file name all differ in case from the write and must still meet the same
    // entry.
    GetPrivateProfileString("screensaver", "password", "", buffer, sizeof buffer, "VANTELLE.INI");
    EXPECT_STREQ(buffer, "AB!");
    EXPECT_EQ(static_cast<std::int16_t>(
                  GetPrivateProfileInt("ScreenSaver.Vantelle", "Image Pauses", 2, "vantelle.ini")),
              -1);
}

// Each refused text would read back as something else. The line break in the value would start a
// section [Evil], and the key "a=b" would be stored as "a=b=v", which reads as key a with the
// value "b=v". The file must stay byte for byte the same.
TEST_F(ProfileTest, RefusesTextThatWouldSplitOrRenameLines) {
    root.writeFile(iniPath, "[S]\nk=v\n");
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "a\n[Evil]\nx=1", "vantelle.ini"));
    EXPECT_FALSE(WritePrivateProfileString("S", "a=b", "v", "vantelle.ini"));
    EXPECT_FALSE(WritePrivateProfileString("S]x", "k", "v", "vantelle.ini"));
    EXPECT_FALSE(WritePrivateProfileString(nullptr, "k", "v", "vantelle.ini"));
    EXPECT_EQ(root.readFile(iniPath), "[S]\nk=v\n");
}

TEST_F(ProfileTest, WriteFailingPartWayLeavesThePreviousFileWhole) {
    const std::string previous = "; settings\n[S]\nk=old\nother=kept\n";
    root.writeFile(iniPath, previous);
    // With 0 the very next replacement of a profile file fails.
    platform::failAfter(platform::Fault::ProfileWrite, 0);
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "new", "vantelle.ini"));
    EXPECT_EQ(root.readFile(iniPath), previous);
    // No temporary file is left beside it.
    int files = 0;
    // The ini file is the sole thing this test put into the folder, so a count of 1 means nothing
    // was left over.
    for (const auto& entry : std::filesystem::directory_iterator(root.path() / "c" / "windows")) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
    platform::clearFaults();
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "new", "vantelle.ini"));
    EXPECT_EQ(root.readFile(iniPath), "; settings\n[S]\nk=new\nother=kept\n");
}

TEST_F(ProfileTest, SeriesOfWritesReachesTheFileOnceAtItsEnd) {
    const std::string before = "; kept\n[S]\na=1\n";
    root.writeFile(iniPath, before);
    // From here on, writes to this file are held back until endProfileWrites, while a write to
    // another file goes straight to disk.
    ASSERT_TRUE(beginProfileWrites("vantelle.ini"));
    EXPECT_FALSE(beginProfileWrites("win.ini"));  // one series at a time
    EXPECT_TRUE(WritePrivateProfileString("S", "a", "2", "vantelle.ini"));
    EXPECT_TRUE(WritePrivateProfileString("S", "b", "3", "vantelle.ini"));
    // The key does not exist, so this succeeds without adding to the change.
    EXPECT_TRUE(WritePrivateProfileString("S", "gone", nullptr, "vantelle.ini"));
    EXPECT_TRUE(WriteProfileString("Desktop", "Wallpaper", "x"));  // another file: at once
    EXPECT_EQ(root.readFile("c/windows/win.ini"), "[Desktop]\nWallpaper=x\n");
    EXPECT_EQ(GetPrivateProfileInt("S", "b", 0, "vantelle.ini"), 3u);  // reads see the series
    // The file still has its old text although the read just before already gave the new value 3.
    EXPECT_EQ(root.readFile(iniPath), before);
    // A single replacement: a second one would fail.
    platform::failAfter(platform::Fault::ProfileWrite, 1);
    EXPECT_TRUE(endProfileWrites());
    EXPECT_EQ(root.readFile(iniPath), "; kept\n[S]\na=2\nb=3\n");
    EXPECT_FALSE(endProfileWrites());  // none open
}

// A series gives the text the same writes give one by one, however they
// follow each other over one key, one section and its parts.
TEST_F(ProfileTest, SeriesOfWritesMakesWhatTheWritesMakeOneByOne) {
    struct Write {
        const char* section;
        const char* key;
        const char* value;
    };
    // Where a new key goes depends on the keys present at that moment. With "a=1, ;c, b=2",
    // deleting b first makes a the last key, so n lands before the comment. Writing n first puts
    // it after b, and deleting b then leaves n behind the comment.
    const struct {
        const char* name;
        const char* before;
        std::vector<Write> writes;
        const char* after;
    } cases[] = {
        {"new keys in order after the last, before trailing comments",
         "[S]\na=1\n; about T\n\n[T]\n",
         {{"S", "b", "2"}, {"S", "c", "3"}, {"S", "a", "4"}},
         "[S]\na=4\nb=2\nc=3\n; about T\n\n[T]\n"},
        {"a key deleted then written again goes last",
         "[S]\na=1\nb=2\n",
         {{"S", "a", nullptr}, {"S", "a", "3"}},
         "[S]\nb=2\na=3\n"},
        {"a new key after a deleted last one goes before the comment",
         "[S]\na=1\n;c\nb=2\n[T]\n",
         {{"S", "b", nullptr}, {"S", "n", "x"}},
         "[S]\na=1\nn=x\n;c\n[T]\n"},
        {"a deleted key after a new one leaves it where it went",
         "[S]\na=1\n;c\nb=2\n",
         {{"S", "n", "x"}, {"S", "b", nullptr}},
         "[S]\na=1\n;c\nn=x\n"},
        {"duplicates in two parts of a section",
         "[S]\nk=1\n[T]\nk=t\n[S]\nk=2\nj=3\n",
         {{"s", "K", "9"}, {"S", "j", nullptr}, {"S", "new", "n"}},
         "[S]\nk=9\nnew=n\n[T]\nk=t\n[S]\nk=2\n"},
        {"every duplicate deleted, then one written",
         "[S]\nk=1\nk=2\n",
         {{"S", "k", nullptr}, {"S", "k", "3"}},
         "[S]\nk=3\n"},
        {"new sections in order, each with its keys",
         "[A]\na=1",
         {{"S", "k", "1"}, {"T", "j", "2"}, {"S", "m", "3"}},
         "[A]\na=1\n\n[S]\nk=1\nm=3\n\n[T]\nj=2\n"},
        {"a section deleted, then written again",
         "[S]\nk=1\n; next\n[T]\nj=2\n",
         {{"S", "k", "5"}, {"S", nullptr, nullptr}, {"S", "k", "6"}},
         "; next\n[T]\nj=2\n\n[S]\nk=6\n"},
        {"a section emptied keeps its header",
         "[S]\nk=1\n",
         {{"S", "k", nullptr}, {"S", "j", "2"}},
         "[S]\nj=2\n"},
    };
    // Every case runs twice from the same text, first as a series and then write by write, and
    // both must end in the same bytes. That ties the series to the plain writes as well as to the
    // expected text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        root.writeFile(iniPath, c.before);
        ASSERT_TRUE(beginProfileWrites("vantelle.ini"));
        for (const Write& w : c.writes) {
            EXPECT_TRUE(WritePrivateProfileString(w.section, w.key, w.value, "vantelle.ini"));
        }
        ASSERT_TRUE(endProfileWrites());
        EXPECT_EQ(root.readFile(iniPath), c.after);
        // Back to the starting text, or the second run would build on the result of the first.
        root.writeFile(iniPath, c.before);
        for (const Write& w : c.writes) {
            EXPECT_TRUE(WritePrivateProfileString(w.section, w.key, w.value, "vantelle.ini"));
        }
        EXPECT_EQ(root.readFile(iniPath), c.after);
    }
}

TEST_F(ProfileTest, SeriesThatChangesNothingLeavesTheFileAlone) {
    root.writeFile(iniPath, "[S]\na=1\n");
    // A save puts a new file in place of the old one, which gives the path another inode number.
    // An unchanged number therefore shows that no replacement took place, which comparing the text
    // could not.
    const auto inode = [&] {
        struct stat status {};
        ::stat((root.path() / iniPath).c_str(), &status);
        return status.st_ino;
    };
    const auto before = inode();
    ASSERT_TRUE(beginProfileWrites("vantelle.ini"));
    // Writing the value already there and deleting a missing key both succeed but leave the text
    // equal, so ending the series has nothing to save.
    EXPECT_TRUE(WritePrivateProfileString("S", "a", "1", "vantelle.ini"));
    EXPECT_TRUE(WritePrivateProfileString("S", "missing", nullptr, "vantelle.ini"));
    EXPECT_TRUE(endProfileWrites());
    EXPECT_EQ(inode(), before);
}

TEST_F(ProfileTest, FailedSeriesLeavesTheFileAsItWasAndSaysWhy) {
    const std::string before = "[S]\na=1\n";
    root.writeFile(iniPath, before);
    EXPECT_EQ(lastProfileWriteError(), 0);
    // Two ways for a series to fail: one of its writes is refused, which spoils the whole series,
    // or all writes are accepted and the replacement at the end fails.
    struct {
        const char* name;
        bool refusedWrite;
        int error;
    } cases[] = {{"a write of the series refused", true, EINVAL},
                 {"the replacement fails", false, ENOSPC}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(beginProfileWrites("vantelle.ini"));
        EXPECT_TRUE(WritePrivateProfileString("S", "a", "2", "vantelle.ini"));
        if (c.refusedWrite) {
            EXPECT_FALSE(WritePrivateProfileString("S", "k", "line\nbreak", "vantelle.ini"));
        } else {
            platform::failAfter(platform::Fault::ProfileWrite, 0);
        }
        // Cleared so that the value checked below must come from endProfileWrites and not from an
        // earlier call.
        errno = 0;
        EXPECT_FALSE(endProfileWrites());
        EXPECT_EQ(errno, c.error);
        EXPECT_EQ(lastProfileWriteError(), c.error);
        EXPECT_EQ(root.readFile(iniPath), before);
        // The accepted a=2 is dropped with the series: reads are back to the 1 in the file.
        EXPECT_EQ(GetPrivateProfileInt("S", "a", 0, "vantelle.ini"), 1u);
        platform::clearFaults();
    }
}

// Writing would lose what is there, alone or in a series.
TEST_F(ProfileTest, AFileThatCannotBeReadIsNotWritten) {
    // Makes a folder with the name of the ini file, so that opening it as a file fails with
    // EISDIR. The folder inside it is there to show afterwards that nothing was removed.
    std::filesystem::create_directories(root.path() / iniPath / "inside");
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", "vantelle.ini"));
    EXPECT_EQ(lastProfileWriteError(), EISDIR);
    // Beginning a series succeeds even so; the read error comes out at the first write and again
    // at the end of the series.
    ASSERT_TRUE(beginProfileWrites("vantelle.ini"));
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", "vantelle.ini"));
    EXPECT_FALSE(endProfileWrites());
    EXPECT_EQ(errno, EISDIR);
    EXPECT_TRUE(std::filesystem::is_directory(root.path() / iniPath / "inside"));
}

// The parse of a file is kept while the file is as it was; a change by
// another program shows at once, right after the last one and long after.
TEST_F(ProfileTest, ReadsSeeEveryRewriteByAnotherProgram) {
    // Reads through the profile call, with an empty default, so that a removed file shows as an
    // empty text.
    const auto value = [] {
        char buffer[8];
        GetPrivateProfileString("S", "k", "", buffer, sizeof buffer, "vantelle.ini");
        return std::string(buffer);
    };
    root.writeFile(iniPath, "[S]\nk=1\n");
    EXPECT_EQ(value(), "1");
    root.writeFile(iniPath, "[S]\nk=2\n");  // in place, the same size
    EXPECT_EQ(value(), "2");
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "3", "vantelle.ini"));
    EXPECT_EQ(value(), "3");
    // The writes above came too soon after each other for timestamps to be relied on. Once the
    // stamp is settled, the kept parse may be used, and the next rewrite, again of the same size,
    // has to be noticed by the stamp.
    waitUntilSettled(iniPath);
    EXPECT_EQ(value(), "3");
    root.writeFile(iniPath, "[S]\nk=4\n");
    EXPECT_EQ(value(), "4");
    // Another run's save: a new file renamed over it.
    root.writeFile("c/windows/new.ini", "[S]\nk=5\n");
    // Here the path gets a different file, rather than new contents in the same one.
    std::filesystem::rename(root.path() / "c/windows/new.ini", root.path() / iniPath);
    EXPECT_EQ(value(), "5");
    std::filesystem::remove(root.path() / iniPath);
    EXPECT_EQ(value(), "");
}

// The id of a process that has ended.
pid_t goneProcess() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    // The child has been waited for, so its number no longer belongs to a process, not even to an
    // ended one still to be collected.
    return child;
}

// A temporary is named after its file, its writer's process id and six characters. It goes when
// that process is gone, or when it is old whatever the id says. Without an id, age alone decides.
// Names of another shape stay, even with a gone writer's id or an old date.
TEST_F(ProfileTest, WriteRemovesTheTemporariesOfSavesCutShort) {
    const std::string gone = std::to_string(goneProcess());
    // The test's own process serves as the writer that is still running.
    const std::string live = std::to_string(::getpid());
    const auto windows = root.path() / "c" / "windows";
    const auto makeFile = [&](const std::string& name, bool old) {
        root.writeFile("c/windows/" + name, "half");
        if (old) {
            // Set back an hour, as a file just made would count as one still being written.
            std::filesystem::last_write_time(
                windows / name,
                std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        }
    };
    const struct {
        std::string name;
        bool old;
        bool removed;
    } cases[] = {
        {".vantelle.ini." + gone + ".Ab12Cd", false, true},   // its writer is gone
        {".vantelle.ini." + live + ".Ab12Cd", false, false},  // a live writer's
        {".vantelle.ini." + live + ".Xy34Zw", true, true},    // older than any write takes
        {".vantelle.ini.Ab12Cd", false, false},  // an earlier version's, maybe still writing
        {".vantelle.ini.Xy34Zw", true, true},
        {".win.ini." + gone + ".Ab12Cd", false, false},  // another file's
        {".vantelle.ini.notes", true, false},            // no temporary
        {".vantelle.ini." + gone + ".Ab12Cd.bak", true, false},
    };
    // All files are made before the one write, since that single save has to sort out the whole
    // folder.
    for (const auto& c : cases) {
        makeFile(c.name, c.old);
    }
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "v", "vantelle.ini"));
    for (const auto& c : cases) {
        EXPECT_EQ(std::filesystem::exists(windows / c.name), !c.removed) << c.name;
    }
    EXPECT_EQ(root.readFile(iniPath), "[S]\nk=v\n");
}

TEST_F(ProfileTest, PathsGoThroughTheDriveView) {
    root.writeFile("c/Data/My.INI", "[S]\nk=v\n");
    char buffer[8];
    // The path differs in case from the file on disk, c/Data/My.INI, and must find it. The write
    // below must go to that same file, not to a second one spelled in capitals.
    GetPrivateProfileString("S", "k", "", buffer, sizeof buffer, "c:\\data\\my.ini");
    EXPECT_STREQ(buffer, "v");
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "w", "C:\\DATA\\MY.INI"));
    EXPECT_EQ(root.readFile("c/Data/My.INI"), "[S]\nk=w\n");
    // A missing folder is not created for the sake of a write.
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", "c:\\missing\\my.ini"));
}

TEST_F(ProfileTest, SystemProfileIsWinIniOfTheWindowsDirectory) {
    EXPECT_TRUE(WriteProfileString("Desktop", "Wallpaper", "c:\\windows\\vantelle.bmp"));
    EXPECT_EQ(root.readFile("c/windows/win.ini"),
              "[Desktop]\nWallpaper=c:\\windows\\vantelle.bmp\n");
    EXPECT_TRUE(WriteProfileString("Windows", "ScreenSaveTimeOut", "120"));
    EXPECT_EQ(GetProfileInt("windows", "screensavetimeout", 0), 120);
    char buffer[40];
    // The value c:\windows\vantelle.bmp has 23 characters: 10 for c:\windows, one backslash and 12
    // for the file name. The closing zero is not counted.
    EXPECT_EQ(GetProfileString("desktop", "wallpaper", "", buffer, sizeof buffer), 23);
    char directory[144];
    EXPECT_EQ(GetWindowsDirectory(directory, sizeof directory), 10);
    EXPECT_STREQ(directory, "C:\\WINDOWS");
}

TEST_F(ProfileTest, NullNamesListTheSectionsAndKeys) {
    root.writeFile(iniPath, "[S]\nalpha=1\nbeta=2\n[T]\n");
    char buffer[16];
    // A list holds the names, each closed by a zero, and one more zero at the end. The returned
    // length counts all but that last zero: "alpha" and "beta" with theirs make 6 + 5 = 11, so
    // length + 1 covers the whole list.
    int length = GetPrivateProfileString("s", nullptr, "", buffer, sizeof buffer, "vantelle.ini");
    EXPECT_EQ(std::string(buffer, length + 1), std::string("alpha\0beta\0\0", 12));
    length = GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, "vantelle.ini");
    EXPECT_EQ(std::string(buffer, length + 1), std::string("S\0T\0\0", 5));
    // Cut to the buffer, the list still ends with two zeros.
    length = GetPrivateProfileString("S", nullptr, "", buffer, 9, "vantelle.ini");
    // Two of the 9 bytes are kept for the closing zeros, which leaves 7: "alpha", its zero and the
    // "b" of "beta".
    EXPECT_EQ(length, 7);
    EXPECT_EQ(std::string(buffer, 9), std::string("alpha\0b\0\0", 9));
}

}  // namespace

namespace {

// A failed read must not pass for a missing file: a missing one has its
// defaults, one that cannot be read has none.
TEST_F(ProfileTest, ReadsTellAMissingFileFromOneThatCannotBeRead) {
    char buffer[8];
    // Reads the same key as a string and as a number and checks that both calls report the same
    // error, then returns it.
    const auto readError = [&](LPCSTR file) {
        GetPrivateProfileString("S", "k", "", buffer, sizeof buffer, file);
        const int stringError = lastProfileReadError();
        GetPrivateProfileInt("S", "k", 0, file);
        EXPECT_EQ(lastProfileReadError(), stringError) << file;
        return stringError;
    };
    EXPECT_EQ(readError("vantelle.ini"), ENOENT);
    // A missing folder counts as a missing file.
    EXPECT_EQ(readError("c:\\missing\\my.ini"), ENOENT);
    root.writeFile(iniPath, "[Other]\n");
    EXPECT_EQ(readError("vantelle.ini"), 0);  // read, though without the section
    std::filesystem::remove(root.path() / iniPath);
    std::filesystem::create_directories(root.path() / iniPath);
    EXPECT_EQ(readError("vantelle.ini"), EISDIR);
    ASSERT_TRUE(beginProfileWrites("vantelle.ini"));
    // An open series must not hide the read error either.
    EXPECT_EQ(readError("vantelle.ini"), EISDIR);
    endProfileWrites();
}

TEST_F(ProfileTest, NewSystemFilesAreReadableByAllAndOthersPrivate) {
    // The mode of a new file can depend on the process's umask, so it is fixed for this test and
    // put back at its end.
    const mode_t mask = ::umask(022);
    EXPECT_TRUE(WritePrivateProfileString("boot", "scrnsave.exe", "x", "system.ini"));
    EXPECT_TRUE(WriteProfileString("windows", "ScreenSaveTimeOut", "60"));
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "v", "vantelle.ini"));
    const auto mode = [&](const char* file) {
        struct stat status {};
        ::stat((root.path() / "c/windows" / file).c_str(), &status);
        // Keeps the permission bits and drops those that tell the kind of file.
        return status.st_mode & 07777;
    };
    EXPECT_EQ(mode("system.ini"), 0644u);
    EXPECT_EQ(mode("win.ini"), 0644u);
    EXPECT_EQ(mode("vantelle.ini"), 0600u);
    // A file there keeps its mode.
    ::chmod((root.path() / "c/windows/win.ini").c_str(), 0640);
    ::chmod((root.path() / "c/windows/vantelle.ini").c_str(), 0604);
    // The modes set above, 0640 and 0604, differ from those of new files, so a save that applied
    // the new-file mode again would be noticed.
    EXPECT_TRUE(WriteProfileString("windows", "ScreenSaveTimeOut", "120"));
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "w", "vantelle.ini"));
    EXPECT_EQ(mode("win.ini"), 0640u);
    EXPECT_EQ(mode("vantelle.ini"), 0604u);
    ::umask(mask);
}

TEST_F(ProfileTest, ALinkToAFileNotYetMadeGetsItsTargetMade) {
    const auto windows = root.path() / "c/windows";
    std::filesystem::create_directories(root.path() / "elsewhere");
    // The target is relative to the link's own folder, so it leads from c/windows up to the root
    // and into elsewhere. The folder exists but real.ini does not yet.
    std::filesystem::create_symlink("../../elsewhere/real.ini", windows / "vantelle.ini");
    // A link to itself, which can never be followed to a file.
    std::filesystem::create_symlink("loop.ini", windows / "loop.ini");
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "v", "vantelle.ini"));
    // The save has to replace the target; renaming a new file over the link's own name would have
    // turned the link into a plain file.
    EXPECT_TRUE(std::filesystem::is_symlink(windows / "vantelle.ini"));
    EXPECT_EQ(root.readFile("elsewhere/real.ini"), "[S]\nk=v\n");
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "w", "vantelle.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(windows / "vantelle.ini"));
    EXPECT_EQ(root.readFile("elsewhere/real.ini"), "[S]\nk=w\n");
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", "loop.ini"));
    EXPECT_EQ(lastProfileWriteError(), ELOOP);
}

// What another user's run may do with the files: a child process of the
// test as nobody, its checks ending it with the number of the first that
// failed (0 when all held).
class ProfileAsNobody : public ProfileTest {
  protected:
    void SetUp() override {
        ProfileTest::SetUp();
        const passwd* entry = ::getpwnam("nobody");
        // Changing owners and becoming another user take root's rights, so elsewhere these tests
        // are skipped, not failed.
        if (::geteuid() != 0 || entry == nullptr) {
            GTEST_SKIP() << "needs root and the user nobody";
        }
        nobody_ = entry->pw_uid;
        nogroup_ = entry->pw_gid;
        // nobody must be able to create and rename files in the folder. Otherwise a save could
        // fail for the folder's sake, and the tests would not show that the file's own owner and
        // mode decide.
        for (const auto& folder : {root.path(), root.path() / "c", root.path() / "c/windows"}) {
            ASSERT_EQ(::chown(folder.c_str(), nobody_, nogroup_), 0);
        }
    }

    // Forks, gives up root in the child and returns what the checks returned there. 100 means the
    // ids could not be changed and 101 that the child did not exit normally. What the checks find
    // out can come back through the exit status alone, so they must return a small number.
    template <class Checks>
    int runAsNobody(Checks checks) {
        const pid_t child = ::fork();
        if (child == 0) {
            // The groups go first: once the user id is no longer root's, the process may not
            // change them. All three ids are set, so there is no saved one to go back to root
            // with.
            if (::setresgid(nogroup_, nogroup_, nogroup_) != 0 || ::setgroups(0, nullptr) != 0 ||
                ::setresuid(nobody_, nobody_, nobody_) != 0) {
                ::_exit(100);
            }
            ::_exit(checks());
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
    }

    void ownFile(const char* relative, uid_t owner, gid_t group, mode_t mode) {
        ASSERT_EQ(::chown((root.path() / relative).c_str(), owner, group), 0);
        ASSERT_EQ(::chmod((root.path() / relative).c_str(), mode), 0);
    }

    // Both are filled in by SetUp from the entry of nobody.
    uid_t nobody_ = 0;
    gid_t nogroup_ = 0;
};

TEST_F(ProfileAsNobody, AFileItMayNotWriteIsNotReplacedBehindItsBack) {
    const std::string before = "[S]\nk=old\n";
    struct {
        const char* name;
        // Owner 0 is root, so in the second case nobody has just the read right that mode 0644
        // gives to others.
        uid_t owner;
        mode_t mode;
    } cases[] = {{"its own file made read-only", nobody_, 0444},
                 {"another user's file it may read", 0, 0644}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        root.writeFile(iniPath, before);
        ownFile(iniPath, c.owner, nogroup_, c.mode);
        EXPECT_EQ(runAsNobody([] {
                      if (WritePrivateProfileString("S", "k", "new", "vantelle.ini")) {
                          return 1;
                      }
                      // The last error is kept in the child's own memory, so it has to be checked
                      // here and not after runAsNobody returns.
                      return lastProfileWriteError() == EACCES ? 0 : 2;
                  }),
                  0);
        EXPECT_EQ(root.readFile(iniPath), before);
    }
}

TEST_F(ProfileAsNobody, AFileItCannotReadIsAnErrorNotAMissingFile) {
    root.writeFile(iniPath, "[S]\nk=v\n");
    // Mode 0 bars even the owner from reading, as long as the owner is not root.
    ownFile(iniPath, nobody_, nogroup_, 0);
    EXPECT_EQ(runAsNobody([] {
                  char buffer[8];
                  GetPrivateProfileString("S", "k", "", buffer, sizeof buffer, "vantelle.ini");
                  if (lastProfileReadError() != EACCES) {
                      return 1;
                  }
                  return WritePrivateProfileString("S", "k", "w", "vantelle.ini") ? 2 : 0;
              }),
              0);
}

// A save by root (sudo vantelle /c) leaves the user's file the user's.
TEST_F(ProfileAsNobody, ASaveKeepsTheFilesOwnerGroupAndMode) {
    root.writeFile(iniPath, "[S]\nk=v\n");
    ownFile(iniPath, nobody_, nogroup_, 0600);
    // The test process is root here, so a replacement file would belong to root unless the save
    // gives it the old owner and group.
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "w", "vantelle.ini"));
    struct stat status {};
    ASSERT_EQ(::stat((root.path() / iniPath).c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, nobody_);
    EXPECT_EQ(status.st_gid, nogroup_);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    // The user the file belongs to must still be able to read what root saved.
    EXPECT_EQ(runAsNobody([] {
                  char buffer[8];
                  GetPrivateProfileString("S", "k", "", buffer, sizeof buffer, "vantelle.ini");
                  return lstrcmp(buffer, "w") == 0 ? 0 : 1;
              }),
              0);
}

// A file whose group it is in no longer: keeping the group fails, and so
// does the save, rather than hand the file to another group.
TEST_F(ProfileAsNobody, ASaveThatCannotKeepTheGroupIsRefusedWithTheReason) {
    const std::string before = "[S]\nk=v\n";
    root.writeFile(iniPath, before);
    // Mode 0666 lets nobody read and write the file, so the group is the one obstacle. The child
    // has dropped its extra groups and is not in group 0, so it may not give a new file that
    // group, and the save ends with EPERM.
    ownFile(iniPath, nobody_, 0, 0666);
    EXPECT_EQ(runAsNobody([] {
                  if (WritePrivateProfileString("S", "k", "w", "vantelle.ini")) {
                      return 1;
                  }
                  return lastProfileWriteError() == EPERM ? 0 : 2;
              }),
              0);
    EXPECT_EQ(root.readFile(iniPath), before);
}

}  // namespace
