#include "platform/kernel/ansi_case.h"

namespace kernel {

namespace {

// Letters of the upper half whose cases are not 0x20 apart.
struct CasePair {
    unsigned char lower;
    unsigned char upper;
};
constexpr CasePair scatteredPairs[] = {{0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}};

// a-z and the accented letters 0xE0-0xFE; 0xF7 is the division sign.
bool isRegularLower(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
}

bool isRegularUpper(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}

}  // namespace

unsigned char ansiToUpper(unsigned char c) {
    if (isRegularLower(c)) {
        return static_cast<unsigned char>(c - 0x20);
    }
    for (const CasePair& pair : scatteredPairs) {
        if (c == pair.lower) {
            return pair.upper;
        }
    }
    return c;
}

unsigned char ansiToLower(unsigned char c) {
    if (isRegularUpper(c)) {
        return static_cast<unsigned char>(c + 0x20);
    }
    for (const CasePair& pair : scatteredPairs) {
        if (c == pair.upper) {
            return pair.lower;
        }
    }
    return c;
}

}  // namespace kernel
