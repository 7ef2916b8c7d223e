/*
 * Carries the host's requests to the kernel and user modules. Many functions pass straight
 * through, while the others add a little work: composing the saver's command line, reading
 * settings through the profile calls, or walking the program's windows. No state is kept here, so
 * what a call returns depends on those modules and the ini files at that moment.
 */
#include "platform/host.h"

#include "platform/kernel/drive_map.h"
#include "platform/kernel/drive_view.h"
#include "platform/kernel/instance_lock.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/relaunch.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/user/system_parameters.h"
#include "platform/user/user.h"
#include "platform/user/windows/window_table.h"

namespace platform::host {

void configureDrives(const std::string& root) {
    kernel::configureDrives(root);
}

std::string driveCFolder() {
    const kernel::Drive* c = kernel::findDrive(kernel::driveC);
    return c != nullptr ? c->host.string() : std::string();
}

void setRelaunchOptions(std::vector<std::string> hostOptions) {
    kernel::setRelaunchOptions(std::move(hostOptions));
}

std::vector<std::string> saverRunArguments() {
    // /s is the switch by which Windows tells a screen saver to run.
    return kernel::relaunchArguments((kernel::ownProgramFile() + " /s").c_str()).value();
}

pid_t startOwnExecutable(const std::vector<std::string>& arguments) {
    return kernel::startOwnExecutable(arguments);
}

bool acquireSaverLock(const std::string& displayName) {
    return kernel::acquireSaverLock(displayName);
}

bool saverLockHeld(const std::string& displayName) {
    return kernel::saverLockHeld(displayName);
}

void releaseSaverLocks() {
    kernel::releaseSaverLocks();
}

bool installedAsScreenSaver() {
    char saver[144];
    GetPrivateProfileString("boot", "scrnsave.exe", "", saver, sizeof saver, "system.ini");
    // A missing ScreenSaveActive counts as active.
    return kernel::namesOwnProgram(saver) && GetProfileInt("windows", "ScreenSaveActive", 1) != 0;
}

int savedScreenSaveTimeout() {
    return user::savedScreenSaveTimeout();
}

// The program's own section and key: the host decides before the program
// runs whether a saver run needs its watchdog.
bool savedPasswordProtection() {
    // A missing key reads as 0, so protection is off unless it was saved as on.
    return GetPrivateProfileInt("ScreenSaver.Vantelle", "PWProtected", 0, "vantelle.ini") != 0;
}

void destroyProgramWindows() {
    const std::vector<HWND> windows = user::topLevelWindows();
    // Destroying one window can take others with it, such as those it owns. The handles are
    // therefore collected first and each is tested again before use.
    for (HWND window : windows) {
        if (IsWindow(window))
            DestroyWindow(window);
    }
}

std::optional<std::string> openModalDialogCaption() {
    const HWND dialog = user::openModalDialog();
    if (!dialog)
        return std::nullopt;
    // Longer captions are cut to fit the 128 bytes with their terminating zero.
    char caption[128] = "";
    GetWindowText(dialog, caption, sizeof caption);
    return std::string(caption);
}

}  // namespace platform::host
