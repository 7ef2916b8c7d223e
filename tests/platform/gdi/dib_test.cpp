/*
 * Checks how SetDIBits and CreateDIBitmap turn device-independent bitmaps of various depths,
 * compressions and header sizes into display pixels. DibInfo builds the header with its colour
 * table or masks, and convert runs the bits into a white bitmap and reads it back as text and as
 * raw pixels. Table entries are chosen so that a colour index shows up as a digit, which lets the
 * expected pictures be written as short strings. Pixels that were not reached stay 'W', so cut or
 * refused input can be told from converted input.
 */
#include <algorithm>

#include "gdi_fixture.h"
#include "tests/support/bmp_writer.h"

namespace {

using testing_support::Bytes;

// Index 0 shows as '1', index 1 as '2' and so on, since entry i is the colour i + 1. That leaves
// '.' for black, which is what an index past the table gives.
const std::map<std::uint32_t, char> digits = {
    {0x000000, '.'}, {1, '1'}, {2, '2'}, {3, '3'}, {4, '4'}, {5, '5'}, {0xFFFFFF, 'W'},
};

// A header followed by what the header is followed by: a colour table whose
// entry i has blue i + 1 (so index i shows as digit i + 1), or masks. The
// header declares as many colours as the table has unless told otherwise.
struct DibInfo {
    Bytes block;

    // A negative colorsUsed means the header declares exactly the entries given; passing a number
    // lets the two disagree. A negative height makes the DIB top-down. Masks are given for bit
    // field formats and go in along with the header.
    DibInfo(int width, int height, int bitCount, DWORD compression, int colors,
            DWORD headerSize = sizeof(BITMAPINFOHEADER), long long colorsUsed = -1,
            std::vector<std::uint32_t> masks = {}) {
        testing_support::BmpImage image;
        image.width = width;
        image.height = height;
        image.bitCount = bitCount;
        image.compression = compression;
        image.headerSize = static_cast<int>(headerSize);
        image.colorsUsed = static_cast<std::uint32_t>(colorsUsed < 0 ? colors : colorsUsed);
        for (int i = 0; i < colors; ++i) {
            image.colors.push_back({0, 0, static_cast<std::uint8_t>(i + 1)});
        }
        image.masks = std::move(masks);
        block = testing_support::packedDib(image);
    }
    explicit DibInfo(Bytes packed) : block(std::move(packed)) {}
    // Points into block, so the result is good only while this DibInfo lives and its block is
    // unchanged.
    const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(block.data()); }
};

// Converts bits into a bitmap of the given size that starts white, so that
// pixels the conversion did not reach show as 'W'.
struct Converted {
    int rows = 0;
    std::string picture;
    std::vector<std::uint32_t> pixels;
};

// The target size is separate from the DIB's, so a test can use a bitmap that is smaller than the
// DIB or a header that makes no sense. The default of 32 scan lines is more than any DIB here has.
Converted convert(int width, int height, const DibInfo& dib, const Bytes& bits, int startScan = 0,
                  int scanLines = 32) {
    MemoryBitmap target(width, height);
    PatBlt(target.dc, 0, 0, width, height, WHITENESS);
    // The bits live in their own exact-size block so that a read past them
    // is caught by the address sanitizer.
    std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[bits.size()]);
    std::copy(bits.begin(), bits.end(), exact.get());
    Converted result;
    // The byte count goes along with the bits, so the conversion can stop where they end; empty
    // input is passed as a null pointer with a count of 0.
    result.rows = SetDIBits(target.dc, target.bitmap, static_cast<UINT>(startScan),
                            static_cast<UINT>(scanLines), bits.empty() ? nullptr : exact.get(),
                            static_cast<DWORD>(bits.size()), dib.info(), DIB_RGB_COLORS);
    result.picture = art(target.bitmap, digits);
    // The raw values serve the direct colour tests, whose colours have no digit.
    result.pixels = pixelsOf(target.bitmap);
    return result;
}

