/*
 * Frees a picture's drawing objects and works out colour table lengths.
 */
#include "images/picture.h"

void releasePicture(Picture& picture) {
    if (picture.dc) {
        if (picture.savedBitmap) {
            // GDI does not delete a bitmap that is still selected into a DC, so it is swapped out
            // before the deletions below. Cleared handles make a second release harmless.
            SelectObject(picture.dc, picture.savedBitmap);
            picture.savedBitmap = HBITMAP{};
        }
        picture.dc = HDC{};
    }
    if (picture.palette) {
        DeleteObject(picture.palette);
        picture.palette = HPALETTE{};
    }
    if (picture.bitmap) {
        DeleteObject(picture.bitmap);
        picture.bitmap = HBITMAP{};
    }
}

int colorCountOf(int bitCount, int colorsUsed) {
    if (bitCount >= 24) {
        return 0;
    }
    if (colorsUsed != 0) {
        return colorsUsed;
    }
    return bitCount > 0 ? 1 << bitCount : 0;
}
