/*
 * Turns JPEG and IMJ files into a picture's palette and bitmap, starting from the packed DIB that
 * an imaging library expands each file into. The JPEG path leaves the block to ExpandedJpeg and
 * creates the bitmap straight on the window's context. The IMJ path receives its palette in a
 * separate buffer and converts the rows through a memory context. Both make the palette before the
 * bitmap, so that it can be selected into the context used for the conversion. The header fields
 * are copied into the picture before its bitmap is made, since the IMJ path sizes the bitmap from
 * them.
 */
#include "images/compressed_pictures.h"

#include <cstdint>
#include <cstring>

#include "engine/palette_helpers.h"
#include "images/expanded_jpeg.h"
#include "images/packed_dib.h"

namespace {

constexpr int jpegParameterWords = 10;
constexpr int imjInformationBytes = 20;
// Room for a LOGPALETTE with 256 entries: 4 bytes of version and count, then 256 * 4 bytes of
// entries, 1028 in all, or 257 units of 4 bytes.
constexpr int imjPaletteBytes = 1028;
constexpr int imjPaletteUnits = 257;

// Reads at the offsets of a BITMAPINFOHEADER, so the block must hold at least 36 bytes. Only the
// low 16 bits of the wide fields are kept, as signed values: a stored height of -200 stays -200.
void takeHeaderFields(Picture& picture, const BYTE* block) {
    picture.width = static_cast<std::int16_t>(readUint32(block + 4) & 0xFFFF);
    picture.height = static_cast<std::int16_t>(readUint32(block + 8) & 0xFFFF);
    picture.bitCount = static_cast<std::int16_t>(readUint16(block + 14));
    picture.colorsUsed = static_cast<std::int16_t>(readUint32(block + 32) & 0xFFFF);
}

// For a block that is locked once; one whose lock failed goes to GlobalFree alone.
void freeBlock(HGLOBAL block) {
    GlobalUnlock(block);
    GlobalFree(block);
}

// The JPEG picture's bitmap, made directly on the window's context through
// its palette; 0 when the block's contents do not hold what they claim.
HBITMAP jpegBitmap(HWND window, Picture& picture, const BYTE* bytes, DWORD size) {
    PackedDib dib;
    if (!locatePackedDib(bytes, size, dib)) {
        return HBITMAP();
    }
    // The table is read for 256 entries, as the palette has; a shorter table
    // leaves the rest black rather than reading past the block.
    RGBQUAD table[maxPaletteEntries] = {};
    // The table's length is the distance from its start to the pixel data: 16 entries directly
    // before the pixels make 64 bytes.
    const DWORD tableBytes =
        static_cast<DWORD>(dib.bits - reinterpret_cast<const BYTE*>(dib.colorTable));
    std::memcpy(table, dib.colorTable, tableBytes < sizeof table ? tableBytes : sizeof table);
    picture.palette = createBlankPalette(maxPaletteEntries, 0);
    setPaletteFromColorTable(picture.palette, table, 0);

    HDC dc = GetDC(window);
    if (!dc) {
        return HBITMAP();
    }
    HPALETTE previous = SelectPalette(dc, picture.palette, FALSE);
    RealizePalette(dc);
    HBITMAP bitmap =
        CreateDIBitmap(dc, dib.header, CBM_INIT, dib.bits, dib.bitsSize,
                       reinterpret_cast<const BITMAPINFO*>(dib.header), DIB_RGB_COLORS);
    // The picture keeps this palette, so it must leave the context before anything deletes it.
    SelectPalette(dc, previous, FALSE);
    ReleaseDC(window, dc);
    return bitmap;
}

// Converts the IMJ block's rows into a compatible bitmap through a memory
// context holding the picture's palette.
int convertImjRows(HDC windowDC, Picture& picture, const PackedDib& dib) {
    HDC memoryDC = CreateCompatibleDC(windowDC);
    if (!memoryDC) {
        return -1;
    }
    HPALETTE previous = SelectPalette(memoryDC, picture.palette, FALSE);
    RealizePalette(memoryDC);
    picture.bitmap = CreateCompatibleBitmap(windowDC, picture.width, picture.height);
    int result = -1;
    if (picture.bitmap) {
        // SetDIBits requires that the bitmap is not selected into a context, so memoryDC holds
        // only the palette.
        SetDIBits(memoryDC, picture.bitmap, 0, static_cast<UINT>(picture.height), dib.bits,
                  dib.bitsSize, reinterpret_cast<const BITMAPINFO*>(dib.header), DIB_RGB_COLORS);
        result = 0;
    }
    SelectPalette(memoryDC, previous, FALSE);
    DeleteDC(memoryDC);
    return result;
}

// The palette the IMJ library filled in, as the picture's palette.
bool takeImjPalette(Picture& picture, LPCSTR path, int width, int height, HGLOBAL& result) {
    HGLOBAL paletteBlock = GlobalAlloc(GHND, imjPaletteBytes);
    void* paletteBuffer = paletteBlock ? GlobalLock(paletteBlock) : nullptr;
    if (paletteBuffer == nullptr) {
        if (paletteBlock)
            GlobalFree(paletteBlock);
        return false;
    }
    // One call gives two results: the palette in the buffer and the DIB's block in result, which
    // the caller must free after success.
    if (IMAGE_EXPAND_MEM(path, &result, width, height, paletteBuffer, imjPaletteUnits, 2, 0, 0) !=
        0) {
        freeBlock(paletteBlock);
        return false;
    }
    // CreatePalette copies the entries, so the buffer can go at once.
    picture.palette = CreatePalette(static_cast<const LOGPALETTE*>(paletteBuffer));
    freeBlock(paletteBlock);
    return true;
}

}  // namespace

