// The password prompt that guards the closing of a protected saver.
#pragma once

#include "platform/win.h"

// Runs the prompt modally over window: 1 only when the password matched; 0
// when it was cancelled, wrong, or the prompt could not be shown.
int runPasswordPrompt(HWND window);
