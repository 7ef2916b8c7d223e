/*
 * Checks how the GDI layer measures and draws text: font metrics, extents, alignment, background
 * modes, clipping on a window context, and DrawText. The drawing tests mostly paint into a small
 * memory bitmap and read its pixels back, through the box from inkOf, pixel by pixel, or against a
 * second canvas where the same text was placed by hand. Expected positions are worked out from the
 * metrics and extents that the same layer reports, so when a measuring test fails, look at it
 * before the drawing tests.
 */
#include <algorithm>
#include <cstring>

#include "gdi_fixture.h"

namespace {

// Pixels hold red in the high byte, while RGB() puts red in the low byte. The same colour is
// therefore 0x00FFFF here and RGB(0, 255, 255) when passed to SetTextColor.
constexpr std::uint32_t cyan = 0x00FFFF;

// The box is half open: left and top are inside it, right and bottom are one past it. The starting
// values lose every min and max against a real pixel, so the first one found sets all four sides.
// With no pixel found, they stay as they are and count is 0.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int count = 0;
};

// The box around every pixel that is not `background`.
Ink inkOf(HBITMAP bitmap, std::uint32_t background = 0) {
    const auto& pixels = pixelsOf(bitmap);
    int width = widthOf(bitmap);
    Ink ink;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i] != background) {
            // Pixels lie row by row without padding: at a width of 120, index 605 is x 5, y 5.
            int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
            ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                   std::max(ink.bottom, y + 1), ink.count + 1};
        }
    }
    return ink;
}

// Metrics belong to the font selected in a context, so a temporary one is made for the reading.
// The initial font goes back in before the context is deleted, which leaves `font` unselected and
// free for the caller to delete.
TEXTMETRIC metricsOf(HGDIOBJ font) {
    HDC dc = CreateCompatibleDC(HDC());
    HGDIOBJ initial = SelectObject(dc, font);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, initial);
    DeleteDC(dc);
    return metrics;
}

// A negative height asks for characters 11 pixels high without the internal leading, so the whole
// cell comes out taller. The caller must delete the font.
HFONT dialogFont() {
    return CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
}

TEST_F(GdiTest, SystemFontIsBoldAndAboutSixteenPixelsHigh) {
    TEXTMETRIC system = metricsOf(GetStockObject(SYSTEM_FONT));
    EXPECT_GE(system.tmHeight, 15);
    EXPECT_LE(system.tmHeight, 17);
    EXPECT_EQ(system.tmWeight, FW_BOLD);
    EXPECT_EQ(system.tmAscent + system.tmDescent, system.tmHeight);
    // As narrow as the old one, for layouts made in pixels.
    EXPECT_GE(system.tmAveCharWidth, 7);
    EXPECT_LE(system.tmAveCharWidth, 9);
    EXPECT_GE(system.tmMaxCharWidth, system.tmAveCharWidth);
}

TEST_F(GdiTest, CreateFontWidthSetsTheAverageCharacterWidth) {
    for (int width : {5, 8, 12}) {
        HFONT font = CreateFont(16, width, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "System");
        TEXTMETRIC metrics = metricsOf(font);
        // A positive height is the height of the cell and must be met exactly, but the average
        // width may be one pixel off.
        EXPECT_NEAR(metrics.tmAveCharWidth, width, 1) << width;
        EXPECT_EQ(metrics.tmHeight, 16) << width;
        DeleteObject(font);
    }
}

TEST_F(GdiTest, DialogFontIsAboutThirteenPixelsHighWhetherStockOrCreated) {
    TEXTMETRIC stock = metricsOf(GetStockObject(ANSI_VAR_FONT));
    HFONT created = dialogFont();
    TEXTMETRIC made = metricsOf(created);
    EXPECT_GE(stock.tmHeight, 12);
    EXPECT_LE(stock.tmHeight, 14);
    EXPECT_EQ(stock.tmWeight, FW_NORMAL);
    EXPECT_EQ(made.tmHeight, stock.tmHeight);
    EXPECT_EQ(made.tmAveCharWidth, stock.tmAveCharWidth);
    DeleteObject(created);
}

