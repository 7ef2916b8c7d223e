// The profile file of a password-protected saver, made in code.
#pragma once

#include <string>

#include "shell/password_encoding.h"

namespace testing_support {

// vantelle.ini with the protection flag and, unless password is null, that
// password stored in its encoded form.
inline std::string passwordProfile(const char* password, int pwProtected) {
    std::string profile =
        "[ScreenSaver.Vantelle]\nPWProtected=" + std::to_string(pwProtected) + "\n";
    if (password != nullptr) {
        char encoded[32] = {};
        copyText(encoded, password);
        encodePassword(encoded);
        profile += std::string("[ScreenSaver]\nPassword=") + encoded + "\n";
    }
    return profile;
}

}  // namespace testing_support