namespace {

int expandJpegPicture(HWND window, Picture& picture, LPCSTR path, WORD* parameters) {
    const ExpandedJpeg expanded(path, parameters);
    // This check comes before takeHeaderFields, which reads the header ahead of the fuller check
    // by locatePackedDib in jpegBitmap.
    if (expanded.bytes() == nullptr || expanded.size() < sizeof(BITMAPINFOHEADER)) {
        return -1;
    }
    takeHeaderFields(picture, expanded.bytes());
    picture.bitmap = jpegBitmap(window, picture, expanded.bytes(), expanded.size());
    return picture.bitmap ? 0 : -1;
}

}  // namespace

int loadJpegPicture(HWND window, Picture& picture, LPCSTR path, int forPreview) {
    return loadJpegPictureAt(window, picture, path, forPreview, 0, 0);
}

int loadJpegPictureAt(HWND window, Picture& picture, LPCSTR path, int forPreview, int width,
                      int height) {
    // The five words not listed are zero.
    WORD parameters[jpegParameterWords] = {8, 256, static_cast<WORD>(forPreview ? 5 : 1),
                                           static_cast<WORD>(width), static_cast<WORD>(height)};
    return expandJpegPicture(window, picture, path, parameters);
}

int queryImjPicture(LPCSTR path, int& width, int& height) {
    BYTE information[imjInformationBytes] = {};
    if (IMAGE_QUERY(path, information) != 0) {
        return -1;
    }
    width = static_cast<std::int16_t>(readUint32(information) & 0xFFFF);
    height = static_cast<std::int16_t>(readUint32(information + 4) & 0xFFFF);
    return 0;
}

int loadImjPicture(HWND window, Picture& picture, LPCSTR path, int) {
    return loadImjPictureAt(window, picture, path, 0, 0);
}

int loadImjPictureAt(HWND window, Picture& picture, LPCSTR path, int width, int height) {
    BYTE information[imjInformationBytes] = {};
    // The information itself goes unused here: the query only turns away a file the library
    // refuses before a context or palette is acquired.
    if (IMAGE_QUERY(path, information) != 0) {
        return -1;
    }
    HDC dc = GetDC(window);
    if (!dc) {
        return -1;
    }
    HGLOBAL block{};
    if (!takeImjPalette(picture, path, width, height, block)) {
        ReleaseDC(window, dc);
        return -1;
    }
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    PackedDib dib;
    if (bytes == nullptr || !locatePackedDib(bytes, GlobalSize(block), dib)) {
        // The block is unlocked only if the lock succeeded, but freed either way.
        if (bytes)
            GlobalUnlock(block);
        GlobalFree(block);
        ReleaseDC(window, dc);
        return -1;
    }
    takeHeaderFields(picture, bytes);
    const int result = convertImjRows(dc, picture, dib);
    freeBlock(block);
    ReleaseDC(window, dc);
    return result;
}
