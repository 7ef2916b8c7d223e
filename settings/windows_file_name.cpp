/*
 * Joins the Windows directory and a file name into a DOS path, and adds the host path in
 * parentheses when hostFileName gives one.
 */
#include "settings/windows_file_name.h"

#include <cstdio>

#include "settings/settings_store.h"

void describeWindowsFile(LPCSTR file, LPSTR buffer, int size) {
    char directory[windowsDirectorySize] = {};
    GetWindowsDirectory(directory, sizeof directory);
    // 144 + 16 = 160 bytes; snprintf cuts a longer path.
    char dosPath[windowsDirectorySize + 16];
    std::snprintf(dosPath, sizeof dosPath, "%s\\%s", directory, file);
    char host[512];
    if (hostFileName(dosPath, host, sizeof host) > 0) {
        std::snprintf(buffer, static_cast<std::size_t>(size), "%s (%s)", dosPath, host);
    } else {
        lstrcpyn(buffer, dosPath, size);
    }
}
