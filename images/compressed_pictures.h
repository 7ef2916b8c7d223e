// The adapters to the outside imaging libraries: JPEG and PIC files through
// the JPEG library, IMJ files through the IMJ library.
#pragma once

#include "images/picture.h"
#include "platform/win.h"

// Each sets width, height, bitCount, colorsUsed, palette and bitmap; 0 or
// -1. On failure the picture may hold a palette, which releasePicture frees.
int loadJpegPicture(HWND window, Picture& picture, LPCSTR path, int forPreview);
// The same for the screen, decoded at the smallest of the library's scales
// at which the picture is still coverWidth x coverHeight or larger (its
// full size when none smaller is): width and height are the bitmap's.
int loadJpegPictureToCover(HWND window, Picture& picture, LPCSTR path, int coverWidth,
                           int coverHeight);
int loadImjPicture(HWND window, Picture& picture, LPCSTR path, int forPreview);
