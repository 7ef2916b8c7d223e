/*
 * Turns a packed bitmap resource (header, colour table and pixel rows in one block) into a palette
 * and a display bitmap. loadLogoPicture locks the resource, fills a palette from its colour table
 * and realizes it in the window's DC, then copies the sizes, centres the picture and converts the
 * rows through that DC. Both handles end up in the picture, and nothing here deletes them.
 */
#include "images/logo_picture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/palette_helpers.h"
#include "shell/app_globals.h"

namespace {

// The colour table widened to a full palette's worth: the entries past the
// resource's own colours stay black.
void copyColorTable(const BYTE* resource, DWORD size, const BITMAPINFOHEADER& header,
                    int colorCount, RGBQUAD (&table)[maxPaletteEntries]) {
    // Signed 64-bit arithmetic makes a header size beyond the resource come out negative and clamp
    // to 0 instead of wrapping; a table cut short is copied as far as it goes.
    std::int64_t available = std::max<std::int64_t>(0, std::int64_t{size} - header.biSize);
    std::int64_t bytes = std::min<std::int64_t>(available, sizeof(RGBQUAD) * colorCount);
    if (bytes > 0) {
        std::memcpy(table, resource + header.biSize, static_cast<std::size_t>(bytes));
    }
}

void convertLogo(HDC windowDC, const BYTE* resource, DWORD size, const BITMAPINFOHEADER& header,
                 int colorCount, Picture& picture) {
    // The rows follow the table directly: a 40-byte header with 16 colours puts them at 40 + 16 *
    // 4 = 104.
    std::int64_t bitsOffset = std::int64_t{header.biSize} + sizeof(RGBQUAD) * colorCount;
    if (bitsOffset > size) {
        return;
    }
    picture.bitmap = CreateDIBitmap(windowDC, &header, CBM_INIT, resource + bitsOffset,
                                    static_cast<DWORD>(size - bitsOffset),
                                    reinterpret_cast<const BITMAPINFO*>(resource), DIB_RGB_COLORS);
}

void setHeaderFields(const BITMAPINFOHEADER& header, Picture& picture) {
    picture.width = static_cast<std::int16_t>(header.biWidth);
    picture.height = static_cast<std::int16_t>(header.biHeight);
    picture.bitCount = static_cast<std::int16_t>(header.biBitCount);
    picture.colorsUsed = static_cast<std::int16_t>(header.biClrUsed);
}

}  // namespace

void placeLogoPicture(HWND window, Picture& picture) {
    RECT client{};
    GetClientRect(window, &client);
    // A picture larger than the window gets a negative origin and stays centred: (640 - 800) / 2 =
    // -80.
    picture.x = static_cast<std::int16_t>((client.right - client.left - picture.width) / 2);
    picture.y = static_cast<std::int16_t>((client.bottom - client.top - picture.height) / 2);
}

int loadLogoPicture(HWND window, UINT resourceId, Picture& picture) {
    HDC windowDC = GetDC(window);
    if (!windowDC) {
        return -1;
    }
    HRSRC found = FindResource(app.appInstance, MAKEINTRESOURCE(resourceId), RT_BITMAP);
    HGLOBAL loaded = found ? LoadResource(app.appInstance, found) : HGLOBAL{};
    if (!loaded) {
        ReleaseDC(window, windowDC);
        return -1;
    }
    // The old handle is overwritten, not deleted, so the picture must come in without a palette of
    // its own.
    picture.palette = createBlankPalette(maxPaletteEntries, 0);
    if (!picture.palette) {
        FreeResource(loaded);
        ReleaseDC(window, windowDC);
        return -1;
    }
    const auto* resource = static_cast<const BYTE*>(LockResource(loaded));
    DWORD size = SizeofResource(app.appInstance, found);
    if (resource == nullptr || size < sizeof(BITMAPINFOHEADER)) {
        FreeResource(loaded);
        ReleaseDC(window, windowDC);
        return -1;
    }
    BITMAPINFOHEADER header;
    std::memcpy(&header, resource, sizeof(header));
    // The clamp keeps the copy into the table below within its bounds, whatever count the header
    // claims.
    int colorCount = std::clamp(colorCountOf(header.biBitCount, LOWORD(header.biClrUsed)), 0,
                                static_cast<int>(maxPaletteEntries));
    RGBQUAD table[maxPaletteEntries] = {};
    copyColorTable(resource, size, header, colorCount, table);
    setPaletteFromColorTable(picture.palette, table, 0);
    // CreateDIBitmap matches colours against the DC's palette, so this one must be selected and
    // realized before convertLogo runs.
    HPALETTE previousPalette = SelectPalette(windowDC, picture.palette, FALSE);
    RealizePalette(windowDC);
    // Must come before the placing, which centres by the width and height set here.
    setHeaderFields(header, picture);
    placeLogoPicture(window, picture);
    convertLogo(windowDC, resource, size, header, colorCount, picture);
    GlobalUnlock(loaded);
    FreeResource(loaded);
    SelectPalette(windowDC, previousPalette, FALSE);
    ReleaseDC(window, windowDC);
    return 0;
}
