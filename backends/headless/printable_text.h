// Text from the command line or a script, fit to echo in a one-line message:
// control characters (and bytes that are no UTF-8) shown escaped as \xHH, so
// a bad line can neither break the message nor drive the terminal.
#pragma once

#include <string>
#include <string_view>

namespace headless {

std::string printableText(std::string_view text);

}  // namespace headless
