#include "shell/password_hash.h"

#include <crypt.h>
#include <string.h>

#include <cstring>
#include <memory>

#include "shell/password_encoding.h"

namespace {

constexpr const char* hashPrefix = "$y$";

// An old scrambled value keeps the password's length, at most 20 bytes.
bool isHash(LPCSTR stored) {
    return std::strncmp(stored, hashPrefix, std::strlen(hashPrefix)) == 0 &&
           std::strlen(stored) > static_cast<std::size_t>(maxPasswordLength);
}

// crypt_r's work area holds the password's derived state: it is wiped and
// freed on every path.
struct CryptArea {
    std::unique_ptr<crypt_data> data = std::make_unique<crypt_data>();
    ~CryptArea() { explicit_bzero(data.get(), sizeof *data); }
};

struct UpperCased {
    char text[passwordBufferSize];
    explicit UpperCased(LPCSTR typed) {
        copyText(text, typed);
        AnsiUpper(text);
    }
    ~UpperCased() { explicit_bzero(text, sizeof text); }
};

// Every byte is compared, so the time taken tells nothing of where a
// mismatch lies.
bool sameText(LPCSTR a, LPCSTR b) {
    const std::size_t length = std::strlen(a);
    if (length != std::strlen(b)) {
        return false;
    }
    unsigned char difference = 0;
    for (std::size_t i = 0; i < length; ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

bool matchesHash(LPCSTR typed, LPCSTR stored) {
    const UpperCased password(typed);
    CryptArea area;
    const char* hashed = crypt_r(password.text, stored, area.data.get());
    return hashed != nullptr && sameText(hashed, stored);
}

bool matchesOldForm(LPCSTR typed, LPCSTR stored) {
    char encoded[passwordBufferSize];
    copyText(encoded, typed);
    encodePassword(encoded);
    const bool match = lstrcmpi(stored, encoded) == 0;
    explicit_bzero(encoded, sizeof encoded);
    return match;
}

}  // namespace

bool hashPassword(LPCSTR typed, char (&stored)[storedPasswordSize]) {
    stored[0] = '\0';
    if (typed[0] == '\0') {
        return true;
    }
    // No random bytes given: libcrypt takes them from the system's source.
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    if (crypt_gensalt_rn(hashPrefix, 0, nullptr, 0, salt, sizeof salt) == nullptr) {
        return false;
    }
    const UpperCased password(typed);
    CryptArea area;
    const char* hashed = crypt_r(password.text, salt, area.data.get());
    if (hashed == nullptr || !isHash(hashed) ||
        std::strlen(hashed) >= static_cast<std::size_t>(storedPasswordSize)) {
        return false;
    }
    copyText(stored, hashed);
    return true;
}

bool passwordMatches(LPCSTR typed, LPCSTR stored) {
    return isHash(stored) ? matchesHash(typed, stored) : matchesOldForm(typed, stored);
}
