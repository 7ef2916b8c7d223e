/*
 * Checks the pixels that copies, stretches, fills and focus rectangles leave behind, above all at
 * edges and clips. A typical test paints a small source bitmap from a picture of digits, draws
 * once or twice, and compares the target as text with the expected picture. Bitmaps start black,
 * so a '.' in a result usually marks a pixel that was not touched. Memory contexts are released by
 * MemoryBitmap, while window contexts draw on a shared surface and are released by hand.
 */
#include <cctype>
#include <cstring>
#include <limits>
#include <tuple>

#include "gdi_fixture.h"

namespace {

// Small pixel values serve as labels: in XRGB the value 3 is the colour RGB(0, 0, 3), so a brush
// of that colour shows as '3'. A value not listed shows as '?'.
const std::map<std::uint32_t, char> digits = {
    {0x000000, '.'}, {1, '1'}, {2, '2'}, {3, '3'}, {4, '4'},
    {5, '5'},        {6, '6'}, {7, '7'}, {8, '8'}, {0xFFFFFF, 'W'},
};

// A bitmap whose pixels are the given digits, row by row.
void paintDigits(HBITMAP bitmap, const std::string& picture) {
    auto& pixels = pixelsOf(bitmap);
    std::size_t i = 0;
    for (char c : picture) {
        // Newlines take up no pixel; they only make the picture readable, and the bitmap's own
        // width decides where rows break.
        if (c != '\n') {
            // at() throws when the picture has more cells than the bitmap, while a shorter picture
            // leaves the remaining pixels as they were.
            pixels.at(i++) = c == '.' ? 0 : static_cast<std::uint32_t>(c - '0');
        }
    }
}

// RECT has no equality operator, so the sides become tuples, which compare directly and print on a
// mismatch.
std::vector<std::tuple<int, int, int, int>> sides(const std::vector<RECT>& rects) {
    std::vector<std::tuple<int, int, int, int>> out;
    for (const RECT& r : rects) {
        out.emplace_back(r.left, r.top, r.right, r.bottom);
    }
    return out;
}

// One copy from the fixed 3 x 2 source to a 5 x 3 target: the target rectangle, the source corner
// and the picture it should leave.
struct BlitCase {
    const char* name;
    int x, y, width, height, sx, sy;
    std::string expected;
};

class BitBltClipping : public GdiTest, public ::testing::WithParamInterface<BlitCase> {};

// Runs each case through BitBlt and again as a batch of one block, so both calls must clip alike.
// Both must also report success when clipping leaves nothing to copy.
TEST_P(BitBltClipping, CopiesOnlyWhereTargetAndSourceBothExist) {
    const BlitCase& c = GetParam();
    MemoryBitmap source(3, 2), target(5, 3);
    paintDigits(source.bitmap, "123\n456\n");
    ASSERT_TRUE(BitBlt(target.dc, c.x, c.y, c.width, c.height, source.dc, c.sx, c.sy, SRCCOPY));
    EXPECT_EQ(art(target.bitmap, digits), c.expected) << c.name;

    // A fresh target, since the first one already holds the expected picture and would hide a
    // batch that drew nothing.
    MemoryBitmap batched(5, 3);
    const BLOCKCOPY block{c.x, c.y, c.width, c.height, c.sx, c.sy};
    ASSERT_TRUE(BitBltBlocks(batched.dc, source.dc, &block, 1));
    EXPECT_EQ(art(batched.bitmap, digits), c.expected) << c.name;
}

TEST_F(GdiTest, BitBltBlocksCopiesEachBlockInTurnAndRefusesWhatBitBltRefuses) {
    MemoryBitmap source(3, 2), target(5, 3);
    paintDigits(source.bitmap, "123\n456\n");
    // The second block overwrites part of the first.
    const BLOCKCOPY blocks[] = {{0, 0, 3, 2, 0, 0}, {1, 1, 2, 2, 1, 0}, {4, 2, 1, 1, 0, 0}};
    ASSERT_TRUE(BitBltBlocks(target.dc, source.dc, blocks, 3));
    // The first block writes 123 over 456. The second puts 23 over 56 at column 1, row 1, so row 1
    // becomes 423 and row 2 starts .56. The third adds the 1 in the last corner.
    EXPECT_EQ(art(target.bitmap, digits), rows({"123..", "423..", ".56.1"}));
    // A batch of no blocks succeeds, but a null list with a count of one does not.
    ASSERT_TRUE(BitBltBlocks(target.dc, source.dc, blocks, 0));
    EXPECT_FALSE(BitBltBlocks(target.dc, source.dc, nullptr, 1));
    EXPECT_FALSE(BitBltBlocks(HDC(), source.dc, blocks, 1));
    EXPECT_FALSE(BitBltBlocks(target.dc, HDC(), blocks, 1));
}

// Clipping one side moves the other by the same amount. With the target at (-1, -1), target pixel
// (0, 0) takes source pixel (1, 1), which is 5. With the source at column -1, target column 0 has
// no source and stays black, and the 1 lands in column 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BitBltClipping,
    ::testing::Values(
        BlitCase{"inside", 1, 1, 3, 2, 0, 0, rows({".....", ".123.", ".456."})},
        BlitCase{"past right and bottom", 3, 2, 3, 2, 0, 0, rows({".....", ".....", "...12"})},
        BlitCase{"negative target", -1, -1, 3, 2, 0, 0, rows({"56...", ".....", "....."})},
        BlitCase{"beyond the source", 0, 0, 5, 3, 1, 0, rows({"23...", "56...", "....."})},
        BlitCase{"negative source", 0, 0, 3, 2, -1, 0, rows({".12..", ".45..", "....."})},
        BlitCase{"empty", 0, 0, 0, 2, 0, 0, rows({".....", ".....", "....."})}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            // Test names may hold only letters, digits and underscores. The cast is needed because
            // isalnum is undefined for negative char values.
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

TEST_F(GdiTest, BitBltWithinOneBitmapReadsEachRowBeforeOverwritingIt) {
    MemoryBitmap canvas(2, 4);
    paintDigits(canvas.bitmap, "12\n34\n56\n78\n");
    // Moving down one row: a plain copy from the top would overwrite row 1 before reading it and
    // repeat 12 all the way down.
    BitBlt(canvas.dc, 0, 1, 2, 3, canvas.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(art(canvas.bitmap, digits), rows({"12", "12", "34", "56"}));
    // Moving up needs the opposite order, as a copy from the bottom would spread 78's neighbours
    // wrongly by reading rows already replaced.
    BitBlt(canvas.dc, 0, 0, 2, 3, canvas.dc, 0, 1, SRCCOPY);
    EXPECT_EQ(art(canvas.bitmap, digits), rows({"12", "34", "56", "56"}));
}

TEST_F(GdiTest, BitBltCopiesLongRowsAndRowsShiftedWithinThemselves) {
    // 21 pixels is an odd length, so a copy that moves several pixels at once also has a remainder
    // to get right.
    MemoryBitmap source(21, 1), target(24, 1);
    const std::string digitsRow = "123456781234567812345";
    paintDigits(source.bitmap, digitsRow);
    BitBlt(target.dc, 3, 0, 21, 1, source.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(art(target.bitmap, digits), "..." + digitsRow + "\n");
    // Source and target are the same row, two columns apart, so copying pixel by pixel from the
    // left would read pixels it had just written. Columns 3 and 4 lie outside the target and keep
    // their 1 and 2.
    BitBlt(target.dc, 5, 0, 19, 1, target.dc, 3, 0, SRCCOPY);
    EXPECT_EQ(art(target.bitmap, digits), "...12" + digitsRow.substr(0, 19) + "\n");
}

TEST_F(GdiTest, PatBltFillsWithBlacknessWhitenessOrTheSelectedBrush) {
    MemoryBitmap canvas(4, 3);
    HBRUSH three = CreateSolidBrush(RGB(0, 0, 3));
    HGDIOBJ initialBrush = SelectObject(canvas.dc, three);
    // The rectangle covers columns -1 to 1 and rows -1 to 0, so just the first two pixels of the
    // top row turn white.
    EXPECT_TRUE(PatBlt(canvas.dc, -1, -1, 3, 2, WHITENESS));
    EXPECT_TRUE(PatBlt(canvas.dc, 2, 1, 5, 5, PATCOPY));
    EXPECT_TRUE(PatBlt(canvas.dc, 0, 0, 1, 1, BLACKNESS));
    EXPECT_EQ(art(canvas.bitmap, digits), rows({".W..", "..33", "..33"}));

    // With the null brush PATCOPY succeeds and paints nothing. SRCCOPY is refused because PatBlt
    // has no source to copy from.
    SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
    EXPECT_TRUE(PatBlt(canvas.dc, 0, 0, 4, 3, PATCOPY));
    EXPECT_FALSE(PatBlt(canvas.dc, 0, 0, 4, 3, SRCCOPY));
    EXPECT_EQ(art(canvas.bitmap, digits), rows({".W..", "..33", "..33"}));
    SelectObject(canvas.dc, initialBrush);
    DeleteObject(three);
}

TEST_F(GdiTest, FillRectAndFrameRectPaintWithTheBrushGiven) {
    MemoryBitmap canvas(5, 4);
    HBRUSH two = CreateSolidBrush(RGB(0, 0, 2));
    RECT whole{0, 0, 5, 4}, inner{1, 1, 4, 4};
    EXPECT_TRUE(FrameRect(canvas.dc, &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))));
    EXPECT_TRUE(FillRect(canvas.dc, &inner, two));
    // Right and bottom are exclusive, so the fill covers columns 1 to 3 and rows 1 to 3. It is
    // drawn after the frame and replaces the middle of its bottom edge.
    EXPECT_EQ(art(canvas.bitmap, digits), rows({"WWWWW", "W222W", "W222W", "W222W"}));
    EXPECT_FALSE(FillRect(canvas.dc, &inner, HBRUSH(HGDIOBJ(canvas.bitmap.value()))));
    DeleteObject(two);
}

// One row of a source stretched to a target row: (source, target width, expected).
class StretchColumns
    : public GdiTest,
      public ::testing::WithParamInterface<std::tuple<const char*, int, const char*>> {};

// The target is 8 pixels wide whatever the stretched width, so the columns after the picture must
// stay black.
TEST_P(StretchColumns, TargetPixelTakesSourcePixelAtItsScaledOffset) {
    auto [from, width, expected] = GetParam();
    int sourceWidth = static_cast<int>(std::strlen(from));
    MemoryBitmap source(sourceWidth, 1), target(8, 1);
    paintDigits(source.bitmap, from);
    SetStretchBltMode(target.dc, COLORONCOLOR);
    ASSERT_TRUE(StretchBlt(target.dc, 0, 0, width, 1, source.dc, 0, 0, sourceWidth, 1, SRCCOPY));
    EXPECT_EQ(art(target.bitmap, digits), std::string(expected) + "\n");
}

// Target column x takes source column x * sourceWidth / width, rounded down. For 8 columns to 3
// that gives 0, 2 and 5, hence 136; for 2 to 7, columns 0 to 3 give 0 and columns 4 to 6 give 1.
INSTANTIATE_TEST_SUITE_P(Cases, StretchColumns,
                         ::testing::Values(std::make_tuple("1234", 8, "11223344"),
                                           std::make_tuple("1234", 3, "123....."),
                                           std::make_tuple("1234", 2, "13......"),
                                           std::make_tuple("123", 5, "11223..."),
                                           std::make_tuple("12345678", 3, "136....."),
                                           std::make_tuple("12", 7, "1111222.")),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_to_" +
                                    std::to_string(std::get<1>(info.param));
                         });

TEST_F(GdiTest, StretchBltMapsRowsAsItMapsColumns) {
    MemoryBitmap source(2, 3), target(4, 2);
    paintDigits(source.bitmap, "12\n34\n56\n");
    // Target row 1 takes source row 1 * 3 / 2 = 1, so 34 is shown and 56 is skipped.
    StretchBlt(target.dc, 0, 0, 4, 2, source.dc, 0, 0, 2, 3, SRCCOPY);
    EXPECT_EQ(art(target.bitmap, digits), rows({"1122", "3344"}));
}

TEST_F(GdiTest, StretchBltLeavesTheTargetWhereTheSourceRunsOut) {
    MemoryBitmap source(4, 1), target(8, 2);
    paintDigits(source.bitmap, "1234");
    // Source columns 2 to 5 of a 4-wide bitmap, and one row past its bottom.
    StretchBlt(target.dc, 0, 0, 8, 2, source.dc, 2, 0, 4, 2, SRCCOPY);
    // Target column x takes source column 2 + x / 2: columns 2 and 3 give 3344, and columns 4 and
    // 5 do not exist. The scale still comes from the full width of 4 asked for.
    EXPECT_EQ(art(target.bitmap, digits), rows({"3344....", "........"}));
}

TEST_F(GdiTest, StretchBltCutsAPictureLargerThanTheTargetAtAllFourEdges) {
    MemoryBitmap source(2, 2), target(3, 3);
    paintDigits(source.bitmap, "12\n34\n");
    // The scale counts from the uncut corner at -1: target column x takes source column (x + 1) *
    // 2 / 6, which gives 0, 0 and 1, and rows work the same way.
    StretchBlt(target.dc, -1, -1, 6, 6, source.dc, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(art(target.bitmap, digits), rows({"112", "112", "334"}));
}

TEST_F(GdiTest, StretchBltOverWhitenessLeavesATwoPixelWhiteFrame) {
    MemoryBitmap source(2, 2), target(8, 8);
    paintDigits(source.bitmap, "12\n34\n");
    PatBlt(target.dc, 0, 0, 8, 8, WHITENESS);
    SetStretchBltMode(target.dc, COLORONCOLOR);
    StretchBlt(target.dc, 2, 2, 4, 4, source.dc, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(art(target.bitmap, digits), rows({"WWWWWWWW", "WWWWWWWW", "WW1122WW", "WW1122WW",
                                                "WW3344WW", "WW3344WW", "WWWWWWWW", "WWWWWWWW"}));
}

TEST_F(GdiTest, ExtremeCoordinatesAndSizesAreClippedWithoutOverflow) {
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    MemoryBitmap source(2, 2), target(3, 2);
    paintDigits(source.bitmap, "12\n34\n");
    // The right edge is least + most = -1, left of the target, so nothing is painted.
    PatBlt(target.dc, least, least, most, most, WHITENESS);
    BitBlt(target.dc, 0, 0, most, most, source.dc, most, least, SRCCOPY);
    // Here position plus size is about twice what an int can hold; a wrapped sum would turn
    // negative and spoil the clipping.
    BitBlt(target.dc, most, most, most, most, source.dc, 0, 0, SRCCOPY);
    TextOut(target.dc, most, least, "MM", 2);
    TextOut(target.dc, least, most, "MM", 2);
    EXPECT_EQ(art(target.bitmap, digits), rows({"...", "..."}));
    // The first pixels of a huge stretch all take the source's first pixel.
    StretchBlt(target.dc, 0, 0, most, most, source.dc, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(art(target.bitmap, digits), rows({"111", "111"}));
    // This picture also ends at -1, so the ones from the stretch before it remain.
    StretchBlt(target.dc, least, least, most, most, source.dc, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(art(target.bitmap, digits), rows({"111", "111"}));
}

TEST_F(GdiTest, StretchBltModeIsKeptPerContext) {
    MemoryBitmap canvas(1, 1);
    EXPECT_EQ(SetStretchBltMode(canvas.dc, COLORONCOLOR), BLACKONWHITE);
    EXPECT_EQ(GetStretchBltMode(canvas.dc), COLORONCOLOR);
    // An unknown mode returns 0, as a null context does.
    EXPECT_EQ(SetStretchBltMode(canvas.dc, 9), 0);
    EXPECT_EQ(SetStretchBltMode(HDC(), COLORONCOLOR), 0);
}

TEST_F(GdiTest, WindowContextDrawsOnlyInsideItsClipAndRecordsWhatChanged) {
    auto surface = gdi::makeSurface(6, 4);
    // The clip rectangles are in surface coordinates, while drawing is offset by the origin (1,
    // 1). The second piece lies in column 0, left of that origin, and can still be drawn on.
    HDC dc = gdi::createWindowDC(surface, POINT{1, 1}, {RECT{2, 1, 5, 3}, RECT{0, 3, 1, 4}});
    MemoryBitmap source(2, 1);
    paintDigits(source.bitmap, "12");

    PatBlt(dc, -5, -5, 20, 20, WHITENESS);
    EXPECT_EQ(art(surface->pixels, 6, digits), rows({"......", "..WWW.", "..WWW.", "W....."}));
    // Each clip piece is its own change: their bounding box holds more than
    // they do.
    EXPECT_EQ(sides(gdi::takeChanged(*surface)),
              (std::vector<std::tuple<int, int, int, int>>{{2, 1, 5, 3}, {0, 3, 1, 4}}));
    // Taking the changes also empties the list, so the next check sees just what was drawn after
    // this one.
    EXPECT_TRUE(gdi::takeChanged(*surface).empty());

    // Logical (2, 0) is surface (3, 1).
    BitBlt(dc, 2, 0, 2, 1, source.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(art(surface->pixels, 6, digits), rows({"......", "..W12.", "..WWW.", "W....."}));
    EXPECT_EQ(sides(gdi::takeChanged(*surface)),
              (std::vector<std::tuple<int, int, int, int>>{{3, 1, 5, 2}}));

    // Each kind of context has its own release call and refuses the other's; a second release is
    // refused too.
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_FALSE(gdi::releaseWindowDC(source.dc));
    EXPECT_TRUE(gdi::releaseWindowDC(dc));
    EXPECT_FALSE(gdi::releaseWindowDC(dc));
}

TEST_F(GdiTest, WindowContextCopiesFromItsSurface) {
    auto surface = gdi::makeSurface(3, 1);
    surface->pixels = {1, 2, 3};
    HDC dc = gdi::createWindowDC(surface, POINT{0, 0}, {RECT{0, 0, 3, 1}});
    MemoryBitmap target(3, 1);
    // Starting at column 1 leaves two surface pixels to copy, so the target's third pixel stays
    // black.
    BitBlt(target.dc, 0, 0, 3, 1, dc, 1, 0, SRCCOPY);
    EXPECT_EQ(art(target.bitmap, digits), "23.\n");
    gdi::releaseWindowDC(dc);
}

TEST_F(GdiTest, ResizedSurfaceKeepsThePixelsThatStillFit) {
    auto surface = gdi::makeSurface(2, 2);
    surface->pixels = {1, 2, 3, 4};
    // Pixels are stored row by row, so a new width means moving them: keeping the first three
    // stored values would show 123 rather than 12 and a black pixel.
    gdi::resizeSurface(*surface, 3, 1);
    EXPECT_EQ(art(surface->pixels, 3, digits), "12.\n");
    // Shrinking to one column keeps the 1, and the added row starts black.
    gdi::resizeSurface(*surface, 1, 2);
    EXPECT_EQ(art(surface->pixels, 1, digits), "1\n.\n");
}

}  // namespace

namespace {

TEST_F(GdiTest, FocusRectDotsTheOutlineAndASecondCallTakesItAway) {
    MemoryBitmap target(5, 4);
    const RECT outline{0, 0, 5, 4};
    ASSERT_TRUE(DrawFocusRect(target.dc, &outline));
    // Of the outline, the pixels whose column plus row is even are inverted. Row 1 has its outline
    // at columns 0 and 4, sums 1 and 5, so it stays empty.
    EXPECT_EQ(art(target.bitmap, digits), rows({"W.W.W", ".....", "W...W", ".W.W."}));
    ASSERT_TRUE(DrawFocusRect(target.dc, &outline));
    EXPECT_EQ(art(target.bitmap, digits), rows({".....", ".....", ".....", "....."}));

    const RECT line{1, 1, 4, 2};  // one row high: drawn once, not cancelled by itself
    ASSERT_TRUE(DrawFocusRect(target.dc, &line));
    // The top and bottom edges are the same row here, and inverting it once for each edge would
    // leave it black.
    EXPECT_EQ(art(target.bitmap, digits), rows({".....", ".W.W.", ".....", "....."}));
    EXPECT_FALSE(DrawFocusRect(HDC(), &outline));
    EXPECT_FALSE(DrawFocusRect(target.dc, nullptr));
}

}  // namespace
