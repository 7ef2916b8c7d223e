/*
 * Saves the options as the dialog shows them and launches the saver as a separate program. That
 * program gets them through the settings file, so the write must succeed before WinExec.
 */
#include "config/demonstration.h"

#include <cerrno>

#include "config/config_dialog.h"
#include "config/configuration_save.h"
#include "engine/image_list.h"
#include "settings/settings_store.h"
#include "settings/settings_strings.h"

namespace {

constexpr char saverCommand[] = "vantelle.scr /s";

}  // namespace

BOOL startDemonstration(HWND dialog) {
    takeOverDialogSettings();
    errno = 0;
    if (writeSettings() < 0) {
        reportSaveFailure(dialog, programStrings.profileFileName, errno);
        return TRUE;
    }
    WinExec(joinPath(settings.windowsDirectory, saverCommand), SW_SHOW);
    return TRUE;
}
