/*
 * Stores what OK accepts and words the message boxes for settings that cannot be read or written.
 * saveConfiguration walks a table that pairs each file with the function writing it, and errno
 * carries the reason from a failed step to reportSaveFailure. The timeout step uses
 * configDialog.activationDelayIndex, so takeOverOptions must have run before.
 */
#include "config/configuration_save.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "config/config_state.h"
#include "engine/image_list.h"
#include "settings/option_tables.h"
#include "settings/settings_store.h"
#include "settings/settings_strings.h"
#include "settings/windows_file_name.h"

namespace {

constexpr char systemProfile[] = "system.ini";
constexpr char bootSection[] = "boot";
constexpr char screenSaverKey[] = "scrnsave.exe";
constexpr char programFileName[] = "vantelle.scr";
// The platform keeps the screen-save timeout there.
constexpr char timeoutProfile[] = "win.ini";
constexpr char failureCaption[] = "Vantelle Configuration";

bool installAsScreenSaver() {
    char program[pathSize];
    copyText(program, joinPath(settings.windowsDirectory, programFileName));
    return WritePrivateProfileString(bootSection, screenSaverKey, program, systemProfile) != FALSE;
}

bool setSystemTimeout() {
    const int seconds = timeoutForActivationDelayIndex(configDialog.activationDelayIndex);
    // The flags make the system store the new timeout in win.ini and tell the running programs of
    // the change.
    return SystemParametersInfo(SPI_SETSCREENSAVETIMEOUT, static_cast<UINT>(seconds), nullptr,
                                SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE) != FALSE;
}

}  // namespace

void reportSaveFailure(HWND dialog, LPCSTR file, int error) {
    char name[768];
    describeWindowsFile(file, name);
    // The fixed words take 39 characters, so even a name of 767 leaves 217 for the reason;
    // snprintf cuts anything longer.
    char text[1024];
    std::snprintf(text, sizeof text, "The settings could not be saved in %s.\n\n%s.", name,
                  error != 0 ? std::strerror(error) : "The file could not be written");
    MessageBox(dialog, text, failureCaption, MB_OK | MB_ICONEXCLAMATION);
}

void reportReadFailure(HWND dialog, LPCSTR file, int error) {
    char name[768];
    describeWindowsFile(file, name);
    char text[1024];
    std::snprintf(text, sizeof text,
                  "The settings could not be read from %s.\n\n%s.\n\nThe configuration closes "
                  "without saving, so that they are not replaced by the defaults.",
                  name, std::strerror(error));
    MessageBox(dialog, text, failureCaption, MB_OK | MB_ICONEXCLAMATION);
}

bool saveConfiguration(HWND dialog) {
    const struct {
        LPCSTR file;
        bool (*save)();
    } steps[] = {
        {programStrings.profileFileName, [] { return writeSettings() >= 0; }},
        {systemProfile, installAsScreenSaver},
        {timeoutProfile, setSystemTimeout},
    };
    // Nothing is rolled back: when system.ini fails, the settings file is already written, and the
    // next OK repeats all the steps.
    for (const auto& step : steps) {
        // Cleared for each step, or an old error would be shown as the reason. A step that fails
        // without setting errno gets the general wording.
        errno = 0;
        if (!step.save()) {
            reportSaveFailure(dialog, step.file, errno);
            return false;
        }
    }
    return true;
}