TEST_F(GdiTest, TextExtentIsTheSumOfTheCharacterWidthsAndTheFontHeight) {
    HDC dc = CreateCompatibleDC(HDC());
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    SIZE one{}, two{};
    ASSERT_TRUE(GetTextExtentPoint(dc, "M", 1, &one));
    ASSERT_TRUE(GetTextExtentPoint(dc, "MMx", 2, &two));
    EXPECT_GT(one.cx, 0);
    // The count of 2 must end the measuring before the "x", even though the string goes on. Twice
    // the single width also means that nothing is added or taken away between letters.
    EXPECT_EQ(two.cx, 2 * one.cx);
    EXPECT_EQ(one.cy, metrics.tmHeight);
    // The packed form has the width in the low word and the height in the high word.
    DWORD packed = GetTextExtent(dc, "MM", 2);
    EXPECT_EQ(LOWORD(packed), two.cx);
    EXPECT_EQ(HIWORD(packed), metrics.tmHeight);
    EXPECT_EQ(LOWORD(GetTextExtent(dc, "", 0)), 0);
    DeleteDC(dc);
}

// Text drawn on a black 120 x 30 bitmap in cyan.
struct TextCanvas : MemoryBitmap {
    TextCanvas() : MemoryBitmap(120, 30) {
        SetTextColor(dc, RGB(0, 255, 255));
        // Without this the cell behind the letters would be filled too, and inkOf would count it
        // as ink.
        SetBkMode(dc, TRANSPARENT);
    }
    int width(const char* text) { return LOWORD(GetTextExtent(dc, text, lstrlenOf(text))); }
    static int lstrlenOf(const char* text) { return static_cast<int>(std::strlen(text)); }
};

TEST_F(GdiTest, EachAlignmentPlacesTheTextAgainstTheReferencePoint) {
    const char* text = "Mo";
    struct Alignment {
        UINT align;
        int shift;  // how far left of the reference point the text starts, in text widths / 2
    };
    TextCanvas reference;
    int width = reference.width(text);
    for (auto [align, halves] : {Alignment{TA_LEFT | TA_TOP, 0}, Alignment{TA_CENTER | TA_TOP, 1},
                                 Alignment{TA_RIGHT | TA_TOP, 2}}) {
        TextCanvas aligned, left;
        SetTextAlign(aligned.dc, align);
        ASSERT_TRUE(TextOut(aligned.dc, 60, 5, text, 2));
        // The start is worked out by hand, with the division dropping any remainder. For a text 15
        // pixels wide it is 60 for left, 53 for centre and 45 for right.
        int start = halves == 1 ? 60 - width / 2 : 60 - halves * width / 2;
        TextOut(left.dc, start, 5, text, 2);
        expectSamePixels(aligned.bitmap, left.bitmap, "alignment_" + std::to_string(align));
    }
    // Up to here this canvas was used for measuring alone, so its ink comes from this one call and
    // must lie within the cell that starts at 60, 5.
    TextOut(reference.dc, 60, 5, text, 2);
    Ink ink = inkOf(reference.bitmap);
    EXPECT_GE(ink.left, 60);
    EXPECT_LE(ink.right, 60 + width);
    EXPECT_GE(ink.top, 5);
    TEXTMETRIC metrics{};
    GetTextMetrics(reference.dc, &metrics);
    EXPECT_LE(ink.bottom, 5 + metrics.tmHeight);
}

TEST_F(GdiTest, TextPixelsTakeExactlyTheTextColour) {
    TextCanvas canvas;
    TextOut(canvas.dc, 2, 2, "March 5, 1995", 13);
    const auto& pixels = pixelsOf(canvas.bitmap);
    // A blank canvas would pass the colour check below, so enough ink is asked for first. That
    // check then rules out blended edge pixels.
    EXPECT_GT(inkOf(canvas.bitmap).count, 40);
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(),
                            [](std::uint32_t p) { return p == 0 || p == cyan; }));
}

