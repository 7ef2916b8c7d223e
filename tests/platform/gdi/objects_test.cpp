/*
 * Checks the life of GDI objects in the drawing layer: creating, selecting, querying and deleting
 * them, and the palette and system colour tables beside them. The state lies in global tables that
 * the fixture resets before a test, so counts start from zero. Several tests end by summing the
 * live counts, which catches an object left behind or a delete that was refused. A selected object
 * refuses deletion, so a test first selects something else in its place or deletes the context.
 */
#include <algorithm>
#include <tuple>

#include "gdi_fixture.h"

namespace {

using gdi::ObjectKind;

// Adds up the live counts of the five kinds listed here; a kind missing from the list would escape
// the zero checks. Stock objects are not counted, so zero is reachable while they still exist.
int liveTotal() {
    int total = 0;
    for (ObjectKind kind : {ObjectKind::Context, ObjectKind::Bitmap, ObjectKind::Palette,
                            ObjectKind::Brush, ObjectKind::Font}) {
        total += gdi::liveObjects(kind);
    }
    return total;
}

// Builds a LOGPALETTE in a byte block, because its entry array is declared with one element and
// the real length is known only at run time. Entry i gets red i, so a test can tell entries apart.
// A bad count is passed on unchanged, which lets tests see the refusal as a null handle. The
// caller deletes the palette.
HPALETTE makePalette(int entries) {
    // LOGPALETTE already holds one entry, so the block has room for one more than asked and is
    // still a whole header when entries is 0.
    std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + entries * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<WORD>(entries);
    for (int i = 0; i < entries; ++i) {
        palette->palPalEntry[i] = {static_cast<BYTE>(i), 20, 30, 0};
    }
    return CreatePalette(palette);
}

TEST_F(GdiTest, MemoryContextStartsWithAOneByOneStockBitmap) {
    HDC dc = CreateCompatibleDC(HDC());
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 3, 2);
    // SelectObject returns the object it replaced, which is the way to get hold of the bitmap a
    // new context starts with.
    HBITMAP initial(SelectObject(dc, bitmap));
    BITMAP record{};
    ASSERT_EQ(GetObject(initial, sizeof record, &record), static_cast<int>(sizeof record));
    EXPECT_EQ(record.bmWidth, 1);
    EXPECT_EQ(record.bmHeight, 1);
    // It is no longer selected in dc at this point, so the refusal comes from its being a stock
    // object.
    EXPECT_FALSE(DeleteObject(initial));
    // Every memory context shares it.
    HDC other = CreateCompatibleDC(dc);
    // The bitmap is still selected in dc, and an ordinary bitmap fits in one context at a time.
    EXPECT_EQ(SelectObject(other, bitmap), HGDIOBJ());
    // The context already holds the shared bitmap, so the call returns that same handle as the
    // replaced one.
    EXPECT_EQ(SelectObject(other, initial), HGDIOBJ(initial));
    // This takes the bitmap out of dc; without it the delete below would be refused.
    EXPECT_EQ(SelectObject(dc, initial), HGDIOBJ(bitmap));
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(other);
    DeleteDC(dc);
    EXPECT_EQ(liveTotal(), 0);
}

TEST_F(GdiTest, GetObjectGivesABitmapsSizeAndAPalettesEntryCount) {
    HDC dc = CreateCompatibleDC(HDC());
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 640, 480);
    BITMAP record{};
    EXPECT_EQ(GetObject(bitmap, sizeof record, &record), static_cast<int>(sizeof record));
    EXPECT_EQ(record.bmWidth, 640);
    EXPECT_EQ(record.bmHeight, 480);
    EXPECT_EQ(record.bmBitsPixel, 32);
    EXPECT_EQ(record.bmPlanes, 1);
    // A row is 640 pixels of 32 bits, so 640 * 4 = 2560 bytes.
    EXPECT_EQ(record.bmWidthBytes, 2560);

    HPALETTE palette = makePalette(126);
    WORD count = 0;
    // For a palette GetObject writes just the entry count, as a two-byte WORD.
    EXPECT_EQ(GetObject(palette, 2, &count), 2);
    EXPECT_EQ(count, 126);
    // One byte cannot hold the WORD, so nothing is reported; a null handle and a brush give 0 as
    // well.
    EXPECT_EQ(GetObject(palette, 1, &count), 0);
    EXPECT_EQ(GetObject(HGDIOBJ(), 2, &count), 0);
    EXPECT_EQ(GetObject(GetStockObject(BLACK_BRUSH), 2, &count), 0);
    DeleteObject(bitmap);
    DeleteObject(palette);
    DeleteDC(dc);
}

