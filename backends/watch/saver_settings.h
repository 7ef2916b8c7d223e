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
};

// From the Windows directory of the drive view.
SaverSettings readSaverSettings();

// Whether a saver run asks for the password before it ends (vantelle.ini
// "PWProtected"); read only when a run starts or is asked to end.
bool saverAsksForPassword();

}  // namespace watch
