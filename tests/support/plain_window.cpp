#include "tests/support/plain_window.h"

namespace testing_support {

HWND createPlainWindow(int width, int height) {
    static const char className[] = "PlainWindow";
    // Registered on every call: a platform started afresh has forgotten it.
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.lpszClassName = className;
    RegisterClass(&windowClass);
    return CreateWindow(className, "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, HWND{}, HMENU{},
                        HINSTANCE{}, nullptr);
}

}  // namespace testing_support
