// The one entry that turns an image file into a fitted, displayable picture.
#pragma once

#include "images/picture.h"
#include "platform/win.h"

// Releases picture, decodes path by its extension (compared exactly, case
// included; an unknown one fails without touching the file) and fits it to
// window. A JPEG, PIC or IMJ picture comes from its library at its fitted
// size (resampled in full colour, then reduced to 256 colours), sized and
// placed by its own size; a BMP is stretched to it. 0, or -1 (memory refused
// included: no exception leaves it); a failed load may leave objects in the
// picture for the caller's release.
int loadPicture(HWND window, Picture& picture, LPCSTR path, int fitToArea, int forPreview);
