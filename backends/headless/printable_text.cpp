#include "backends/headless/printable_text.h"

#include <cstdio>

namespace headless {

namespace {

bool isContinuation(unsigned char byte) {
    return byte >= 0x80 && byte <= 0xBF;
}

// The length of the well-formed UTF-8 sequence of a character from U+00A0
// at the start of text (C1 controls, U+0080 to U+009F, left out); 0 when
// there is none.
std::size_t printableSequenceLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[i]))) {
            return 0;
        }
    }
    const bool c1Control = lead == 0xC2 && static_cast<unsigned char>(text[1]) <= 0x9F;
    return c1Control ? 0 : length;
}

}  // namespace

std::string printableText(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text[0]);
        std::size_t length = byte >= 0x20 && byte < 0x7F ? 1 : 0;
        if (byte >= 0x80) {
            length = printableSequenceLength(text);
        }
        if (length > 0) {
            out.append(text.substr(0, length));
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
            length = 1;
        }
        text.remove_prefix(length);
    }
    return out;
}

}  // namespace headless
