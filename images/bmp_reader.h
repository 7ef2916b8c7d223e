// The reader of Windows bitmap files (.bmp): a header pass that records the
// image's size and depth, and the full load into a palette and a bitmap.
#pragma once

#include "images/picture.h"
#include "platform/win.h"

// Sets width, height, bitCount and colorsUsed from the file's headers
// (colorsUsed stays as it was for a core-form header). 0, or -1 when the
// file is unreadable, is not a bitmap file, or holds sizes the reader
// refuses.
int readBmpHeader(Picture& picture, LPCSTR path);

// readBmpHeader, then the colour table and pixel data: sets imageSize,
// palette and bitmap (a bitmap compatible with window's context). 0 or -1;
// on failure the picture may hold a palette, which releasePicture frees.
int loadBmpPicture(HWND window, Picture& picture, LPCSTR path, int forPreview);
