/*
 * Checks how passwords are hashed and matched, using helpers that return the stored form as a
 * string. Hashes of one password differ by their salt, so matching goes through passwordMatches
 * and not through comparing texts. The scrambled form and the empty password are covered as well.
 */
#include "shell/password_hash.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/shell/password_profile.h"

namespace {

using testing_support::encodedPassword;
using testing_support::hashedPassword;

TEST(PasswordHash, IsASaltedYescryptHashOfTheUpperCasedPassword) {
    const std::string first = hashedPassword("Secret");
    const std::string second = hashedPassword("Secret");
    EXPECT_EQ(first.rfind("$y$", 0), 0u) << first;
    EXPECT_NE(first, second);
    EXPECT_EQ(first.find("Secret"), std::string::npos);
    // Both hashes have to accept the password, although their texts differ.
    for (const std::string& stored : {first, second}) {
        EXPECT_TRUE(passwordMatches("secret", stored.c_str()));
        EXPECT_TRUE(passwordMatches("SECRET", stored.c_str()));
        EXPECT_FALSE(passwordMatches("secret1", stored.c_str()));
        EXPECT_FALSE(passwordMatches("", stored.c_str()));
    }
}

TEST(PasswordHash, PasswordsTheOldFormMixedUpAreTwo) {
    // The rest proves something only if the scrambled form really gives both passwords one text,
    // so the test stops here otherwise.
    ASSERT_EQ(encodedPassword("a b"), encodedPassword("a#b"));
    const std::string stored = hashedPassword("a b");
    EXPECT_TRUE(passwordMatches("A B", stored.c_str()));
    EXPECT_FALSE(passwordMatches("a#b", stored.c_str()));
}

TEST(PasswordHash, AValueInTheOldFormStillMatchesItsPassword) {
    const struct {
        const char* password;
        const char* typed;
        bool matches;
    } cases[] = {
        {"Secret", "secret", true},
        {"Secret", "secrets", false},
        {"12345678901234567890", "12345678901234567890", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(passwordMatches(c.typed, encodedPassword(c.password).c_str()), c.matches)
            << c.password << " / " << c.typed;
    }
}

TEST(PasswordHash, AnEmptyPasswordIsStoredAsNoneAndMatchesOnlyAnEmptyEntry) {
    // Filled beforehand, so an empty result shows that hashPassword wrote it and did not just
    // leave the buffer alone.
    char stored[storedPasswordSize] = "left over";
    EXPECT_TRUE(hashPassword("", stored));
    EXPECT_STREQ(stored, "");
    EXPECT_TRUE(passwordMatches("", ""));
    EXPECT_FALSE(passwordMatches(" ", ""));
}

}  // namespace
