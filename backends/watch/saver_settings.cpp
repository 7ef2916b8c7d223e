#include "backends/watch/saver_settings.h"

#include "platform/kernel/kernel.h"
#include "platform/kernel/relaunch.h"
#include "platform/user/system_parameters.h"

namespace watch {

SaverSettings readSaverSettings() {
    char saver[144];
    GetPrivateProfileString("boot", "scrnsave.exe", "", saver, sizeof saver, "system.ini");
    const bool active = GetProfileInt("windows", "ScreenSaveActive", 1) != 0;
    return SaverSettings{kernel::namesOwnProgram(saver) && active, user::savedScreenSaveTimeout()};
}

bool saverAsksForPassword() {
    return GetPrivateProfileInt("ScreenSaver.Vantelle", "PWProtected", 0, "vantelle.ini") != 0;
}

}  // namespace watch
