/*
 * Checks how host file names become names of at most eight characters with an extension of at most
 * three, and how patterns match them. shortNamesOf takes a whole folder's entries at once, because
 * an alias depends on the names around it, and returns one short name for each entry at the same
 * position. The lists given to it here are in byte order, with capitals before small letters.
 */
#include "platform/kernel/dos_names.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(ShortNames, ValidNamesStandForThemselves) {
    for (const char* name : {"a", "PHOTO.BMP", "photo.bmp", "12345678.123", "A~1", "x_y-z!.$$$"}) {
        EXPECT_TRUE(kernel::isValidShortName(name)) << name;
    }
    // Refused are the empty name, the two dot entries, parts that are too long, a second dot, a
    // space, an empty stem or extension, and characters such as "+" or those beyond ASCII.
    for (const char* name : {"", ".", "..", "123456789", "a.1234", "a.b.c", "a b", "a.", ".bmp",
                             "a+b", "\xC3\xA4.bmp"}) {
        EXPECT_FALSE(kernel::isValidShortName(name)) << name;
    }
}

std::vector<kernel::HostName> filesNamed(const std::vector<std::string>& names) {
    std::vector<kernel::HostName> files;
    for (const std::string& name : names) {
        files.push_back({name, false});
    }
    return files;
}

TEST(ShortNames, AliasesAreUniqueAndFollowSortedOrder) {
    const std::vector<std::string> hostNames = {
        "HOLIDA~1.JPG",  // a real name that looks like an alias keeps it
        "Holiday Alps.jpg", "Holiday Beach.jpg", "Holiday Coast.jpeg", "a+b.txt",
        "holiday.jpg",      "noextension.",      "\xC3\xA4rger.bmp"};
    // HOLIDA~1.JPG is taken by a real file, so "Holiday Alps.jpg" starts at ~2. "Holiday
    // Coast.jpeg" gets the extension JPG and so continues the same numbers with ~4. A character
    // that can't be used becomes one underscore, even when it takes two bytes in UTF-8.
    const std::vector<std::string> expected = {"HOLIDA~1.JPG", "HOLIDA~2.JPG", "HOLIDA~3.JPG",
                                               "HOLIDA~4.JPG", "A_B~1.TXT",    "HOLIDAY.JPG",
                                               "NOEXTE~1",     "_RGER~1.BMP"};
    EXPECT_EQ(kernel::shortNamesOf(filesNamed(hostNames)), expected);
}

TEST(ShortNames, ManyAliasesOfOneStemStayUniqueAndEightCharacters) {
    std::vector<std::string> hostNames;
    for (int i = 0; i < 120; ++i) {
        hostNames.push_back("Summer Picture " + std::to_string(1000 + i) + ".jpg");
    }
    const auto shortNames = kernel::shortNamesOf(filesNamed(hostNames));
    EXPECT_EQ(std::set<std::string>(shortNames.begin(), shortNames.end()).size(), hostNames.size());
    EXPECT_EQ(shortNames[0], "SUMMER~1.JPG");
    // The stem gives way as the number grows, so that stem, tilde and digits stay within eight: 6
    // + 1 + 1, then 5 + 1 + 2, then 4 + 1 + 3.
    EXPECT_EQ(shortNames[9], "SUMME~10.JPG");
    EXPECT_EQ(shortNames[119], "SUMM~120.JPG");
    for (const auto& name : shortNames) {
        EXPECT_TRUE(kernel::isValidShortName(name)) << name;
    }
}

// Host pictures show with the extensions the program looks for: JPEG as
// ".jpg" and PNG, which the IMJ library reads, as ".imj". A name the host
// really has keeps it; folders keep their own extensions.
TEST(ShortNames, HostPictureKindsShowWithTheProgramsExtensions) {
    const std::vector<kernel::HostName> entries = {
        {"Holiday Beach.JPEG", false}, {"OLD.PNG", false},         {"Shot.png", false},
        {"album.png", true},           {"photo.JPE", false},       {"photo.jpeg", false},
        {"photo.jpg", false},          {"shot.imj", false},        {"sunset.Jpeg", false},
        {"sunset.wav", false},         {"verylongname.png", false}};
    // "Shot.png" would be SHOT.IMJ, but a later entry really has that name, so real names must be
    // known before aliases are given out. "photo.JPE" and "photo.jpeg" yield to "photo.jpg" in the
    // same way, while "OLD.PNG" and "sunset.Jpeg" find their new names free and need no number.
    const std::vector<std::string> expected = {
        "HOLIDA~1.JPG", "OLD.IMJ",  "SHOT~1.IMJ", "ALBUM.PNG",  "PHOTO~1.JPG", "PHOTO~2.JPG",
        "PHOTO.JPG",    "SHOT.IMJ", "SUNSET.JPG", "SUNSET.WAV", "VERYLO~1.IMJ"};
    EXPECT_EQ(kernel::shortNamesOf(entries), expected);
}

TEST(ShortNames, PatternsMatchAsDosDoes) {
    struct {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.bmp", "PHOTO.BMP", true},
        {"*.BMP", "photo.bmp", true},
        {"*.bmp", "PHOTO.BM", false},
        {"*.*", "README", true},
        {"*", "A.B", true},
        {"?.pic", "B.PIC", true},
        {"?.pic", "AB.PIC", false},
        {"a*.jpg", "ABC.JPG", true},
        {"a*.jpg", "BA.JPG", false},
        {"photo.bmp", "PHOTO.BMP", true},
        {"photo", "PHOTO.BMP", false},
        {"ab??.*", "AB.X", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kernel::matchesPattern(c.pattern, c.name), c.matches)
            << c.pattern << " " << c.name;
    }
    EXPECT_TRUE(kernel::matchesEveryName("*.*"));
    EXPECT_FALSE(kernel::matchesEveryName("*.bmp"));
}

}  // namespace