struct IndexedCase {
    const char* name;
    int bitCount;
    DWORD compression;
    int width, height;
    Bytes bits;
    std::string expected;
    // What SetDIBits must return. Uncompressed input counts complete rows. A run-length stream
    // that reaches its end of bitmap counts the full height, and one that breaks off counts just
    // the rows closed by an end of line: {2, 1, 0} paints two pixels yet returns 0.
    int rows;
};

class IndexedDib : public GdiTest, public ::testing::WithParamInterface<IndexedCase> {};

TEST_P(IndexedDib, ConvertsThroughTheColourTable) {
    const IndexedCase& c = GetParam();
    // 24-bit pixels carry their own colour and need no table; other depths get a full one, such as
    // 1 << 4 = 16 entries. A 24-bit pixel of bytes 3, 0, 0 has blue 3 and so shows as '3'.
    int colors = c.bitCount == 24 ? 0 : 1 << c.bitCount;
    DibInfo dib(c.width, c.height, c.bitCount, c.compression, colors);
    Converted result = convert(c.width, c.height, dib, c.bits);
    EXPECT_EQ(result.picture, c.expected);
    EXPECT_EQ(result.rows, c.rows);
}

const Bytes noBits;

// In one_bit the first byte 0x40 is binary 010, so the bottom row reads "121", and 0xC0 is 110, so
// the top row reads "221". A move in a run-length stream is relative: after a literal of three
// pixels it goes one row up and the next pixel still lands in column 3. Data past the end of a row
// must be consumed though it is not drawn: a literal of 5 in a row of 3 shows three pixels but
// takes six bytes with its pad, or the codes after it would be misread.
INSTANTIATE_TEST_SUITE_P(
    Depths, IndexedDib,
    ::testing::Values(
        // Rows bottom-up, each padded to 4 bytes.
        IndexedCase{
            "one_bit", 1, BI_RGB, 3, 2, {0x40, 0, 0, 0, 0xC0, 0, 0, 0}, rows({"221", "121"}), 2},
        IndexedCase{"four_bits",
                    4,
                    BI_RGB,
                    3,
                    2,
                    {0x22, 0x30, 0, 0, 0x30, 0x10, 0, 0},
                    rows({"412", "334"}),
                    2},
        IndexedCase{
            "eight_bits", 8, BI_RGB, 3, 2, {1, 3, 0, 0, 4, 0, 2, 0}, rows({"513", "241"}), 2},
        IndexedCase{"twenty_four_bits",
                    24,
                    BI_RGB,
                    2,
                    2,
                    {3, 0, 0, 4, 0, 0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 0},
                    rows({"12", "34"}),
                    2},
        // The last row may come without its padding; a row cut short ends it.
        IndexedCase{
            "last_row_unpadded", 8, BI_RGB, 3, 2, {1, 3, 0, 0, 4, 0, 2}, rows({"513", "241"}), 2},
        IndexedCase{"short_bits", 8, BI_RGB, 3, 2, {1, 3, 0, 0, 4, 0}, rows({"WWW", "241"}), 1},
        IndexedCase{"no_bits", 8, BI_RGB, 3, 2, noBits, rows({"WWW", "WWW"}), 0},
        // Runs: 3 of index 1, end of line, literal 0 1 2 with its pad byte,
        // a move one row up, one pixel of index 4, end of bitmap.
        IndexedCase{"eight_bit_runs",
                    8,
                    BI_RLE8,
                    4,
                    3,
                    {3, 1, 0, 0, 0, 3, 0, 1, 2, 0, 0, 2, 0, 1, 1, 4, 0, 1},
                    rows({"WWW5", "123W", "222W"}),
                    3},
        // Runs of alternating nibbles and a literal of 5 nibbles padded to a word.
        IndexedCase{"four_bit_runs",
                    4,
                    BI_RLE4,
                    6,
                    2,
                    {5, 0x12, 0, 0, 0, 5, 0x34, 0x01, 0x20, 0, 0, 1},
                    rows({"45123W", "23232W"}),
                    2},
        // Runs and literals reaching into the row's padding are cut at the
        // row's end, and the rows after them still decode.
        IndexedCase{
            "run_past_the_row", 8, BI_RLE8, 4, 2, {2, 1, 3, 1, 0, 1}, rows({"WWWW", "2222"}), 2},
        IndexedCase{"rows_after_a_run_past_the_row",
                    8,
                    BI_RLE8,
                    3,
                    2,
                    {4, 1, 0, 0, 0, 5, 2, 3, 1, 1, 1, 0, 0, 1},
                    rows({"342", "222"}),
                    2},
        IndexedCase{"move_past_the_image",
                    8,
                    BI_RLE8,
                    4,
                    2,
                    {0, 2, 9, 0, 1, 1, 0, 1},
                    rows({"WWWW", "WWWW"}),
                    0},
        IndexedCase{"literal_past_the_bits",
                    8,
                    BI_RLE8,
                    4,
                    2,
                    {1, 2, 0, 4, 1, 1},
                    rows({"WWWW", "3WWW"}),
                    0},
        IndexedCase{
            "move_cut_short", 8, BI_RLE8, 4, 2, {4, 1, 0, 0, 0, 2, 1}, rows({"WWWW", "2222"}), 1},
        IndexedCase{"odd_last_byte", 8, BI_RLE8, 4, 2, {2, 1, 0}, rows({"WWWW", "22WW"}), 0},
        IndexedCase{"no_end_of_bitmap", 8, BI_RLE8, 4, 2, {4, 1, 0, 0}, rows({"WWWW", "2222"}), 1},
        IndexedCase{"run_above_the_top",
                    8,
                    BI_RLE8,
                    4,
                    2,
                    {0, 0, 0, 0, 1, 1, 0, 1},
                    rows({"WWWW", "WWWW"}),
                    2},
        IndexedCase{"four_bit_runs_past_the_row",
                    4,
                    BI_RLE4,
                    3,
                    2,
                    {5, 0x11, 0, 0, 0, 5, 0x23, 0x12, 0x30, 0, 0, 1},
                    rows({"342", "222"}),
                    2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GdiTest, IndexesPastTheColourTableAreBlack) {
    DibInfo dib(3, 1, 8, BI_RGB, 2, sizeof(BITMAPINFOHEADER), 2);
    // Indexes 0 and 1 have entries; 2 is the first one without, and the fourth byte pads the row.
    EXPECT_EQ(convert(3, 1, dib, {0, 1, 2, 0}).picture, "12.\n");
}

TEST_F(GdiTest, ColourCountIsReadAsSixteenBits) {
    // 0x10002 colours: two, and nothing past them is read.
    DibInfo dib(3, 1, 8, BI_RGB, 2, sizeof(BITMAPINFOHEADER), 0x10002);
    // The low 16 bits of 0x10002 are 2, so index 7 counts as past the table and comes out black.
    EXPECT_EQ(convert(3, 1, dib, {0, 1, 7, 0}).picture, "12.\n");
}

TEST_F(GdiTest, LongEightBitRowsConvertEveryPixel) {
    // 19 pixels a row: the rows of the bitmap start at every alignment.
    DibInfo dib(19, 4, 8, BI_RGB, 5);
    Bytes bits;
    std::string row;
    // Nineteen bytes pad to 20, so the last step adds a pad byte to the bits and a line end to the
    // expected text. The pad holds index 4, which would show as a '5' if padding were ever taken
    // for a pixel.
    for (int x = 0; x < 20; ++x) {
        bits.push_back(static_cast<std::uint8_t>(x % 5));
        row += x < 19 ? static_cast<char>('1' + x % 5) : '\n';
    }
    Bytes four;
    for (int y = 0; y < 4; ++y) {
        four.insert(four.end(), bits.begin(), bits.end());
    }
    EXPECT_EQ(convert(19, 4, dib, four).picture, row + row + row + row);
}

TEST_F(GdiTest, TopDownRowsStartAtTheTop) {
    // The sign of the height sets the row order alone; the bitmap is still 2 rows high, and the
    // first four bytes are its top row.
    DibInfo dib(3, -2, 8, BI_RGB, 4);
    EXPECT_EQ(convert(3, 2, dib, {0, 1, 2, 0, 3, 3, 3, 0}).picture, rows({"123", "444"}));
}

// Scan lines count from the bottom of a bottom-up DIB, and the buffer holds just the lines asked
// for, so the data of scan 1 begins at byte 0. The other rows must stay white.
TEST_F(GdiTest, ConvertsOnlyTheScanLinesAsked) {
    DibInfo dib(3, 3, 8, BI_RGB, 4);
    // Scan 1 (the middle row) alone, its bits at the start of the buffer.
    Converted result = convert(3, 3, dib, {1, 2, 3, 0}, 1, 1);
    EXPECT_EQ(result.picture, rows({"WWW", "234", "WWW"}));
    EXPECT_EQ(result.rows, 1);
}

TEST_F(GdiTest, ADibWiderOrTallerThanTheBitmapIsCut) {
    DibInfo dib(4, 2, 8, BI_RGB, 4);
    // Bitmap 2 x 1: the DIB's top row, first two pixels.
    EXPECT_EQ(convert(2, 1, dib, {0, 0, 0, 0, 1, 2, 3, 3}).picture, "23\n");
}

// The older core header is followed by colours of three bytes with no filler. Read with a four
// byte stride, the second entry would start one byte late and lose its blue 5. The bits 0x40 pick
// entry 0 and then entry 1.
TEST_F(GdiTest, CoreHeaderHasThreeByteColours) {
    testing_support::BmpImage core;
    core.width = 2;
    core.bitCount = 1;
    core.headerSize = sizeof(BITMAPCOREHEADER);
    core.colors = {{0, 0, 4}, {0, 0, 5}};
    const DibInfo dib(testing_support::packedDib(core));
    EXPECT_EQ(convert(2, 1, dib, {0x40, 0, 0, 0}).picture, "45\n");
}

// One row of pixels that hold their colour directly. The number of expected values is also the
// width of the image, so the bits must supply that many pixels plus the padding to 4 bytes.
struct DirectCase {
    const char* name;
    int bitCount;
    DWORD compression;
    DWORD headerSize;
    bool masks;
    Bytes bits;
    std::vector<std::uint32_t> expected;
};

class DirectColourDib : public GdiTest, public ::testing::WithParamInterface<DirectCase> {};

TEST_P(DirectColourDib, ConvertsEachPixelToTheDisplayFormat) {
    const DirectCase& c = GetParam();
    int width = static_cast<int>(c.expected.size());
    // The masks go inside the header when it is large enough, else right after it.
    std::vector<std::uint32_t> masks;
    if (c.masks) {
        // Five bits of red, six of green and five of blue, from the top of the 16-bit pixel down.
        masks = {0xF800, 0x07E0, 0x001F};
    }
    const DibInfo dib(width, 1, c.bitCount, c.compression, 0, c.headerSize, -1, masks);
    EXPECT_EQ(convert(width, 1, dib, c.bits).pixels, c.expected);
}

// Pixels are little-endian, so 0x00, 0x7C is 0x7C00, full red in five-five-five. Channels are
// stretched to 8 bits and rounded down: 16 of 31 gives 16 * 255 / 31 = 131, which is 0x83, and a
// green of 1 in 63 gives 4. At 32 bits the fourth byte, such as 0xAA, is dropped.
INSTANTIATE_TEST_SUITE_P(Formats, DirectColourDib,
                         ::testing::Values(DirectCase{"five_five_five",
                                                      16,
                                                      BI_RGB,
                                                      40,
                                                      false,
                                                      {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0x10,
                                                       0x42},
                                                      {0xFF0000, 0x00FF00, 0x0000FF, 0x838383}},
                                           DirectCase{"five_six_five_after_the_header",
                                                      16,
                                                      BI_BITFIELDS,
                                                      40,
                                                      true,
                                                      {0x00, 0xF8, 0xE0, 0x07, 0x20, 0x00, 0, 0},
                                                      {0xFF0000, 0x00FF00, 0x000400}},
                                           DirectCase{"five_six_five_in_a_large_header",
                                                      16,
                                                      BI_BITFIELDS,
                                                      108,
                                                      true,
                                                      {0x00, 0xF8, 0xE0, 0x07},
                                                      {0xFF0000, 0x00FF00}},
                                           DirectCase{"thirty_two_bits",
                                                      32,
                                                      BI_RGB,
                                                      40,
                                                      false,
                                                      {1, 2, 3, 0xAA, 4, 5, 6, 7},
                                                      {0x030201, 0x060504}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GdiTest, ColourTableFollowsALargeHeader) {
    // The table starts where the header's own size says it ends, here 124 bytes in; assuming 40
    // would read header fields as colours.
    DibInfo dib(2, 1, 8, BI_RGB, 2, 124);
    EXPECT_EQ(convert(2, 1, dib, {1, 0, 0, 0}).picture, "21\n");
}

TEST_F(GdiTest, RefusesFormsItCannotConvert) {
    struct Refused {
        const char* name;
        int width, height, bitCount;
        DWORD compression;
        DWORD headerSize;
    };
    for (const Refused& c :
         {Refused{"run-length top-down", 4, -2, 8, BI_RLE8, 40},
          Refused{"run-length of 24 bits", 4, 2, 24, BI_RLE8, 40},
          Refused{"2 bits", 4, 2, 2, BI_RGB, 40}, Refused{"zero width", 0, 2, 8, BI_RGB, 40},
          Refused{"header too small", 4, 2, 8, BI_RGB, 20},
          Refused{"header of an unknown size", 4, 2, 8, BI_RGB, 2000},
          Refused{"unknown compression", 4, 2, 8, 7, 40}}) {
        DibInfo dib(c.width, c.height, c.bitCount, c.compression, 0, c.headerSize);
        // 64 bytes are ample for an image of 4 x 2 at 24 bits, which takes 24, so a result of 0
        // comes from the header and not from missing bits. The parentheses matter: braces would
        // make a list of the two bytes 64 and 1.
        Converted result = convert(4, 2, dib, Bytes(64, 1));
        EXPECT_EQ(result.rows, 0) << c.name;
        EXPECT_EQ(result.picture, rows({"WWWW", "WWWW"})) << c.name;
    }
}

TEST_F(GdiTest, CreateDIBitmapMakesAndFillsABitmapOfTheHeadersSize) {
    HDC dc = CreateCompatibleDC(HDC());
    DibInfo dib(3, 1, 8, BI_RGB, 4);
    const Bytes bits{2, 1, 0, 0};
    const BITMAPINFOHEADER* header = &dib.info()->bmiHeader;

    HBITMAP filled =
        CreateDIBitmap(dc, header, CBM_INIT, bits.data(), 4, dib.info(), DIB_RGB_COLORS);
    ASSERT_TRUE(filled);
    EXPECT_EQ(art(filled, digits), "321\n");
    // Without CBM_INIT the header is needed only for the size, so bits and colour information may
    // be null, and the new bitmap reads back black.
    HBITMAP blank = CreateDIBitmap(dc, header, 0, nullptr, 0, nullptr, DIB_RGB_COLORS);
    ASSERT_TRUE(blank);
    EXPECT_EQ(art(blank, digits), "...\n");

    // Run-length coding of 8-bit pixels cannot go with a depth of 24, so no bitmap may come back;
    // the call after it is refused because it has no device context.
    DibInfo bad(3, 1, 24, BI_RLE8, 0);
    EXPECT_FALSE(CreateDIBitmap(dc, &bad.info()->bmiHeader, CBM_INIT, bits.data(), 4, bad.info(),
                                DIB_RGB_COLORS));
    EXPECT_FALSE(
        CreateDIBitmap(HDC(), header, CBM_INIT, bits.data(), 4, dib.info(), DIB_RGB_COLORS));
    // The two good bitmaps are the only ones alive, so neither refused call left a half-made one
    // behind.
    EXPECT_EQ(gdi::liveObjects(gdi::ObjectKind::Bitmap), 2);
    DeleteObject(filled);
    DeleteObject(blank);
    DeleteDC(dc);
}

}  // namespace
