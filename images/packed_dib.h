// A packed device-independent bitmap as the imaging libraries hand it back in
// one block: info header, colour table, then the pixel rows.
#pragma once

#include <cstdint>

#include "platform/win.h"

// The parts of a packed DIB, located inside its block.
struct PackedDib {
    const BITMAPINFOHEADER* header = nullptr;
    const RGBQUAD* colorTable = nullptr;
    const BYTE* bits = nullptr;
    DWORD bitsSize = 0;
};

// Little-endian fields of the block, read from any alignment.
std::uint32_t readUint32(const BYTE* at);
std::uint16_t readUint16(const BYTE* at);

// Finds the header, the colour table and the rows in a locked block of the
// given size; false when the header claims more than the block holds, so a
// bad library result can never send a read past the block.
bool locatePackedDib(const BYTE* block, DWORD blockSize, PackedDib& dib);
