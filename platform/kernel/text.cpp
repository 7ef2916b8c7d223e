// The text helpers of the API: bounded copy, length, comparison, case.
#include "platform/kernel/ansi_case.h"
#include "platform/kernel/kernel.h"

namespace {

int sign(int difference) {
    return (difference > 0) - (difference < 0);
}

template <class Fold>
int compareFolded(LPCSTR a, LPCSTR b, Fold fold) {
    const auto* left = reinterpret_cast<const unsigned char*>(a != nullptr ? a : "");
    const auto* right = reinterpret_cast<const unsigned char*>(b != nullptr ? b : "");
    while (*left != 0 && fold(*left) == fold(*right)) {
        ++left;
        ++right;
    }
    return sign(static_cast<int>(fold(*left)) - static_cast<int>(fold(*right)));
}

template <class Convert>
LPSTR convertInPlace(LPSTR text, Convert convert) {
    if (text == nullptr) {
        return nullptr;
    }
    for (char* c = text; *c != 0; ++c) {
        *c = static_cast<char>(convert(static_cast<unsigned char>(*c)));
    }
    return text;
}

}  // namespace

LPSTR lstrcpyn(LPSTR dst, LPCSTR src, int size) {
    if (dst == nullptr || size <= 0) {
        return dst;
    }
    int copied = 0;
    if (src != nullptr) {
        while (copied < size - 1 && src[copied] != 0) {
            dst[copied] = src[copied];
            ++copied;
        }
    }
    dst[copied] = 0;
    return dst;
}

int lstrlen(LPCSTR text) {
    int length = 0;
    if (text != nullptr) {
        while (text[length] != 0) {
            ++length;
        }
    }
    return length;
}

int lstrcmp(LPCSTR a, LPCSTR b) {
    return compareFolded(a, b, [](unsigned char c) { return c; });
}

// Folding to lower case sorts "_" and the other signs between "Z" and "a"
// before the letters, as the old sorted lists showed them.
int lstrcmpi(LPCSTR a, LPCSTR b) {
    return compareFolded(a, b, kernel::ansiToLower);
}

LPSTR AnsiUpper(LPSTR text) {
    return convertInPlace(text, kernel::ansiToUpper);
}

LPSTR AnsiLower(LPSTR text) {
    return convertInPlace(text, kernel::ansiToLower);
}
