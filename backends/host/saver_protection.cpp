/*
 * Reads the saver's password flag, taking a missing entry as unprotected.
 */
#include "backends/host/saver_protection.h"

#include "platform/kernel/kernel.h"

namespace host {

bool saverProtected() {
    return GetPrivateProfileInt("ScreenSaver.Vantelle", "PWProtected", 0, "vantelle.ini") != 0;
}

}  // namespace host
