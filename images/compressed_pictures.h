// The adapters to the outside imaging libraries: JPEG and PIC files through
// the JPEG library, IMJ files through the IMJ library.
#pragma once

#include "images/picture.h"
#include "platform/win.h"

// Each sets width, height, bitCount, colorsUsed, palette and bitmap; 0 or
// -1. On failure the picture may hold a palette, which releasePicture frees.
int loadJpegPicture(HWND window, Picture& picture, LPCSTR path, int forPreview);
int loadImjPicture(HWND window, Picture& picture, LPCSTR path, int forPreview);
