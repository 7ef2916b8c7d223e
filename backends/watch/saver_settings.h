// What the idle watcher reads of the system's settings. It reads them
// afresh each time, so what a configuration run's OK writes takes effect
// without a restart.
#pragma once

namespace watch {

struct SaverSettings {
    // system.ini [boot] scrnsave.exe names the program and win.ini
    // [windows] ScreenSaveActive is not 0 (a missing key counts as active).
    bool installed = false;
    int timeoutSeconds = 0;  // win.ini [windows] ScreenSaveTimeOut
    // vantelle.ini: the saver asks for the password before it ends.
    bool passwordProtected = false;
};

// From the Windows directory of the drive view.
SaverSettings readSaverSettings();

}  // namespace watch
