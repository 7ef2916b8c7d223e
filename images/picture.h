// A picture made ready for the screen: a bitmap in the display's format, the
// palette its colours went through, its size and where it is drawn.
#pragma once

#include <cstdint>

#include "platform/win.h"

struct Picture {
    std::int16_t width;
    std::int16_t height;
    std::int16_t bitCount;
    std::int16_t colorsUsed;
    RECT bounds;  // calendar panel only: where its position glides
    std::int16_t x;
    std::int16_t y;
    std::int16_t dx;  // calendar panel only: glide step
    std::int16_t dy;
    std::int32_t imageSize;
    HDC dc;  // calendar panel only: not owned
    HPALETTE palette;
    HBITMAP savedBitmap;  // calendar panel only: what dc held first
    HBITMAP bitmap;
};

// Empties a picture: gives dc its first bitmap back (without deleting dc),
// then deletes the palette and the bitmap. Sizes and position stay.
void releasePicture(Picture& picture);

// The colour count of a device-independent image: colorsUsed, or 2 to the
// power bitCount when that is 0; none for 24 bits and deeper.
int colorCountOf(int bitCount, int colorsUsed);
