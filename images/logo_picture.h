// The program's own picture: a bitmap resource shown centred at its own size.
#pragma once

#include "images/picture.h"
#include "platform/win.h"

// Makes picture from the packed bitmap resource of that id, centred in the
// window's client area. 0, or -1 when the resource or the palette cannot be
// had; 0 also when only the bitmap could not be made (then none is set).
int loadLogoPicture(HWND window, UINT resourceId, Picture& picture);
// Centres picture in the window's client area as it is now.
void placeLogoPicture(HWND window, Picture& picture);
