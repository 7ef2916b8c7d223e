/*
 * Lower-cases text in place, up to its terminating null.
 */
#include "settings/ascii_case.h"

void lowerAsciiLetters(LPSTR text) {
    for (char* c = text; *c != '\0'; ++c) {
        if (*c >= 'A' && *c <= 'Z') {
            *c = static_cast<char>(*c - 'A' + 'a');
        }
    }
}
