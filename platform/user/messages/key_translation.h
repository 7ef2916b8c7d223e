// The characters that keys make on a US keyboard.
#pragma once

#include <optional>

namespace user {

// What the key gives with the Shift, Ctrl and Caps Lock state of now.
std::optional<char> characterOfKey(int virtualKey);

}  // namespace user
