#include "images/bmp_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/palette_helpers.h"

namespace {

constexpr DWORD coreHeaderSize = sizeof(BITMAPCOREHEADER);
constexpr DWORD infoHeaderSize = sizeof(BITMAPINFOHEADER);
constexpr DWORD largestHeaderSize = 124;
constexpr DWORD maskBytes = 3 * sizeof(DWORD);
constexpr DWORD sizeFieldBytes = sizeof(DWORD);  // the header's first field, its size
constexpr DWORD quadBytes = sizeof(RGBQUAD);
constexpr LONG maxSide = 32767;
constexpr std::int64_t maxPixelBufferBytes = std::int64_t{256} << 20;

// What a file's headers say, with the header widened to the info form.
struct BmpLayout {
    DWORD fileSize;
    DWORD dataOffset;
    DWORD headerSize;  // as stored: 12 for the core form
    BITMAPINFOHEADER header;
    BYTE masks[maskBytes];  // the bit-field masks, when hasMasks
    bool hasMasks;
    bool masksFollowHeader;  // a 40-byte header keeps its masks after it
    int colorCount;
    DWORD colorEntryBytes;  // 3 in the core form, else 4
};

bool readExactly(HFILE file, void* buffer, DWORD count) {
    return _hread(file, buffer, static_cast<long>(count)) == static_cast<long>(count);
}

bool isKnownHeaderSize(DWORD size) {
    return size == coreHeaderSize || size == infoHeaderSize || size == 52 || size == 56 ||
           size == 108 || size == largestHeaderSize;
}

bool isKnownDepth(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

void widenCoreHeader(const BYTE* raw, BITMAPINFOHEADER& header) {
    BITMAPCOREHEADER core;
    std::memcpy(&core, raw, sizeof(core));
    header = BITMAPINFOHEADER{};
    header.biSize = infoHeaderSize;
    header.biWidth = core.bcWidth;
    header.biHeight = core.bcHeight;
    header.biPlanes = core.bcPlanes;
    header.biBitCount = core.bcBitCount;
}

bool hasSizesWeHold(const BITMAPINFOHEADER& header) {
    LONG height = header.biHeight;
    bool topDown = height < 0;
    if (topDown) {
        height = height == INT32_MIN ? 0 : -height;
    }
    return header.biWidth >= 1 && header.biWidth <= maxSide && height >= 1 && height <= maxSide;
}

// Reads the file header and the info (or core) header; the file is left at
// what follows the header.
bool readLayout(HFILE file, BmpLayout& layout) {
    BITMAPFILEHEADER fileHeader;
    if (!readExactly(file, &fileHeader, sizeof(fileHeader))) {
        return false;
    }
    if (std::memcmp(&fileHeader.bfType, "BM", 2) != 0) {
        return false;
    }
    BYTE raw[largestHeaderSize] = {};
    if (!readExactly(file, raw, sizeFieldBytes)) {
        return false;
    }
    DWORD headerSize;
    std::memcpy(&headerSize, raw, sizeof(headerSize));
    if (!isKnownHeaderSize(headerSize) ||
        !readExactly(file, raw + sizeFieldBytes, headerSize - sizeFieldBytes)) {
        return false;
    }
    layout = BmpLayout{};
    layout.fileSize = fileHeader.bfSize;
    layout.dataOffset = fileHeader.bfOffBits;
    layout.headerSize = headerSize;
    layout.colorEntryBytes = sizeof(RGBQUAD);
    if (headerSize == coreHeaderSize) {
        widenCoreHeader(raw, layout.header);
        layout.colorEntryBytes = 3;
    } else {
        std::memcpy(&layout.header, raw, sizeof(layout.header));
        layout.header.biSize = infoHeaderSize;
    }
    const BITMAPINFOHEADER& header = layout.header;
    int bits = header.biBitCount;
    if (!hasSizesWeHold(header) || !isKnownDepth(bits)) {
        return false;
    }
    if (bits <= 8) {
        int declared = LOWORD(header.biClrUsed);
        if (declared > maxPaletteEntries) {
            return false;
        }
        layout.colorCount = colorCountOf(bits, declared);
    } else if (header.biCompression == BI_BITFIELDS && bits != 24) {
        layout.hasMasks = true;
        layout.masksFollowHeader = headerSize == infoHeaderSize;
        if (!layout.masksFollowHeader) {
            std::memcpy(layout.masks, raw + infoHeaderSize, maskBytes);
        }
    }
    return true;
}

void storeHeaderFields(const BmpLayout& layout, Picture& picture) {
    const BITMAPINFOHEADER& header = layout.header;
    picture.width = static_cast<std::int16_t>(header.biWidth);
    picture.height =
        static_cast<std::int16_t>(header.biHeight < 0 ? -header.biHeight : header.biHeight);
    picture.bitCount = static_cast<std::int16_t>(header.biBitCount);
    if (layout.headerSize != coreHeaderSize) {
        picture.colorsUsed = static_cast<std::int16_t>(header.biClrUsed);
    }
}

BYTE* allocateLocked(std::int64_t size, HGLOBAL& block) {
    block = GlobalAlloc(GHND, static_cast<DWORD>(size));
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    if (bytes == nullptr && block) {
        GlobalFree(block);
        block = HGLOBAL{};
    }
    return bytes;
}

void freeLocked(HGLOBAL& block) {
    if (block) {
        GlobalUnlock(block);
        GlobalFree(block);
        block = HGLOBAL{};
    }
}

// The header, the masks and the colour table of a file, and its pixel data,
// each in its own locked block.
struct DibBlocks {
    HGLOBAL infoBlock;
    BYTE* info;
    HGLOBAL bitsBlock;
    BYTE* bits;
    DWORD bitsSize;
    DWORD tableOffset;  // of the colour table within info
    int colorCount;
    bool fillsMissingRows;  // rows past the data are colour 0, not black
};

void freeDib(DibBlocks& dib) {
    freeLocked(dib.infoBlock);
    freeLocked(dib.bitsBlock);
}

// Reads the masks and the colour table that follow the header into a block
// laid out as the conversion takes it: header, masks, 4-byte colour entries.
bool readInfoBlock(HFILE file, const BmpLayout& layout, DibBlocks& dib) {
    DWORD masks = layout.hasMasks ? maskBytes : 0;
    dib.tableOffset = infoHeaderSize + masks;
    dib.colorCount = layout.colorCount;
    DWORD infoBytes = dib.tableOffset + quadBytes * layout.colorCount;
    dib.info = allocateLocked(infoBytes, dib.infoBlock);
    if (dib.info == nullptr) {
        return false;
    }
    std::memcpy(dib.info, &layout.header, infoHeaderSize);
    if (layout.masksFollowHeader && !readExactly(file, dib.info + infoHeaderSize, maskBytes)) {
        return false;
    }
    if (layout.hasMasks && !layout.masksFollowHeader) {
        std::memcpy(dib.info + infoHeaderSize, layout.masks, maskBytes);
    }
    BYTE* table = dib.info + dib.tableOffset;
    if (layout.colorEntryBytes == sizeof(RGBQUAD)) {
        return readExactly(file, table, quadBytes * layout.colorCount);
    }
    BYTE triples[3 * maxPaletteEntries];
    if (!readExactly(file, triples, 3 * layout.colorCount)) {
        return false;
    }
    for (int i = 0; i < layout.colorCount; ++i) {
        std::memcpy(table + sizeof(RGBQUAD) * i, triples + 3 * i, 3);
    }
    return true;
}

bool isUncompressed(const BITMAPINFOHEADER& header) {
    return header.biCompression == BI_RGB || header.biCompression == BI_BITFIELDS;
}

std::int64_t rowBytes(const BITMAPINFOHEADER& header) {
    std::int64_t bitsPerRow = std::int64_t{header.biWidth} * header.biBitCount;
    return (bitsPerRow + 31) / 32 * 4;
}

// Pixel data too short for the rows of a deep uncompressed image read as
// zeros, black where bytes are missing.
std::int64_t uncompressedRowsBytes(const BITMAPINFOHEADER& header) {
    if (header.biBitCount < 16 || !isUncompressed(header)) {
        return 0;
    }
    std::int64_t height = header.biHeight < 0 ? -std::int64_t{header.biHeight} : header.biHeight;
    return rowBytes(header) * height;
}

// The zeros after the file's own data that the conversion can ever read: the
// rest of a row cut short, or the rest of a run or literal (at most 255
// bytes and its pair). Past them, a missing row of an indexed image is
// colour 0 and is filled so (fillMissingRows); of any other, black, as the
// bitmap starts; run-length zeros only end lines.
std::int64_t paddingNeeded(const BITMAPINFOHEADER& header) {
    return isUncompressed(header) ? rowBytes(header) : 258;
}

std::int64_t fileLength(HFILE file) {
    const LONG here = _llseek(file, 0, FILE_CURRENT);
    const LONG end = _llseek(file, 0, FILE_END);
    return here >= 0 && _llseek(file, here, FILE_BEGIN) == here ? end : -1;
}

// Reads the pixel data into a zero-filled buffer: they follow the colour
// table, unless the file's data offset lies beyond it, and run to the file
// size the header gives. The buffer holds the data and the zeros the
// conversion may read past them, never the rows a short file only claims.
bool readPixelData(HFILE file, const BmpLayout& layout, Picture& picture, DibBlocks& dib) {
    std::int64_t tableEnd = sizeof(BITMAPFILEHEADER) + layout.headerSize +
                            (layout.masksFollowHeader ? maskBytes : 0) +
                            std::int64_t{layout.colorEntryBytes} * layout.colorCount;
    std::int64_t dataStart = std::max<std::int64_t>(tableEnd, layout.dataOffset);
    std::int64_t dataLength = static_cast<LONG>(layout.fileSize) - dataStart;
    picture.imageSize = (picture.width + 3) / 4 * 4 * picture.height;
    std::int64_t claimedSize = std::max(
        {dataLength, std::int64_t{picture.imageSize}, uncompressedRowsBytes(layout.header)});
    if (claimedSize > maxPixelBufferBytes || dataLength < 0 ||
        dataStart + dataLength > fileLength(file)) {
        return false;
    }
    std::int64_t bufferSize = std::min(claimedSize, dataLength + paddingNeeded(layout.header));
    dib.bits = allocateLocked(bufferSize, dib.bitsBlock);
    dib.bitsSize = static_cast<DWORD>(bufferSize);
    dib.fillsMissingRows = isUncompressed(layout.header) && layout.header.biBitCount <= 8;
    if (dib.bits == nullptr) {
        return false;
    }
    if (dataStart != tableEnd &&
        _llseek(file, static_cast<LONG>(dataStart), FILE_BEGIN) != dataStart) {
        return false;
    }
    return readExactly(file, dib.bits, static_cast<DWORD>(dataLength));
}

// The file's header, colour table and pixel data, into dib; on failure
// nothing stays allocated.
bool readDib(LPCSTR path, Picture& picture, DibBlocks& dib) {
    HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR) {
        return false;
    }
    BmpLayout layout;
    bool ok = readLayout(file, layout) && readInfoBlock(file, layout, dib);
    if (ok) {
        storeHeaderFields(layout, picture);
        if (layout.headerSize == coreHeaderSize) {
            picture.colorsUsed = 0;  // a core header declares no count: it follows from the depth
        }
        ok = readPixelData(file, layout, picture, dib);
    }
    _lclose(file);
    if (!ok) {
        freeDib(dib);
    }
    return ok;
}

// The rows of an indexed image past its data, converted from zeros one at
// a time: colour 0, as if the file had them.
bool fillMissingRows(HDC memoryDC, const Picture& picture, const DibBlocks& dib, int converted) {
    if (converted >= picture.height) {
        return true;
    }
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib.info);
    HGLOBAL zerosBlock{};
    const BYTE* zeros = allocateLocked(rowBytes(*header), zerosBlock);
    if (zeros == nullptr) {
        return false;
    }
    for (int scan = converted; scan < picture.height; ++scan) {
        SetDIBits(memoryDC, picture.bitmap, static_cast<UINT>(scan), 1, zeros,
                  static_cast<DWORD>(rowBytes(*header)),
                  reinterpret_cast<const BITMAPINFO*>(dib.info), DIB_RGB_COLORS);
    }
    freeLocked(zerosBlock);
    return true;
}