TEST_F(GdiTest, TransparentTextLeavesThePixelsUnderItAndOpaqueTextFillsItsCell) {
    TextCanvas transparent, opaque;
    for (TextCanvas* canvas : {&transparent, &opaque}) {
        auto& pixels = pixelsOf(canvas->bitmap);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            // Each pixel holds its own index, 0 to 3599. These values all differ and stay below
            // cyan (65535), so an untouched pixel cannot be taken for text or for a neighbour.
            pixels[i] = static_cast<std::uint32_t>(i);
        }
    }
    // This must be a copy, since the drawing changes the bitmap's own pixels. It serves for the
    // opaque canvas as well, which was filled with the same values.
    const std::vector<std::uint32_t> before = pixelsOf(transparent.bitmap);
    TextOut(transparent.dc, 10, 4, "12", 2);
    const auto& after = pixelsOf(transparent.bitmap);
    int kept = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_TRUE(after[i] == before[i] || after[i] == cyan) << i;
        kept += after[i] == before[i];
    }
    EXPECT_LT(kept, static_cast<int>(after.size()));

    SetBkMode(opaque.dc, OPAQUE);
    SetBkColor(opaque.dc, RGB(255, 0, 0));
    TextOut(opaque.dc, 10, 4, "12", 2);
    int width = opaque.width("12");
    TEXTMETRIC metrics{};
    GetTextMetrics(opaque.dc, &metrics);
    const auto& filled = pixelsOf(opaque.bitmap);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 120; ++x) {
            std::uint32_t p = filled[y * 120 + x];
            // The cell spans the text's extent and the font's height from 10, 4. At a height of 16
            // it covers rows 4 to 19, and outside it the old values must remain.
            bool inCell = x >= 10 && x < 10 + width && y >= 4 && y < 4 + metrics.tmHeight;
            if (inCell) {
                EXPECT_TRUE(p == 0xFF0000 || p == cyan) << x << "," << y;
            } else {
                EXPECT_EQ(p, before[y * 120 + x]) << x << "," << y;
            }
        }
    }
}

TEST_F(GdiTest, AnsiBytesBeyondAsciiHaveGlyphs) {
    for (const char* text : {"\x80", "\xE9", "\xFC", "\x93"}) {
        TextCanvas canvas;
        TextOut(canvas.dc, 2, 2, text, 1);
        // The mask prints the byte as 128 or more where char is signed.
        EXPECT_GT(inkOf(canvas.bitmap).count, 3) << static_cast<int>(text[0] & 0xFF);
    }
}

TEST_F(GdiTest, TextOnAWindowContextIsClippedAndRecordedAsChanged) {
    auto surface = gdi::makeSurface(60, 20);
    // The visible part is columns 0 to 9 of a surface 60 wide, so the text starts inside it and is
    // cut at 10.
    HDC dc = gdi::createWindowDC(surface, POINT{0, 0}, {RECT{0, 0, 10, 20}});
    SetTextColor(dc, RGB(255, 255, 255));
    TextOut(dc, 2, 2, "MMMM", 4);
    for (int y = 0; y < 20; ++y) {
        for (int x = 10; x < 60; ++x) {
            ASSERT_EQ(surface->pixels[y * 60 + x], 0u) << x << "," << y;
        }
    }
    // The change may be reported in several parts. None may reach outside 2 to 10, and together
    // they must touch both ends: where the text starts and where the clipping cuts it.
    const std::vector<RECT> changed = gdi::takeChanged(*surface);
    ASSERT_FALSE(changed.empty());
    for (const RECT& part : changed) {
        EXPECT_GE(part.left, 2);
        EXPECT_LE(part.right, 10);
    }
    EXPECT_TRUE(
        std::any_of(changed.begin(), changed.end(), [](const RECT& r) { return r.left == 2; }));
    EXPECT_TRUE(
        std::any_of(changed.begin(), changed.end(), [](const RECT& r) { return r.right == 10; }));
    gdi::releaseWindowDC(dc);
}

