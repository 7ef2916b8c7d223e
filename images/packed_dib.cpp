/*
 * Reads the layout of a packed bitmap block without copying it. locatePackedDib works out where
 * the table and the rows begin, checks both against the block's size, and hands back pointers that
 * hold only while the block stays in place.
 */
#include "images/packed_dib.h"

#include <cstring>

#include "images/picture.h"

std::uint32_t readUint32(const BYTE* at) {
    std::uint32_t value;
    // A copy instead of a cast, since the address may not be aligned for the type.
    std::memcpy(&value, at, sizeof value);
    return value;
}

std::uint16_t readUint16(const BYTE* at) {
    std::uint16_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

bool locatePackedDib(const BYTE* block, DWORD blockSize, PackedDib& dib) {
    if (blockSize < sizeof(BITMAPINFOHEADER)) {
        return false;
    }
    const std::uint32_t headerSize = readUint32(block) & 0xFFFF;
    const int count = colorCountOf(static_cast<std::int16_t>(readUint16(block + 14)),
                                   static_cast<std::int16_t>(readUint32(block + 32) & 0xFFFF));
    // With a 40-byte header, 8 bits and no stated colour count, the rows start at 40 + 4 * 256 =
    // 1064. A negative count turns into an offset near 4 GB and so fails the size check.
    const std::uint64_t bitsOffset = std::uint64_t{headerSize} + 4u * static_cast<unsigned>(count);
    if (headerSize < sizeof(BITMAPINFOHEADER) || bitsOffset > blockSize) {
        return false;
    }
    dib.header = reinterpret_cast<const BITMAPINFOHEADER*>(block);
    dib.colorTable = reinterpret_cast<const RGBQUAD*>(block + headerSize);
    dib.bits = block + bitsOffset;
    dib.bitsSize = blockSize - static_cast<DWORD>(bitsOffset);
    return true;
}
