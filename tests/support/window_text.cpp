#include "tests/support/window_text.h"

namespace testing_support {

std::string windowText(HWND window) {
    char text[256] = {};
    GetWindowText(window, text, sizeof text);
    return text;
}

}  // namespace testing_support
