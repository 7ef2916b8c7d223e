// A memory context with its own bitmap selected, released at the end.
#pragma once

#include "platform/win.h"

struct MemoryBitmap {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ initial;

    MemoryBitmap(int width, int height)
        : dc(CreateCompatibleDC(HDC())),
          bitmap(CreateCompatibleBitmap(dc, width, height)),
          initial(SelectObject(dc, bitmap)) {}
    ~MemoryBitmap() {
        SelectObject(dc, initial);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    MemoryBitmap(const MemoryBitmap&) = delete;
    MemoryBitmap& operator=(const MemoryBitmap&) = delete;
};
