// Text the desktop gives in UTF-8 as the program's ANSI characters.
#pragma once

#include <vector>

namespace text {

// The Latin-1 range of UTF-8 passes as its bytes; anything else is dropped.
std::vector<char> ansiOf(const char* utf8);

}  // namespace text
