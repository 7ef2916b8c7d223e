#include "shell/configuration_mode.h"

#include "shell/app_globals.h"

// Until the configuration dialog exists this mode shows nothing and ends as a
// completed configuration run does.
int runConfiguration(HINSTANCE, int) {
    app.saverWindowHandle = HWND();
    return 1;
}
