/*
 * Checks the in-place scrambling of passwords, from the single exclusive-or step up to whole
 * texts. scrambled and encoded each work on their own copy, so their results can be compared with
 * fixed bytes and with each other. The rule that ties the tests together is isStorable: no step
 * may write a byte that a profile value cannot hold.
 */
#include "shell/password_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string scrambled(std::string text) {
    // The parameter is a copy, so the function may overwrite it in place without touching the
    // caller's text.
    scramblePassword(text.data());
    return text;
}

std::string encoded(std::string text) {
    encodePassword(text.data());
    return text;
}

TEST(PasswordEncoding, StoredFormsForTheEndConstant) {
    const struct {
        const char* plain;
        const char* stored;
    } cases[] = {
        {"", ""},
        {"A", "\xAD"},  // forward pass only: a backward pass would give "A" back
        {"AB", "A\xED"},
        {"SECRET",
         "\xFA"
         "D\xB9\xBCS\xFC"},
        {"VANTELLE", "I\xF2\xFBN\xA5\xA9L\xE8"},
        {"P@SS W0RD", "\xBD\xACX\xF7\xAAw%Kx"},
        {"\xC9T\xC9", "$$W"},
        {"12345678901234567890",
         "&\xFA\xFE\"\xC8\xC4*\xE2\xE4,\xC8\xDC"
         "8\xF0\xF0,\xDC\xD4%\xE8"},
    };
    for (const auto& c : cases) {
        const std::string result = scrambled(c.plain);
        EXPECT_EQ(result, c.stored) << c.plain;
        EXPECT_EQ(result.size(), std::string(c.plain).size()) << c.plain;
    }
}

TEST(PasswordEncoding, LetterCaseDoesNotMatter) {
    EXPECT_EQ(encoded("Secret1"), encoded("SECRET1"));
    // Encoding small letters equals scrambling capitals: encodePassword raises the letters first
    // and then scrambles.
    EXPECT_EQ(encoded("secret1"), scrambled("SECRET1"));
    EXPECT_EQ(encoded("\xE9t\xE9"), scrambled("\xC9T\xC9"));  // ANSI letters too
    EXPECT_NE(encoded("secret1"), encoded("secret2"));
}

TEST(PasswordEncoding, NoStepWritesAByteAProfileValueCannotHold) {
    for (int start = 0; start < 256; ++start) {
        for (unsigned operand = 0; operand < 256; ++operand) {
            BYTE byte = static_cast<BYTE>(start);
            const int changed = xorIfStorable(byte, operand);
            // The byte changes only when the result can be stored. For 'A', 0x41, and the operand
            // 0x61 the result would be 0x20, a space, so the call answers 0 and the byte stays
            // 'A'.
            ASSERT_EQ(changed == 1, isStorable(static_cast<BYTE>(start ^ operand)))
                << start << " ^ " << operand;
            ASSERT_TRUE(changed ? isStorable(byte) : byte == start) << start << " ^ " << operand;
        }
    }
    for (const char* never : {"\x01", " ", "[", "]", "=", "\x7F", "\x90", "\x93", "\x9F"}) {
        EXPECT_FALSE(isStorable(static_cast<BYTE>(never[0]))) << int(BYTE(never[0]));
    }
    for (const char* always : {"!", "~", "A", "\x91", "\x92", "\xA0", "\xFF"}) {
        EXPECT_TRUE(isStorable(static_cast<BYTE>(always[0]))) << int(BYTE(always[0]));
    }
}

TEST(PasswordEncoding, StorablePasswordsStayStorableAtEveryLength) {
    std::string password;
    for (int length = 1; length <= 20; ++length) {
        // Adds one of ten characters each round: length 1 takes '9', length 10 takes 'Z'. The
        // literal is split because an A straight after \xFF would be read as part of the escape.
        password += static_cast<char>(
            "Z9!~\x91\xA0\xFF"
            "AQ$"[length % 10]);
        const std::string result = scrambled(password);
        ASSERT_EQ(result.size(), password.size());
        for (char c : result) {
            EXPECT_TRUE(isStorable(static_cast<BYTE>(c))) << password << " gave " << int(BYTE(c));
        }
    }
}

}  // namespace