TEST_F(GdiTest, CompatibleBitmapsStartBlackAndMustHaveAPositiveSize) {
    HDC dc = CreateCompatibleDC(HDC());
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4000, 3000);
    ASSERT_TRUE(bitmap);
    const auto& pixels = pixelsOf(bitmap);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0u), 4000 * 3000);
    // One pair for each way to fail: a zero width or height, a negative one, a single side that is
    // too long, and two sides whose product, 900,000,000 pixels, is too large.
    for (auto [width, height] : {std::pair{0, 5}, {5, 0}, {-1, 5}, {40000, 2}, {30000, 30000}}) {
        EXPECT_FALSE(CreateCompatibleBitmap(dc, width, height)) << width << " x " << height;
    }
    // A bitmap needs a real context, although CreateCompatibleDC accepts a null one.
    EXPECT_FALSE(CreateCompatibleBitmap(HDC(), 4, 4));
    EXPECT_EQ(gdi::liveObjects(ObjectKind::Bitmap), 1);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(GdiTest, SelectObjectReturnsWhatItReplaced) {
    HDC dc = CreateCompatibleDC(HDC());
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HFONT font =
        CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    // Brush and font have separate places in a context, each starting with a stock object: the
    // white brush here and the system font below.
    EXPECT_EQ(SelectObject(dc, red), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), HGDIOBJ(red));
    EXPECT_EQ(SelectObject(dc, font), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(SelectObject(dc, GetStockObject(SYSTEM_FONT)), HGDIOBJ(font));
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_TRUE(DeleteObject(font));
    DeleteDC(dc);
}

TEST_F(GdiTest, BadHandlesAreRefused) {
    HDC dc = CreateCompatibleDC(HDC());
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HPALETTE palette = makePalette(4);
    HBITMAP stale = CreateCompatibleBitmap(dc, 2, 2);
    DeleteObject(stale);
    PALETTEENTRY entry{};
    RECT rect{0, 0, 1, 1};

    // A null result means refusal, since a successful selection returns the previous object.
    EXPECT_EQ(SelectObject(dc, stale), HGDIOBJ());
    EXPECT_EQ(SelectObject(dc, palette), HGDIOBJ());  // palettes go through SelectPalette
    EXPECT_EQ(SelectObject(dc, HGDIOBJ(dc.value())), HGDIOBJ());
    EXPECT_EQ(SelectObject(HDC(), brush), HGDIOBJ());
    // The number belongs to a live object of the wrong kind, so a lookup that checked only for
    // existence would let it through.
    EXPECT_EQ(SelectObject(HDC(brush.value()), brush), HGDIOBJ());
    EXPECT_EQ(SelectPalette(dc, HPALETTE(HGDIOBJ(brush)), FALSE), HPALETTE());
    EXPECT_EQ(GetPaletteEntries(HPALETTE(HGDIOBJ(brush)), 0, 1, &entry), 0);
    EXPECT_EQ(FillRect(dc, &rect, HBRUSH(HGDIOBJ(palette))), 0);
    EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, HDC(stale.value()), 0, 0, SRCCOPY));
    EXPECT_FALSE(PatBlt(HDC(0x1234), 0, 0, 1, 1, BLACKNESS));
    EXPECT_FALSE(DeleteObject(HGDIOBJ(dc.value())));
    EXPECT_FALSE(DeleteObject(stale));
    EXPECT_FALSE(DeleteObject(HGDIOBJ()));
    EXPECT_FALSE(DeleteDC(HDC(brush.value())));
    EXPECT_FALSE(CreateCompatibleDC(HDC(brush.value())));
    EXPECT_EQ(SetTextColor(HDC(), RGB(1, 1, 1)), 0u);
    EXPECT_FALSE(TextOut(HDC(), 0, 0, "x", 1));
    DeleteObject(brush);
    DeleteObject(palette);
    DeleteDC(dc);
}

TEST_F(GdiTest, AHandleIsNotReusedRightAfterItsObjectIsDeleted) {
    HBRUSH first = CreateSolidBrush(0);
    DeleteObject(first);
    HBRUSH second = CreateSolidBrush(0);
    // The first brush is gone before the second is made, so a table that refilled the free slot at
    // once would return the same number, and the old handle would then name the new brush.
    EXPECT_NE(first, second);
    EXPECT_FALSE(DeleteObject(first));
    DeleteObject(second);
}

