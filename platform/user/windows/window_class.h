// Registered window classes, the program's and the system's.
#pragma once

#include <string>

#include "platform/user/user.h"

namespace user {

struct WindowClass {
    ATOM atom = 0;
    std::string name;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    int classExtraBytes = 0;
    int windowExtraBytes = 0;
    HINSTANCE instance;
    HICON icon;
    HCURSOR cursor;
    HBRUSH background;
    bool system = false;
};

// Finds a class by name without regard to case, registering the system's
// classes first if that has not happened since the last reset.
const WindowClass* findClass(LPCSTR name);
// Registers a class of the window manager itself: not subject to fault
// injection and never unregistered.
ATOM registerSystemClass(const WNDCLASS& windowClass);
void clearClasses();

}  // namespace user
