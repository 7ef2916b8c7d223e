// The texts of the string table that the settings store and the dialogs use,
// each in a buffer of its own size.
#pragma once

#include "platform/win.h"

struct ProgramStrings {
    char pwProtectedKey[22];
    char profileFileName[13];
    char passwordSection[22];
    char passwordKey[16];
    char passwordsDifferText[255];
    char changePasswordCaption[30];
    char oldPasswordWrongText[255];
    char helpFailedText[255];
    char helpFileName[13];

    void reset();
};

extern ProgramStrings programStrings;

// Loads every text above from the resources of app.appInstance; a text longer
// than its buffer is cut to the buffer's size less one.
void loadStrings();