TEST_F(GdiTest, SelectedObjectsCannotBeDeletedUntilTheirContextLetsGo) {
    HDC dc = CreateCompatibleDC(HDC());
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    HPALETTE palette = makePalette(16);
    SelectObject(dc, bitmap);
    SelectObject(dc, brush);
    SelectPalette(dc, palette, FALSE);
    HDC other = CreateCompatibleDC(HDC());
    EXPECT_EQ(SelectObject(other, bitmap), HGDIOBJ());  // one context at a time
    for (HGDIOBJ object : {HGDIOBJ(bitmap), HGDIOBJ(brush), HGDIOBJ(palette)}) {
        EXPECT_FALSE(DeleteObject(object));
    }
    // Deleting the context lets go of all three selections, so the bitmap can move to the other
    // context and the deletes below succeed.
    EXPECT_TRUE(DeleteDC(dc));
    HGDIOBJ initial = SelectObject(other, bitmap);
    EXPECT_TRUE(initial);
    // Puts the starting bitmap back, because the bitmap would otherwise be held by the second
    // context.
    SelectObject(other, initial);
    for (HGDIOBJ object : {HGDIOBJ(bitmap), HGDIOBJ(brush), HGDIOBJ(palette)}) {
        EXPECT_TRUE(DeleteObject(object));
    }
    DeleteDC(other);
    EXPECT_EQ(liveTotal(), 0);
}

TEST_F(GdiTest, StockObjectsAreNotCountedAndCannotBeDeleted) {
    for (int index : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, ANSI_VAR_FONT,
                      SYSTEM_FONT, DEFAULT_PALETTE}) {
        HGDIOBJ stock = GetStockObject(index);
        ASSERT_TRUE(stock) << index;
        EXPECT_FALSE(DeleteObject(stock)) << index;
    }
    // An index without a stock object gives null.
    EXPECT_FALSE(GetStockObject(3));
    EXPECT_FALSE(GetStockObject(99));
    EXPECT_EQ(liveTotal(), 0);
}

TEST_F(GdiTest, ReleasingEveryObjectReturnsTheCountsToZero) {
    auto surface = gdi::makeSurface(4, 4);
    HDC window = gdi::createWindowDC(surface, POINT{0, 0}, {RECT{0, 0, 4, 4}});
    HDC memory = CreateCompatibleDC(window);
    HBITMAP bitmap = CreateCompatibleBitmap(window, 4, 4);
    HPALETTE palette = makePalette(2);
    HBRUSH brush = CreateSolidBrush(0);
    HFONT font = CreateFont(16, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "System");
    // A window context counts as a context too, so the window and the memory context make 2.
    EXPECT_EQ(gdi::liveObjects(ObjectKind::Context), 2);
    EXPECT_EQ(gdi::liveObjects(ObjectKind::Bitmap), 1);
    EXPECT_EQ(gdi::liveObjects(ObjectKind::Palette), 1);
    EXPECT_EQ(gdi::liveObjects(ObjectKind::Brush), 1);
    EXPECT_EQ(gdi::liveObjects(ObjectKind::Font), 1);
    // Window contexts have their own release call; DeleteDC refuses them.
    gdi::releaseWindowDC(window);
    DeleteDC(memory);
    for (HGDIOBJ object : {HGDIOBJ(bitmap), HGDIOBJ(palette), HGDIOBJ(brush), HGDIOBJ(font)}) {
        DeleteObject(object);
    }
    EXPECT_EQ(liveTotal(), 0);
}

TEST_F(GdiTest, ResetEmptiesTheTablesAndRestoresTheSystemColours) {
    // The brush and the context are left alive on purpose, so that reset has something to clear.
    CreateSolidBrush(0);
    CreateCompatibleDC(HDC());
    int index = COLOR_BTNFACE;
    COLORREF green = RGB(0, 255, 0);
    SetSysColors(1, &index, &green);
    gdi::reset();
    EXPECT_EQ(liveTotal(), 0);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_TRUE(GetStockObject(BLACK_BRUSH));
}

TEST_F(GdiTest, CreationCallsFailWhenToldTo) {
    HDC dc = CreateCompatibleDC(HDC());
    // The number is how many calls still succeed before one fails: 0 fails the next call, 1 lets
    // one bitmap through and fails the second. The context above has to be made before this is
    // armed.
    platform::failAfter(platform::Fault::CreateCompatibleDC, 0);
    platform::failAfter(platform::Fault::CreateCompatibleBitmap, 1);
    platform::failAfter(platform::Fault::CreatePalette, 0);
    EXPECT_FALSE(CreateCompatibleDC(dc));
    HBITMAP first = CreateCompatibleBitmap(dc, 1, 1);
    EXPECT_TRUE(first);
    EXPECT_FALSE(CreateCompatibleBitmap(dc, 1, 1));
    // Four entries are valid, so the null handle can come only from the armed fault.
    EXPECT_FALSE(makePalette(4));
    EXPECT_EQ(gdi::liveObjects(ObjectKind::Context), 1);
    EXPECT_EQ(gdi::liveObjects(ObjectKind::Palette), 0);
    DeleteObject(first);
    DeleteDC(dc);
}

