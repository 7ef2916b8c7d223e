#include "shell/password_encoding.h"

#include <cstring>

bool isStorable(BYTE byte) {
    if (byte >= 0x21 && byte <= 0x7E) {
        return byte != '[' && byte != ']' && byte != '=';
    }
    return byte == 0x91 || byte == 0x92 || byte >= 0xA0;
}

int xorIfStorable(BYTE& byte, unsigned operand) {
    const BYTE result = static_cast<BYTE>(byte ^ (operand & 0xFF));
    if (!isStorable(result)) {
        return 0;
    }
    byte = result;
    return 1;
}

namespace {

// One byte of a pass: the length, then the end constant at the pass's first
// byte, or the position and the neighbour the pass has just rewritten.
void scrambleByte(LPSTR text, std::size_t length, std::size_t i, std::size_t start,
                  std::size_t neighbour) {
    BYTE byte = static_cast<BYTE>(text[i]);
    xorIfStorable(byte, static_cast<unsigned>(length));
    if (i == start) {
        xorIfStorable(byte, passwordEndConstant);
    } else {
        xorIfStorable(byte, static_cast<unsigned>(i));
        xorIfStorable(byte, static_cast<BYTE>(text[neighbour]));
    }
    text[i] = static_cast<char>(byte);
}

}  // namespace

void scramblePassword(LPSTR text) {
    const std::size_t length = std::strlen(text);
    if (length == 0) {
        return;
    }
    for (std::size_t i = 0; i < length; ++i) {
        scrambleByte(text, length, i, 0, i - 1);
    }
    if (length < 2) {
        return;
    }
    for (std::size_t i = length; i-- > 0;) {
        scrambleByte(text, length, i, length - 1, i + 1);
    }
}

void encodePassword(LPSTR text) {
    AnsiUpper(text);
    scramblePassword(text);
}
