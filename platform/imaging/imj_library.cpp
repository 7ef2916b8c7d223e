/*
 * Answers queries about PNG files and expands them, turning the results of the shared reading,
 * decoding and DIB helpers into status codes and caller-supplied buffers. Both entry points load
 * the file into memory first and return 0 on success and -1 otherwise, running out of memory
 * included. The query stops at the header, while expansion goes on to a DIB block and a palette
 * with the same colours.
 */
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "platform/imaging/imaging.h"
#include "platform/imaging/kernel_io.h"
#include "platform/imaging/little_endian.h"
#include "platform/imaging/png_expander.h"

namespace {

using imaging::putDword;
using imaging::putWord;

constexpr int failed = -1;
constexpr int informationBytes = 20;
constexpr int paletteUnitsNeeded = 257;  // the version and count words, then 256 entries

void describe(const imaging::PngHeader& header, void* information) {
    auto* out = static_cast<std::uint8_t*>(information);
    std::memset(out, 0, informationBytes);
    putDword(out, header.width);
    putDword(out + 4, header.height);
    putWord(out + 8, 8);
    putWord(out + 10, header.bitDepth);
    putWord(out + 12, header.colourType);
}

// The count stays 256 even when the picture has fewer colours. With 40 colours, bytes 4 to 163 are
// filled and the memset leaves the entries from byte 164 to 1027 black.
void writeLogicalPalette(const imaging::IndexedImage& picture, void* paletteBuffer) {
    auto* out = static_cast<std::uint8_t*>(paletteBuffer);
    std::memset(out, 0, paletteUnitsNeeded * 4);
    putWord(out, 0x300);
    putWord(out + 2, 256);
    for (int i = 0; i < picture.colours; ++i) {
        std::uint8_t* entry = out + 4 + i * 4;
        entry[0] = picture.palette[i].red;
        entry[1] = picture.palette[i].green;
        entry[2] = picture.palette[i].blue;
    }
}

}  // namespace

int IMAGE_QUERY(LPCSTR path, void* information) {
    std::optional<imaging::PngHeader> header;
    try {
        std::vector<std::uint8_t> bytes;
        if (imaging::readDriveFile(path, bytes)) {
            header = imaging::readPngHeader(bytes.data(), bytes.size());
        }
    } catch (const std::bad_alloc&) {
        return failed;
    }
    if (!header) {
        return failed;
    }
    // A null buffer makes the query a plain yes or no test.
    if (information != nullptr) {
        describe(*header, information);
    }
    return 0;
}

int IMAGE_EXPAND_MEM(LPCSTR path, HGLOBAL* result, int width, int height, void* paletteBuffer,
                     int paletteUnits, int, int, int) {
    if (result == nullptr) {
        return failed;
    }
    *result = HGLOBAL();
    if (paletteBuffer == nullptr || paletteUnits < paletteUnitsNeeded) {
        return failed;
    }
    // Memory the host refuses on the way fails this picture, not the run.
    try {
        std::optional<imaging::IndexedImage> picture;
        {
            // This scope frees the file's bytes before the DIB block is allocated, so the two
            // never take up memory together.
            std::vector<std::uint8_t> bytes;
            if (!imaging::readDriveFile(path, bytes)) {
                return failed;
            }
            picture = imaging::expandPng(bytes.data(), bytes.size(), width, height);
        }
        if (!picture) {
            return failed;
        }
        const HGLOBAL block = imaging::packedDibBlock(*picture);
        if (!block) {
            return failed;
        }
        // Both outputs are filled only once the block exists, so a failed expansion leaves the
        // caller's palette untouched and no block to free.
        writeLogicalPalette(*picture, paletteBuffer);
        *result = block;
        return 0;
    } catch (const std::bad_alloc&) {
        return failed;
    }
}
