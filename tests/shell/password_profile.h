// The profile file of a password-protected saver, made in code.
#pragma once

#include <string>

#include "shell/password_encoding.h"
#include "shell/password_hash.h"

namespace testing_support {

// The password as the profile file stores it.
inline std::string hashedPassword(const char* password) {
    char stored[storedPasswordSize] = {};
    hashPassword(password, stored);
    return stored;
}

// The password in the scrambled form of earlier versions.
inline std::string encodedPassword(const char* password) {
    char encoded[32] = {};
    copyText(encoded, password);
    encodePassword(encoded);
    return encoded;
}

enum class PasswordForm { hashed, encoded };

// vantelle.ini with the protection flag and, unless password is null, that
// password stored in the form given.
inline std::string passwordProfile(const char* password, int pwProtected,
                                   PasswordForm form = PasswordForm::hashed) {
    std::string profile =
        "[ScreenSaver.Vantelle]\nPWProtected=" + std::to_string(pwProtected) + "\n";
    if (password != nullptr) {
        profile +=
            "[ScreenSaver]\nPassword=" +
            (form == PasswordForm::hashed ? hashedPassword(password) : encodedPassword(password)) +
            "\n";
    }
    return profile;
}

}  // namespace testing_support
