/*
 * Starts the task, runs one mode and cleans up after it. WinMain stores the instance first, since
 * the string loads and both modes read it from app, then sets up pen support and the F1 filter and
 * picks the mode from the command line. Saver mode creates the window and pumps messages until
 * WM_QUIT; a command line that is no saver switch leads to the configuration dialog. The exit code
 * comes from the mode that ran.
 */
#include "shell/entry_point.h"

#include <cstdio>
#include <cstring>

#include "engine/saver_window.h"
#include "resources/artwork.h"
#include "resources/string_ids.h"
#include "settings/settings_store.h"
#include "settings/settings_strings.h"
#include "settings/windows_file_name.h"
#include "shell/app_globals.h"
#include "shell/configuration_mode.h"
#include "shell/help_key_filter.h"

namespace {

constexpr UINT saverClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS;
constexpr WORD penDefaultRegistration = 1;

using RegisterPenAppProc = void (*)(WORD flags, BOOL registerApp);

// What start-up found and installed, for the clean-up to undo.
struct Startup {
    // Null when there is no pen module or it lacks the entry. WinMain tests it before both calls,
    // so registering and unregistering stay paired.
    RegisterPenAppProc penEntry;
};
Startup startup;

// Compares whole strings without regard to case: "/S" matches "/s", but "/s 1" does not.
bool matchesAny(LPCSTR commandLine, const char* const (&forms)[3]) {
    for (const char* form : forms) {
        if (lstrcmpi(commandLine, form) == 0) {
            return true;
        }
    }
    return false;
}

RegisterPenAppProc findPenEntry() {
    const int penModule = GetSystemMetrics(SM_PENWINDOWS);
    if (penModule == 0) {
        return nullptr;
    }
    return reinterpret_cast<RegisterPenAppProc>(
        GetProcAddress(HINSTANCE(static_cast<std::uint16_t>(penModule)), "RegisterPenApp"));
}

int runMessageLoop() {
    MSG msg{};
    // GetMessage gives 0 for WM_QUIT, and msg.wParam then holds the code passed to
    // PostQuitMessage.
    while (GetMessage(&msg, HWND(), 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return msg.wParam;
}

// A saver on the defaults would close on any key, whatever the file it
// could not read protects: it does not start, and says why.
int refuseUnreadableSettings() {
    char name[768];
    describeWindowsFile(programStrings.profileFileName, name);
    std::fprintf(stderr,
                 "vantelle: the settings cannot be read from %s: %s; the saver does not start\n",
                 name, std::strerror(settings.readError));
    return settingsUnreadableExitCode;
}

int runSaver(HINSTANCE previous) {
    if (!createSaverWindow(app.appInstance, previous)) {
        // A nonzero readError turns the failure into exit code 3 with a message; other failures,
        // such as a nonzero previous, end with 0.
        return settings.readError != 0 ? refuseUnreadableSettings() : 0;
    }
    return runMessageLoop();
}

int runMode(LPCSTR commandLine, HINSTANCE previous) {
    const StartMode mode = startModeOf(commandLine);
    if (mode == StartMode::Saver) {
        return runSaver(previous);
    }
    return runConfiguration(app.appInstance, mode == StartMode::ConfigurationWithOwner ? 1 : 0);
}

}  // namespace

StartMode startModeOf(LPCSTR commandLine) {
    static constexpr const char* saverForms[] = {"/s", "-s", "s"};
    static constexpr const char* configurationForms[] = {"/c", "-c", "c"};
    if (matchesAny(commandLine, saverForms)) {
        return StartMode::Saver;
    }
    if (matchesAny(commandLine, configurationForms)) {
        return StartMode::ConfigurationWithOwner;
    }
    // An empty or unknown command line ends up here.
    return StartMode::ConfigurationWithoutOwner;
}

int createSaverWindow(HINSTANCE instance, HINSTANCE previous) {
    if (previous) {
        return 0;
    }
    WNDCLASS saverClass{};
    saverClass.style = saverClassStyle;
    saverClass.lpfnWndProc = SCREENSAVERPROC;
    saverClass.hInstance = instance;
    saverClass.hIcon = LoadIcon(instance, MAKEINTRESOURCE(programIconId));
    saverClass.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
    saverClass.lpszClassName = saverClassName;
    if (!RegisterClass(&saverClass)) {
        return 0;
    }
    // CreateWindowEx sends WM_CREATE to SCREENSAVERPROC before it returns, so
    // app.saverWindowHandle does not yet hold the new window while that message is handled.
    app.saverWindowHandle =
        CreateWindowEx(WS_EX_TOPMOST, saverClassName, "", WS_POPUP | WS_VISIBLE, 0, 0,
                       GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), HWND(),
                       HMENU(), instance, nullptr);
    return app.saverWindowHandle ? 1 : 0;
}

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int) {
    app.appInstance = instance;
    startup.penEntry = findPenEntry();
    if (startup.penEntry != nullptr) {
        startup.penEntry(penDefaultRegistration, TRUE);
    }
    LoadString(app.appInstance, stringAppSectionName, app.appSectionName,
               sizeof app.appSectionName);
    // The section name doubles as the name of the registered message, so it has to be loaded
    // first.
    app.helpRequestMessage = RegisterWindowMessage(app.appSectionName);
    if (app.helpRequestMessage != 0) {
        installHelpKeyFilter(app.appInstance);
    }

    const int exitCode = runMode(commandLine, previous);

    if (startup.penEntry != nullptr) {
        startup.penEntry(penDefaultRegistration, FALSE);
    }
    // The same test as at installation, so the filter is taken off just when it was asked for.
    if (app.helpRequestMessage != 0) {
        removeHelpKeyFilter();
    }
    return exitCode;
}
