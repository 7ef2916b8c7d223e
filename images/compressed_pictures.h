// The adapters to the outside imaging libraries: JPEG and PIC files through
// the JPEG library, IMJ files through the IMJ library.
#pragma once

#include "images/picture.h"
#include "platform/win.h"

// Each sets width, height, bitCount, colorsUsed, palette and bitmap; 0 or
// -1. On failure the picture may hold a palette, which releasePicture frees.
int loadJpegPicture(HWND window, Picture& picture, LPCSTR path, int forPreview);
int loadImjPicture(HWND window, Picture& picture, LPCSTR path, int forPreview);
// The same, the library asked for the picture at width x height (zeros: its
// own size), which it resamples in full colour before it reduces the
// colours: the bitmap is then of that size.
int loadJpegPictureAt(HWND window, Picture& picture, LPCSTR path, int forPreview, int width,
                      int height);
int loadImjPictureAt(HWND window, Picture& picture, LPCSTR path, int width, int height);
// An IMJ picture's width and height from its header; 0, or -1.
int queryImjPicture(LPCSTR path, int& width, int& height);
