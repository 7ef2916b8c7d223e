/*
 * Checks the text calls at the bytes and sizes where they could go wrong: case changes above
 * ASCII, the order of unlike strings, and copies into short buffers. Null stands for an empty
 * string in comparing, copying and measuring, while AnsiUpper hands it back.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/kernel.h"

namespace {

TEST(AnsiCase, UpperAndLowerFollowTheAnsiCodePage) {
    // No single offset links the pairs: 0xE0 and 0xC0 are 0x20 apart, 0x9A and 0x8A 0x10, 0xFF and
    // 0x9F 0x60.
    struct {
        unsigned char lower;
        unsigned char upper;
    } pairs[] = {{'a', 'A'},   {'z', 'Z'},   {0xE0, 0xC0}, {0xE9, 0xC9}, {0xFE, 0xDE},
                 {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}};
    for (const auto& pair : pairs) {
        char text[2] = {static_cast<char>(pair.lower), 0};
        AnsiUpper(text);
        EXPECT_EQ(static_cast<unsigned char>(text[0]), pair.upper) << int(pair.lower);
        // Lowers the result of the step above, so each pair is checked both ways.
        AnsiLower(text);
        EXPECT_EQ(static_cast<unsigned char>(text[0]), pair.lower) << int(pair.upper);
    }
    // Bytes without a case partner stay: the division and multiplication
    // signs, sharp s, micro, digits and signs.
    for (int unchanged : {0xF7, 0xD7, 0xDF, 0xB5, int('1'), int('['), 0x80}) {
        char text[2] = {static_cast<char>(unchanged), 0};
        AnsiUpper(text);
        EXPECT_EQ(static_cast<unsigned char>(text[0]), unchanged) << unchanged;
        AnsiLower(text);
        EXPECT_EQ(static_cast<unsigned char>(text[0]), unchanged) << unchanged;
    }
    EXPECT_EQ(AnsiUpper(nullptr), nullptr);
}

TEST(AnsiCase, LstrcmpiComparesWithoutCaseInTheCodePage) {
    EXPECT_EQ(lstrcmpi("/S", "/s"), 0);
    EXPECT_EQ(lstrcmpi("caf\xE9", "CAF\xC9"), 0);
    EXPECT_EQ(lstrcmpi("\xFF", "\x9F"), 0);
    // '_' is 0x5F, between 'B' (0x42) and 'b' (0x62), so comparing upper-cased bytes would turn
    // this order round.
    EXPECT_LT(lstrcmpi("a_b", "ab"), 0);  // signs before letters
    EXPECT_LT(lstrcmpi("ab", "abc"), 0);
    EXPECT_GT(lstrcmpi("b", "A"), 0);
    EXPECT_NE(lstrcmp("a", "A"), 0);
    EXPECT_LT(lstrcmp("a", "\xE0"), 0);  // bytes compare unsigned
    EXPECT_EQ(lstrcmpi(nullptr, ""), 0);
}

TEST(BoundedCopy, CopiesAtMostSizeLessOneAndTerminates) {
    char buffer[6] = "xxxxx";
    EXPECT_STREQ(lstrcpyn(buffer, "abcdefgh", sizeof buffer), "abcde");
    EXPECT_STREQ(copyText(buffer, "ab"), "ab");
    EXPECT_STREQ(lstrcpyn(buffer, nullptr, sizeof buffer), "");
    buffer[0] = 'q';
    // A size of 0 leaves no room even for the terminator, so the buffer must stay untouched.
    lstrcpyn(buffer, "zz", 0);
    EXPECT_EQ(buffer[0], 'q');
    EXPECT_EQ(lstrlen("abc"), 3);
    EXPECT_EQ(lstrlen(nullptr), 0);
}

}  // namespace