// Builds the picture's palette and converts the pixel data into a bitmap
// compatible with the window's context.
int convertDib(HWND window, Picture& picture, const DibBlocks& dib) {
    HDC windowDC = GetDC(window);
    if (!windowDC) {
        return -1;
    }
    picture.palette = createBlankPalette(static_cast<WORD>(dib.colorCount), 0);
    setPaletteFromColorTable(picture.palette,
                             reinterpret_cast<const RGBQUAD*>(dib.info + dib.tableOffset), 0);
    // An image without colours has no palette to make.
    if (dib.colorCount > 0 && !picture.palette) {
        ReleaseDC(window, windowDC);
        return -1;
    }
    HDC memoryDC = CreateCompatibleDC(windowDC);
    if (!memoryDC) {
        ReleaseDC(window, windowDC);
        return -1;
    }
    HPALETTE previousPalette = SelectPalette(memoryDC, picture.palette, FALSE);
    RealizePalette(memoryDC);
    picture.bitmap = CreateCompatibleBitmap(windowDC, picture.width, picture.height);
    if (picture.bitmap) {
        const int converted =
            SetDIBits(memoryDC, picture.bitmap, 0, picture.height, dib.bits, dib.bitsSize,
                      reinterpret_cast<const BITMAPINFO*>(dib.info), DIB_RGB_COLORS);
        if (dib.fillsMissingRows && !fillMissingRows(memoryDC, picture, dib, converted)) {
            DeleteObject(picture.bitmap);
            picture.bitmap = HBITMAP{};
        }
    }
    SelectPalette(memoryDC, previousPalette, FALSE);
    DeleteDC(memoryDC);
    ReleaseDC(window, windowDC);
    return picture.bitmap ? 0 : -1;
}

}  // namespace

int readBmpHeader(Picture& picture, LPCSTR path) {
    HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR) {
        return -1;
    }
    BmpLayout layout;
    bool ok = readLayout(file, layout);
    _lclose(file);
    if (!ok) {
        return -1;
    }
    storeHeaderFields(layout, picture);
    return 0;
}

int loadBmpPicture(HWND window, Picture& picture, LPCSTR path, int) {
    if (readBmpHeader(picture, path) < 0) {
        return -1;
    }
    DibBlocks dib{};
    if (!readDib(path, picture, dib)) {
        return -1;
    }
    int result = convertDib(window, picture, dib);
    freeDib(dib);
    return result;
}
