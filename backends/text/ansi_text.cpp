/*
 * Turns UTF-8 into single bytes up to U+00FF, with no terminating zero in the result.
 */
#include "backends/text/ansi_text.h"

namespace text {

std::vector<char> ansiOf(const char* utf8) {
    std::vector<char> out;
    for (const auto* p = reinterpret_cast<const unsigned char*>(utf8); *p;) {
        if (*p < 0x80) {
            out.push_back(static_cast<char>(*p++));
        } else if ((*p == 0xC2 || *p == 0xC3) && (p[1] & 0xC0) == 0x80) {
            // For C3 A9, 3 shifted by six gives C0, and 29 from the second byte makes E9.
            out.push_back(static_cast<char>(((p[0] & 0x03) << 6) | (p[1] & 0x3F)));
            p += 2;
        } else {
            ++p;
            while ((*p & 0xC0) == 0x80)
                ++p;
        }
    }
    return out;
}

}  // namespace text
