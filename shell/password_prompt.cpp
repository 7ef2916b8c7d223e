#include "shell/password_prompt.h"

// Until the prompt exists a protected saver refuses every close request, so
// it never closes unguarded.
int runPasswordPrompt(HWND) {
    return 0;
}
