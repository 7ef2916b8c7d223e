/*
 * Reads and changes the screen-save timeout and sets the wallpaper, through one entry point that
 * picks the work by action. The timeout is read from the profile on first use and then kept for
 * the session, while the wallpaper is not remembered here. Both setters write the profile only
 * when the flags ask for it, then share one last step that broadcasts the change and forms the
 * result.
 */
#include "platform/user/system_parameters.h"

#include <cstdio>
#include <optional>

#include "platform/backend.h"
#include "platform/kernel/drive_map.h"
#include "platform/kernel/drive_view.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "platform/user/watcher_autostart.h"
#include "platform/user/windows/desktop_wallpaper.h"
#include "platform/user/windows/window_table.h"

namespace user {

namespace {

constexpr int defaultTimeoutSeconds = 120;
constexpr char windowsSection[] = "windows";
constexpr char timeoutKey[] = "ScreenSaveTimeOut";
constexpr char desktopSection[] = "desktop";
constexpr char wallpaperKey[] = "Wallpaper";

// A change made without SPIF_UPDATEINIFILE lasts for this session only.
std::optional<int> sessionTimeout;

int timeoutSeconds() {
    // An empty optional means not yet loaded, which keeps a timeout of 0 apart as a real value.
    if (!sessionTimeout) {
        sessionTimeout = savedScreenSaveTimeout();
    }
    return *sessionTimeout;
}

void announceChange(LPCSTR section) {
    // The loop runs over its own list, so handlers that create or destroy windows during a send
    // cannot disturb it.
    const std::vector<HWND> windows = topLevelWindows();
    for (HWND window : windows) {
        SendMessage(window, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>(section));
    }
}

BOOL finish(UINT flags, bool written, LPCSTR section) {
    // A failed write ends here, so no window hears of a change that was not saved. When no write
    // was asked for, written is still true.
    if (!written) {
        return FALSE;
    }
    if (flags & SPIF_SENDWININICHANGE) {
        announceChange(section);
    }
    return TRUE;
}

BOOL setTimeout(UINT seconds, UINT flags) {
    bool written = true;
    if (flags & SPIF_UPDATEINIFILE) {
        char text[8];
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(seconds));
        written = WriteProfileString(windowsSection, timeoutKey, text) != FALSE;
    }
    // After a failed write the old session timeout stays in force.
    if (written) {
        sessionTimeout = seconds;
    }
    // Where the dialog's OK makes the program the screen saver, the watcher
    // that starts it is set to start with the session.
    if (written && (flags & SPIF_UPDATEINIFILE)) {
        writeWatcherAutostartOnce();
    }
    return finish(flags, written, windowsSection);
}

// A bare file name is looked for in the Windows directory, as of old.
std::optional<std::filesystem::path> wallpaperHostPath(LPCSTR path) {
    const std::string name = path;
    // For example, "forest.bmp" gets the Windows directory in front, while a name with a colon or
    // backslash is used as given.
    const bool bare = name.find_first_of(":\\") == std::string::npos;
    const auto host = kernel::hostPath(
        bare ? (std::string(kernel::windowsDirectory) + "\\" + name).c_str() : path);
    // With an error code passed in, a failed file check yields false instead of throwing.
    std::error_code error;
    if (!host || !std::filesystem::is_regular_file(*host, error)) {
        return std::nullopt;
    }
    return host;
}

// Only a run whose windows sit on the user's desktop hands the wallpaper on:
// a headless run never touches the host's desktop.
void showOnHostDesktop(LPCSTR path) {
    platform::Backend* backend = platform::backend();
    // This test must precede the path lookup, which builds a string from the pointer and so needs
    // it non-null.
    if (path == nullptr || path[0] == '\0' || backend == nullptr ||
        !backend->showsDesktopWindows()) {
        return;
    }
    if (const auto host = wallpaperHostPath(path)) {
        handWallpaperToDesktop(*host);
    }
}

BOOL setWallpaper(LPCSTR path, UINT flags) {
    bool written = true;
    if (flags & SPIF_UPDATEINIFILE) {
        written =
            WriteProfileString(desktopSection, wallpaperKey, path != nullptr ? path : "") != FALSE;
    }
    showOnHostDesktop(path);
    return finish(flags, written, desktopSection);
}

}  // namespace

void clearSystemParameters() {
    // The next read of the timeout loads it from the profile again.
    sessionTimeout.reset();
}

int savedScreenSaveTimeout() {
    return static_cast<int>(GetProfileInt(windowsSection, timeoutKey, defaultTimeoutSeconds));
}

}  // namespace user

using namespace user;

BOOL SystemParametersInfo(UINT action, UINT value, void* data, UINT flags) {
    switch (action) {
        case SPI_GETSCREENSAVETIMEOUT:
            if (data == nullptr) {
                return FALSE;
            }
            *static_cast<int*>(data) = timeoutSeconds();
            return TRUE;
        case SPI_SETSCREENSAVETIMEOUT:
            return setTimeout(value, flags);
        case SPI_SETDESKWALLPAPER:
            return setWallpaper(static_cast<LPCSTR>(data), flags);
        default:
            return FALSE;
    }
}
