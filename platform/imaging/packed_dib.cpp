/*
 * Lays an indexed picture out as one contiguous bitmap: header, colour table, then rows turned
 * from top-down to bottom-up. The size functions and the writer share one row width, so a block
 * allocated by the former fits what the latter writes.
 */
#include "platform/imaging/packed_dib.h"

#include <cstring>

#include "platform/imaging/little_endian.h"

namespace imaging {

std::size_t packedDibRowBytes(int width) {
    // Rounds up to a multiple of 4: a width of 5 takes 8 bytes, one of 8 stays 8.
    return (static_cast<std::size_t>(width) + 3) / 4 * 4;
}

std::size_t packedDibSize(int width, int height) {
    return dibHeaderSize + dibColourTableSize + packedDibRowBytes(width) * height;
}

void writePackedDib(const IndexedImage& image, std::uint8_t* out) {
    const std::size_t rowBytes = packedDibRowBytes(image.width);
    // Clearing first supplies the header fields not set below, the fourth byte of each colour
    // entry and black for entries past the picture's colours.
    std::memset(out, 0, dibHeaderSize + dibColourTableSize);
    putDword(out, dibHeaderSize);
    putDword(out + 4, static_cast<std::uint32_t>(image.width));
    putDword(out + 8, static_cast<std::uint32_t>(image.height));
    putWord(out + 12, 1);                                                     // planes
    putWord(out + 14, 8);                                                     // bits per pixel
    putDword(out + 20, static_cast<std::uint32_t>(rowBytes * image.height));  // image size
    putDword(out + 32, 256);                                                  // colours used
    std::uint8_t* table = out + dibHeaderSize;
    for (int i = 0; i < image.colours; ++i) {
        table[i * 4] = image.palette[i].blue;
        table[i * 4 + 1] = image.palette[i].green;
        table[i * 4 + 2] = image.palette[i].red;
    }
    std::uint8_t* rows = table + dibColourTableSize;
    for (int y = 0; y < image.height; ++y) {
        // With three rows, source row 0 lands at offset 2 * rowBytes and row 2 at offset 0.
        std::uint8_t* row = rows + (static_cast<std::size_t>(image.height) - 1 - y) * rowBytes;
        std::memcpy(row, image.indices.data() + static_cast<std::size_t>(y) * image.width,
                    static_cast<std::size_t>(image.width));
        // Padding is cleared here, so the result does not depend on what the buffer held.
        std::memset(row + image.width, 0, rowBytes - image.width);
    }
}

}  // namespace imaging