TEST_F(GdiTest, SystemColoursStartWithTheStandardSchemeAndCanBeChanged) {
    struct Shipped {
        int index;
        COLORREF color;
    };
    for (auto [index, color] :
         {Shipped{COLOR_BTNFACE, RGB(192, 192, 192)},
          Shipped{COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
          Shipped{COLOR_BTNSHADOW, RGB(128, 128, 128)}, Shipped{COLOR_BTNTEXT, RGB(0, 0, 0)},
          Shipped{COLOR_WINDOW, RGB(255, 255, 255)}, Shipped{COLOR_WINDOWTEXT, RGB(0, 0, 0)},
          Shipped{COLOR_HIGHLIGHT, RGB(0, 0, 128)},
          Shipped{COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
          Shipped{COLOR_GRAYTEXT, RGB(128, 128, 128)}, Shipped{COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
          Shipped{COLOR_CAPTIONTEXT, RGB(255, 255, 255)}}) {
        EXPECT_EQ(GetSysColor(index), color) << index;
    }
    int indexes[] = {COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
    COLORREF colors[] = {RGB(1, 2, 3), RGB(4, 5, 6)};
    EXPECT_TRUE(SetSysColors(2, indexes, colors));
    EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), RGB(1, 2, 3));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(4, 5, 6));
    // The first index is valid and the second is not. The whole call must be refused, so the
    // button face keeps its grey instead of taking RGB(1, 2, 3).
    int bad[] = {COLOR_BTNFACE, 300};
    EXPECT_FALSE(SetSysColors(2, bad, colors));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(300), 0u);
}

TEST_F(GdiTest, PaletteEntriesRoundTrip) {
    HPALETTE palette = makePalette(16);
    std::vector<PALETTEENTRY> entries(20);
    // Asking for 20 entries of a 16-entry palette copies the 16 that exist and returns that
    // number.
    ASSERT_EQ(GetPaletteEntries(palette, 0, 20, entries.data()), 16);
    EXPECT_EQ(entries[15].peRed, 15);
    EXPECT_EQ(entries[15].peGreen, 20);
    EXPECT_EQ(entries[15].peBlue, 30);

    const PALETTEENTRY changed[] = {{30, 20, 10, 0}, {7, 8, 9, 0}, {1, 1, 1, 0}};
    EXPECT_EQ(SetPaletteEntries(palette, 14, 3, changed), 2);  // only 14 and 15 exist
    EXPECT_EQ(GetPaletteEntries(palette, 14, 2, entries.data()), 2);
    EXPECT_EQ(std::make_tuple(entries[0].peRed, entries[0].peGreen, entries[0].peBlue),
              std::make_tuple(30, 20, 10));
    EXPECT_EQ(std::make_tuple(entries[1].peRed, entries[1].peGreen, entries[1].peBlue),
              std::make_tuple(7, 8, 9));
    // The first index past the end gives 0 entries, and the stock palette below refuses to be
    // changed.
    EXPECT_EQ(GetPaletteEntries(palette, 16, 1, entries.data()), 0);
    EXPECT_EQ(SetPaletteEntries(HPALETTE(GetStockObject(DEFAULT_PALETTE)), 0, 1, changed), 0);
    DeleteObject(palette);
}

TEST_F(GdiTest, CreatePaletteTakesVersion300WithOneTo256Entries) {
    HPALETTE largest = makePalette(256);
    EXPECT_TRUE(largest);
    EXPECT_FALSE(makePalette(257));
    EXPECT_FALSE(makePalette(0));
    // Correct apart from its version, so the version alone causes the refusal.
    LOGPALETTE wrongVersion{0x200, 1, {{0, 0, 0, 0}}};
    EXPECT_FALSE(CreatePalette(&wrongVersion));
    EXPECT_FALSE(CreatePalette(nullptr));
    EXPECT_EQ(gdi::liveObjects(ObjectKind::Palette), 1);
    DeleteObject(largest);
}

TEST_F(GdiTest, SelectPaletteReturnsThePreviousAndRealizingIsRecorded) {
    auto surface = gdi::makeSurface(2, 2);
    surface->pixels = {1, 2, 3, 4};
    HDC dc = gdi::createWindowDC(surface, POINT{0, 0}, {RECT{0, 0, 2, 2}});
    HPALETTE palette = makePalette(8);
    HPALETTE initial = SelectPalette(dc, palette, FALSE);
    EXPECT_EQ(initial, HPALETTE(GetStockObject(DEFAULT_PALETTE)));
    RealizePalette(dc);
    EXPECT_EQ(gdi::realizedPalette(dc), palette);
    EXPECT_EQ(gdi::realizeCount(), 1);
    // Realizing notes the palette and counts the call but leaves the pixels as they were.
    EXPECT_EQ(surface->pixels, (std::vector<std::uint32_t>{1, 2, 3, 4}));
    // Selecting the initial palette again frees this one for deletion.
    EXPECT_EQ(SelectPalette(dc, initial, FALSE), palette);
    EXPECT_TRUE(DeleteObject(palette));
    gdi::releaseWindowDC(dc);
}

}  // namespace
