// The task's module-level values that the shell sets at start-up and many
// modules read: the instance, the settings section name, the help message and
// the saver window.
#pragma once

#include "platform/win.h"

constexpr int appSectionNameSize = 40;

struct AppGlobals {
    HINSTANCE appInstance;
    char appSectionName[appSectionNameSize];
    UINT helpRequestMessage;  // 0 when registering the message failed
    HWND saverWindowHandle;   // stays 0 in configuration mode

    void reset();
};

extern AppGlobals app;
