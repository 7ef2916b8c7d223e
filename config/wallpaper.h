// Apply Wallpaper: the picture the preview pane last showed becomes the
// desktop wallpaper, a JPEG or PIC file by way of vantelle.bmp in the
// Windows directory.
#pragma once

#include <cstdint>

#include "platform/win.h"

constexpr std::int16_t wallpaperNone = 0;
constexpr std::int16_t wallpaperBmp = 1;
constexpr std::int16_t wallpaperJpeg = 2;
constexpr std::int16_t wallpaperPic = 3;
constexpr std::int16_t wallpaperImj = 4;

// The handler of the Apply Wallpaper button. Silent but for a vantelle.bmp
// that cannot be written: a message box names it and the reason, and the
// wallpaper stays as it was.
void applyWallpaper();

// The kind of a file by the text from the last dot of its name, compared
// exactly; wallpaperNone for an unknown extension or none.
std::int16_t wallpaperKind(LPCSTR name);

// Expands the JPEG or PIC file and writes it as the 8-bit Windows bitmap
// vantelle.bmp in the Windows directory, replacing the file whole or not at
// all. 0 when written; -1 when the expansion fails; wallpaperNotWritten,
// errno set, when the file could not be written (the old one stays).
constexpr int wallpaperNotWritten = -2;
int writeWallpaperBmp(LPCSTR path);
