// GDI: device and memory contexts, bitmaps, device-independent bitmaps,
// palettes, brushes, raster operations, system colours and text.
//
// The display is true colour (32-bit XRGB); every device-dependent bitmap
// is in that format. Drawing objects share one handle table; a zero, stale
// or wrong-kind handle is refused with a 0 / FALSE result.
#pragma once

#include "platform/types.h"

// --- Records of device-independent bitmaps, laid out as in the file format ---
#pragma pack(push, 1)
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;  // positive: rows bottom-up; negative: top-down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

struct BITMAPCOREHEADER {
    DWORD bcSize;
    WORD bcWidth;
    WORD bcHeight;
    WORD bcPlanes;
    WORD bcBitCount;
};

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
#pragma pack(pop)

static_assert(sizeof(BITMAPFILEHEADER) == 14);
static_assert(sizeof(BITMAPINFOHEADER) == 40);
static_assert(sizeof(BITMAPCOREHEADER) == 12);
static_assert(sizeof(RGBQUAD) == 4);

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr DWORD BI_BITFIELDS = 3;

constexpr UINT DIB_RGB_COLORS = 0;
constexpr DWORD CBM_INIT = 0x04;

// What GetObject gives for a bitmap.
struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    void* bmBits;  // always null: the pixels stay inside the layer
};

// --- Palettes ---
struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

struct LOGPALETTE {
    WORD palVersion;  // 0x300
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];  // palNumEntries of them
};

// --- Text ---
struct TEXTMETRIC {
    std::int16_t tmHeight;
    std::int16_t tmAscent;
    std::int16_t tmDescent;
    std::int16_t tmInternalLeading;
    std::int16_t tmExternalLeading;
    std::int16_t tmAveCharWidth;
    std::int16_t tmMaxCharWidth;
    std::int16_t tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    std::int16_t tmOverhang;
    std::int16_t tmDigitizedAspectX;
    std::int16_t tmDigitizedAspectY;
};

// --- Constants ---
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;

constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_PALETTE = 15;

constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

constexpr UINT TA_LEFT = 0;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;

constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;

constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr BYTE ANSI_CHARSET = 0;

// --- Contexts ---
// GetDC and ReleaseDC belong to the window manager (platform/user), which
// makes window contexts through platform/gdi/surface.h.
HDC CreateCompatibleDC(HDC dc);                // dc may be 0; starts with a 1x1 stock bitmap
BOOL DeleteDC(HDC dc);                         // memory contexts only; deletes nothing selected
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);  // bitmap, brush or font; returns the previous
BOOL DeleteObject(HGDIOBJ object);             // refuses stock and selected objects
HGDIOBJ GetStockObject(int index);
int GetObject(HGDIOBJ object, int size, void* out);  // bytes written, 0 on failure

// --- Bitmaps ---
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);  // black
// Converts scanLines rows from startScan (counted from the bottom for a
// bottom-up image) into bitmap. info is a core header (12 bytes) or an info
// header of 40, 52, 56, 108 or 124 bytes, followed by its colour table (or,
// for BI_BITFIELDS after a 40-byte header, three masks); the caller's block
// must hold them. Colour indexes past the table give black. Reads at most bitsSize bytes of bits; a
// run that would reach past the bitmap or the bits ends the conversion, rows not reached keep their
// pixels. Returns the number of rows converted.
int SetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, const void* bits,
              DWORD bitsSize, const BITMAPINFO* info, UINT usage);
// A bitmap compatible with dc of the header's size; with CBM_INIT, filled
// from bits as SetDIBits does.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       DWORD bitsSize, const BITMAPINFO* info, UINT usage);

// --- Raster operations (clipped to the target and to the source bitmap) ---
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop);
// Not of the old API: many SRCCOPY BitBlts between the same two contexts in
// one call, which looks the contexts and their pixels up once; it draws what
// BitBlt of each block in turn would.
struct BLOCKCOPY {
    int x, y, width, height;  // target
    int sx, sy;               // source
};
BOOL BitBltBlocks(HDC dc, HDC source, const BLOCKCOPY* blocks, int count);
BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int sx, int sy,
                int sourceWidth, int sourceHeight, DWORD rop);
// Every mode drops or repeats whole rows and columns, never blending.
int SetStretchBltMode(HDC dc, int mode);  // returns the previous mode
int GetStretchBltMode(HDC dc);

// --- Brushes and system colours ---
HBRUSH CreateSolidBrush(COLORREF color);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);  // one pixel wide
// Inverts every other pixel of the rectangle's outline; drawn twice, it is gone.
BOOL DrawFocusRect(HDC dc, const RECT* rect);
COLORREF GetSysColor(int index);
BOOL SetSysColors(int count, const int* indexes, const COLORREF* colors);

// --- Palettes: kept track of; the true-colour display changes no colours ---
HPALETTE CreatePalette(const LOGPALETTE* palette);  // version 0x300, 1 to 256 entries
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);  // returns the previous
UINT RealizePalette(HDC dc);

// --- Text (ANSI code page bytes) ---
// height: the cell height, or negated the character height; width: the
// average character width, 0 for the face's own proportions.
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outputPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR face);
COLORREF SetTextColor(HDC dc, COLORREF color);  // each returns the previous value
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
UINT SetTextAlign(HDC dc, UINT align);
BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count);
DWORD GetTextExtent(HDC dc, LPCSTR text, int count);  // width low word, height high word
BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int count, SIZE* size);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
// count -1: up to the terminating zero. Returns the height of the text
// (with DT_VCENTER, measured from the rectangle's top); an empty text is one
// empty line. "&x" underlines x, "&&" shows "&", unless DT_NOPREFIX.
int DrawText(HDC dc, LPCSTR text, int count, RECT* rect, UINT format);
