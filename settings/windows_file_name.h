// How messages name a file of the Windows directory: as the program knows it
// and where it is on disk, "C:\WINDOWS\vantelle.ini
// (~/.local/share/vantelle/c/windows/vantelle.ini)".
#pragma once

#include "platform/win.h"

// The DOS path alone when the host file cannot be told.
void describeWindowsFile(LPCSTR file, LPSTR buffer, int size);
template <std::size_t N>
void describeWindowsFile(LPCSTR file, char (&buffer)[N]) {
    describeWindowsFile(file, buffer, static_cast<int>(N));
}