TEST_F(GdiTest, DrawTextMeasuresOneLineOrBrokenLines) {
    HDC dc = CreateCompatibleDC(HDC());
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    int width = LOWORD(GetTextExtent(dc, "one two three", 13));

    // DT_CALCRECT changes the rectangle and draws nothing. Starting from one pixel square shows
    // that right and bottom are set from the text, while left and top keep their 5.
    RECT line{5, 5, 6, 6};
    EXPECT_EQ(DrawText(dc, "one two three", -1, &line, DT_CALCRECT | DT_SINGLELINE),
              metrics.tmHeight);
    EXPECT_EQ(line.right, 5 + width);
    EXPECT_EQ(line.bottom, 5 + metrics.tmHeight);

    int widest = LOWORD(GetTextExtent(dc, "three", 5));
    // One pixel more than the widest word leaves no room for two words on a line, so there are
    // three lines, and right shrinks back to the widest of them.
    RECT narrow{0, 0, static_cast<std::int16_t>(widest + 1), 0};
    EXPECT_EQ(DrawText(dc, "one two three", -1, &narrow, DT_CALCRECT | DT_WORDBREAK),
              3 * metrics.tmHeight);
    EXPECT_EQ(narrow.right, widest);

    RECT wide{0, 0, 500, 0};
    // A carriage return with its line feed is one break, and so is a line feed alone.
    EXPECT_EQ(DrawText(dc, "one\r\ntwo\nthree", -1, &wide, DT_CALCRECT), 3 * metrics.tmHeight);
    RECT empty{0, 0, 500, 0};
    // Empty text still takes the height of one line, but no width.
    EXPECT_EQ(DrawText(dc, "", -1, &empty, DT_CALCRECT), metrics.tmHeight);
    EXPECT_EQ(empty.right, 0);
    RECT longWord{0, 0, 3, 0};
    // A word wider than the rectangle is not split; it stays whole on one line.
    EXPECT_EQ(DrawText(dc, "three", -1, &longWord, DT_CALCRECT | DT_WORDBREAK), metrics.tmHeight);
    DeleteDC(dc);
}

TEST_F(GdiTest, DrawTextCentresASingleLineInItsRectangle) {
    TextCanvas drawn, placed;
    RECT rect{10, 2, 110, 28};
    DrawText(drawn.dc, "Mo", -1, &rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    TEXTMETRIC metrics{};
    GetTextMetrics(placed.dc, &metrics);
    // Half of the spare room goes before the text on each axis. A text 20 wide and 16 high in this
    // 100 x 26 rectangle starts at 50, 7.
    TextOut(placed.dc, 10 + (100 - placed.width("Mo")) / 2, 2 + (26 - metrics.tmHeight) / 2, "Mo",
            2);
    expectSamePixels(drawn.bitmap, placed.bitmap, "centred_line");
}

TEST_F(GdiTest, DrawTextUnderlinesTheLetterAfterAnAmpersand) {
    TextCanvas marked, plain;
    RECT rect{0, 0, 120, 30};
    DrawText(marked.dc, "&File", -1, &rect, DT_LEFT);
    DrawText(plain.dc, "File", -1, &rect, DT_LEFT | DT_NOPREFIX);
    TEXTMETRIC metrics{};
    GetTextMetrics(plain.dc, &metrics);
    int letter = plain.width("F");
    int underline = metrics.tmAscent + 1;
    const auto& a = pixelsOf(marked.bitmap);
    const auto& b = pixelsOf(plain.bitmap);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 120; ++x) {
            bool onUnderline = y == underline && x < letter;
            // The underline is one row, just under the row at tmAscent, and as wide as the
            // letter's whole advance. Elsewhere the two canvases must agree, so the ampersand
            // itself takes up no room.
            EXPECT_EQ(a[y * 120 + x], onUnderline ? cyan : b[y * 120 + x]) << x << "," << y;
        }
    }

    TextCanvas doubled, single;
    DrawText(doubled.dc, "a&&b", -1, &rect, DT_LEFT);
    DrawText(single.dc, "a&b", -1, &rect, DT_LEFT | DT_NOPREFIX);
    expectSamePixels(doubled.bitmap, single.bitmap, "doubled_ampersand");
}

TEST_F(GdiTest, DrawTextStaysInsideItsRectangle) {
    TextCanvas canvas;
    RECT rect{4, 4, 20, 12};
    DrawText(canvas.dc, "MMMMMMMM", -1, &rect, DT_LEFT | DT_SINGLELINE);
    Ink ink = inkOf(canvas.bitmap);
    // An empty box would pass the three limits below, as its left is huge and its right and bottom
    // are -1.
    EXPECT_GT(ink.count, 0);
    EXPECT_GE(ink.left, 4);
    EXPECT_LE(ink.right, 20);
    EXPECT_LE(ink.bottom, 12);
}

}  // namespace
