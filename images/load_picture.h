// The one entry that turns an image file into a fitted, displayable picture.
#pragma once

#include "images/picture.h"
#include "platform/win.h"

// Releases picture, decodes path by its extension (compared exactly, case
// included; an unknown one fails without touching the file) and fits it to
// window. A JPEG not for the preview that the fit shrinks is decoded at a
// reduced scale that still covers its fitted size; its size and place are
// those of its full size. 0, or -1; a failed load may leave objects in the
// picture for the caller's release.
int loadPicture(HWND window, Picture& picture, LPCSTR path, int fitToArea, int forPreview);
