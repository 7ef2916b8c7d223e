/*
 * Builds 3 x 2 bitmap files in memory, well-formed and damaged, and compares what the loader makes
 * of them with pixels computed from the same colour formulas. The tables loadCases and failCases
 * hold functions that make the files; BmpLoad and BmpRefusal run once for each row. Later tests
 * cover the header reader alone, the choice of decoder by extension, reuse of a Picture and
 * failing system calls. Leaks are found by taking liveCounts once the window exists and again
 * after releasePicture: the two must agree, whether the load succeeded or not.
 */
#include "images/bmp_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "images/load_picture.h"
#include "platform/faults.h"
#include "platform/kernel/kernel_state.h"
#include "tests/images/images_fixture.h"

namespace {

using images_testing::Bytes;
using images_testing::ImagesTest;
using images_testing::liveCounts;
using images_testing::Rgb;
using images_testing::xrgb;
using testing_support::bmpFile;
using testing_support::BmpImage;
using testing_support::packRows;
using testing_support::patch16;
using testing_support::patch32;

// A width of 3 makes the rows need padding to a multiple of four bytes at all the depths used here
// but 32: 3 bytes become 4 at 8 bits, 9 become 12 at 24 bits.
constexpr int W = 3;
constexpr int H = 2;
// Offsets from the start of the file. The first two lie in the 14-byte file header, the others in
// the info header behind it, so the width is at 14 + 4 = 18. They do not fit the 12-byte core
// header, whose fields are narrower.
constexpr std::size_t bfSizeAt = 2;
constexpr std::size_t bfOffBitsAt = 10;
constexpr std::size_t biWidthAt = 18;
constexpr std::size_t biHeightAt = 22;
constexpr std::size_t biBitCountAt = 28;
constexpr std::size_t biClrUsedAt = 46;

// The casts wrap modulo 256. As the multipliers are odd, a channel takes 256 different values
// before it repeats, so even a full table has no two equal entries. Entry 0 is (11, 0, 7), which
// is not black.
std::vector<Rgb> distinctColors(int count) {
    std::vector<Rgb> colors;
    for (int i = 0; i < count; ++i) {
        colors.push_back({static_cast<std::uint8_t>(i * 37 + 11), static_cast<std::uint8_t>(i * 91),
                          static_cast<std::uint8_t>(i * 53 + 7)});
    }
    return colors;
}

// Numbers the pixels 1 to 6 row by row, then wraps to the table: with 4 colours the rows are 1 2 3
// and 0 1 2, with 2 colours 1 0 1 and 0 1 0. The 3 is the width W.
int indexAt(int x, int y, int colorCount) {
    return (1 + x + 3 * y) % colorCount;
}

// The factors keep the channels within a byte for a 3 x 2 picture: (0, 0) gives 20, 30, 50 and (2,
// 1) gives 180, 130, 130. No channel is ever 0, so a pixel left black by missing data stands out.
std::uint32_t rgbAt(int x, int y) {
    return static_cast<std::uint32_t>((x * 80 + 20) << 16 | (y * 100 + 30) << 8 |
                                      (x * y * 40 + 50));
}

// A W x H image of the given depth whose colour table has tableSize entries.
BmpImage indexedImage(int bitCount, int tableSize, std::uint32_t colorsUsed) {
    BmpImage image;
    image.width = W;
    image.height = H;
    image.bitCount = bitCount;
    // The count declared in the header is given apart from the table's real length. A case can
    // thus declare 0, or 0x10000 whose low 16 bits are 0, over a table of 256 entries.
    image.colorsUsed = colorsUsed;
    image.colors = distinctColors(tableSize);
    image.pixels = packRows(W, H, bitCount, false, [&](int x, int y) {
        return static_cast<std::uint32_t>(indexAt(x, y, tableSize));
    });
    return image;
}

// The expected pixels run from the top row down, whatever order the file stores its rows in.
std::vector<std::uint32_t> indexedPixels(int tableSize) {
    std::vector<Rgb> colors = distinctColors(tableSize);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            pixels.push_back(xrgb(colors[indexAt(x, y, tableSize)]));
        }
    }
    return pixels;
}

// A negative height is how a bitmap says that its rows start at the top. packRows gets the same
// flag, so that header and data agree; the loaded picture is still expected to have the positive
// height H.
BmpImage trueColorImage(int bitCount, bool topDown = false) {
    BmpImage image;
    image.width = W;
    image.height = topDown ? -H : H;
    image.bitCount = bitCount;
    image.pixels = packRows(W, H, bitCount, topDown, rgbAt);
    return image;
}

std::vector<std::uint32_t> trueColorPixels() {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            pixels.push_back(rgbAt(x, y));
        }
    }
    return pixels;
}

// 16-bit pixels in pure colours, so that widening a channel is exact.
constexpr std::uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, white = 0xFFFFFF;
const std::uint32_t pureColors[H][W] = {{red, green, blue}, {white, 0, red}};

// Green 0x00FF00 becomes 63 << 5 = 0x07E0 in the 565 layout and 31 << 5 = 0x03E0 in 555, so a
// reader that takes one layout for the other gives wrong colours.
BmpImage sixteenBitImage(bool fields565) {
    BmpImage image;
    image.width = W;
    image.height = H;
    image.bitCount = 16;
    auto raw = [&](std::uint32_t c) -> std::uint32_t {
        std::uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        return fields565 ? (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)
                         : (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
    };
    image.pixels = packRows(W, H, 16, false, [&](int x, int y) { return raw(pureColors[y][x]); });
    if (fields565) {
        // Compression 3 is BI_BITFIELDS: the masks say where the channels lie. Without it, 16-bit
        // pixels are 555 by definition.
        image.compression = 3;
        image.masks = {0xF800, 0x07E0, 0x001F};
    }
    return image;
}

std::vector<std::uint32_t> purePixels() {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < H; ++y) {
        pixels.insert(pixels.end(), pureColors[y], pureColors[y] + W);
    }
    return pixels;
}

// Changes only the field, not the length of the data, so a case can make the two agree or
// disagree. The bytes come by value, and the caller's own stay as they were.
Bytes withFileSizeField(Bytes bytes, std::uint32_t size) {
    patch32(bytes, bfSizeAt, size);
    return bytes;
}

// The file and the pixels are functions, so they are built when the test runs and not while the
// static table is set up. A paletteEntries of 0 means that the picture gets no palette.
struct LoadCase {
    const char* name;
    std::function<Bytes()> file;
    std::size_t paletteEntries;
    std::function<std::vector<std::uint32_t>()> pixels;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.name;
}

const LoadCase loadCases[] = {
    {"EightBitsWithTheFullTable", [] { return bmpFile(indexedImage(8, 256, 0)); }, 256,
     [] { return indexedPixels(256); }},
    {"EightBitsDeclaringSixteenColoursReadPixelsAfterTheShortTable",
     [] { return bmpFile(indexedImage(8, 16, 16)); }, 16, [] { return indexedPixels(16); }},
    {"AColoursUsedFieldCountsByItsLow16Bits", [] { return bmpFile(indexedImage(8, 256, 0x10000)); },
     256, [] { return indexedPixels(256); }},
    {"ADataOffsetOfZeroIsNotRead",
     [] {
         // With no offset to go by, the pixels must be found straight after the table, at 14 + 40
         // + 16 * 4 = 118.
         Bytes file = bmpFile(indexedImage(8, 16, 16));
         patch32(file, bfOffBitsAt, 0);
         return file;
     },
     16, [] { return indexedPixels(16); }},
    {"FourBits", [] { return bmpFile(indexedImage(4, 16, 0)); }, 16,
     [] { return indexedPixels(16); }},
    {"OneBit", [] { return bmpFile(indexedImage(1, 2, 0)); }, 2, [] { return indexedPixels(2); }},
    {"TwentyFourBitsHaveNoPalette", [] { return bmpFile(trueColorImage(24)); }, 0, trueColorPixels},
    {"AFileLongerThanItsSizeFieldIgnoresTheRest",
     [] {
         Bytes file = bmpFile(trueColorImage(24));
         file.insert(file.end(), 9, 0xAB);
         // The field gives the length without the nine stray bytes. file is copied into the call,
         // not moved, so file.size() is right whichever argument is evaluated first.
         return withFileSizeField(file, static_cast<std::uint32_t>(file.size() - 9));
     },
     0, trueColorPixels},
    {"HeadersAndTableOnlyIsColourIndexZero",
     [] {
         // Missing pixel bytes count as index 0, so all six pixels are expected in the first table
         // colour and not in black.
         BmpImage image = indexedImage(8, 4, 4);
         image.pixels.clear();
         return bmpFile(image);
     },
     4, [] { return std::vector<std::uint32_t>(W * H, xrgb(distinctColors(4)[0])); }},
    {"ShortTwentyFourBitDataIsBlackWhereBytesAreMissing",
     [] {
         // The two padded rows take 24 bytes, of which 24 / 2 + 3 = 15 are kept.
         BmpImage image = trueColorImage(24);
         // The bottom row and the first pixel of the top row.
         image.pixels.resize(image.pixels.size() / 2 + 3);
         return bmpFile(image);
     },
     0,
     [] {
         // The file stores the bottom row first, so the complete row comes last here and the cut
         // one first.
         std::vector<std::uint32_t> pixels{rgbAt(0, 0), 0, 0};
         for (int x = 0; x < W; ++x) {
             pixels.push_back(rgbAt(x, 1));
         }
         return pixels;
     }},
    {"CoreFormWithThreeByteColours",
     [] {
         // The 12-byte core header has no field for the number of colours, so the table has the
         // full 16 entries that 4 bits can name.
         BmpImage image = indexedImage(4, 16, 0);
         image.headerSize = 12;
         return bmpFile(image);
     },
     16, [] { return indexedPixels(16); }},
    {"PixelDataAtAnOffsetBeyondTheTable",
     [] {
         // The table ends at byte 118 and the pixels start at 124; a reader that goes on straight
         // after the table would take the gap for pixels.
         BmpImage image = indexedImage(8, 16, 16);
         image.gapBeforePixels = 6;
         return bmpFile(image);
     },
     16, [] { return indexedPixels(16); }},
    {"HeaderOf124Bytes",
     [] {
         // What follows the header has to be found by the size it states, not by a fixed 40 bytes.
         BmpImage image = trueColorImage(24);
         image.headerSize = 124;
         return bmpFile(image);
     },
     0, trueColorPixels},
    {"TopDownRows", [] { return bmpFile(trueColorImage(24, true)); }, 0, trueColorPixels},
    {"ThirtyTwoBitsWithBitFields",
     [] {
         BmpImage image = trueColorImage(32);
         image.compression = 3;
         image.masks = {0xFF0000, 0x00FF00, 0x0000FF};
         return bmpFile(image);
     },
     0, trueColorPixels},
    {"ThirtyTwoBitsWithFieldsInA108ByteHeader",
     [] {
         // In a 108-byte header the masks are fields of the header itself, while after a 40-byte
         // one they are 12 bytes of their own. Skipping 12 more bytes here would shift the pixels.
         BmpImage image = trueColorImage(32);
         image.headerSize = 108;
         image.compression = 3;
         image.masks = {0xFF0000, 0x00FF00, 0x0000FF};
         return bmpFile(image);
     },
     0, trueColorPixels},
    {"SixteenBitsWithFields565", [] { return bmpFile(sixteenBitImage(true)); }, 0, purePixels},
    {"SixteenBitsPlain555", [] { return bmpFile(sixteenBitImage(false)); }, 0, purePixels},
    {"RunLengthEncodedEightBits",
     [] {
         BmpImage image = indexedImage(8, 4, 4);
         // Compression 1 is BI_RLE8. An absolute run is padded to an even number of bytes, so the
         // 0 after 1 2 3 is filler; read as data, it would put the closing 0 1 out of step.
         image.compression = 1;
         // Bottom row: 3 of index 2; top row: absolute run 1 2 3; end.
         image.pixels = {3, 2, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1};
         return bmpFile(image);
     },
     4,
     [] {
         std::vector<Rgb> c = distinctColors(4);
         return std::vector<std::uint32_t>{xrgb(c[1]), xrgb(c[2]), xrgb(c[3]),
                                           xrgb(c[2]), xrgb(c[2]), xrgb(c[2])};
     }},
};

class BmpLoad : public ImagesTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(BmpLoad, GivesThePicturesPixelsAndPalette) {
    const LoadCase& c = GetParam();
    HWND window = makeWindow(64, 48);
    // Counted after makeWindow, so that what the window itself holds is not taken for a leak.
    auto before = liveCounts();
    Picture picture{};
    // The path is a temporary string; it lives until the end of the full expression, so the
    // pointer is good for the whole call.
    ASSERT_EQ(loadBmpPicture(window, picture, writePicture("pic.bmp", c.file()).c_str(), 0), 0);
    EXPECT_EQ(picture.width, W);
    EXPECT_EQ(picture.height, H);
    // 8 at all depths: two rows of three one-byte pixels padded to four. It is not the size of the
    // file's pixel data, which is 24 bytes at 24 bits.
    EXPECT_EQ(picture.imageSize, 4 * H);
    EXPECT_EQ(images_testing::paletteEntries(picture.palette).size(), c.paletteEntries);
    ASSERT_TRUE(picture.bitmap);
    EXPECT_EQ(images_testing::bitmapPixels(picture.bitmap, W, H), c.pixels());
    releasePicture(picture);
    EXPECT_EQ(liveCounts(), before);
}

// The generator's result becomes part of the test name, so the names in the table must be unique
// and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Forms, BmpLoad, ::testing::ValuesIn(loadCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailCase {
    const char* name;
    std::function<Bytes()> file;
};

void PrintTo(const FailCase& c, std::ostream* out) {
    *out << c.name;
}

// The good file that most refusals start from: 14 + 40 + 64 + 8 = 126 bytes. It loads as it
// stands, so a refusal comes from the damage done to it.
Bytes eightBitFile() {
    return bmpFile(indexedImage(8, 16, 16));
}

Bytes patched32(std::size_t offset, std::uint32_t value) {
    Bytes file = eightBitFile();
    patch32(file, offset, value);
    return file;
}

// Limits are tried just past the edge where a row can do so: 257 colours, a width of 32768, a file
// one byte short. Offset 14, patched for the unknown header size, is where the info header states
// its own length.
const FailCase failCases[] = {
    {"NotStartingWithBM",
     [] {
         Bytes file = eightBitFile();
         file[1] = 'A';
         return file;
     }},
    {"FileSizeFieldZero", [] { return patched32(bfSizeAt, 0); }},
    {"FileSizeFieldSmallerThanTheHeaders", [] { return patched32(bfSizeAt, 40); }},
    {"FileShorterThanItsSizeField",
     [] {
         Bytes file = eightBitFile();
         return withFileSizeField(file, static_cast<std::uint32_t>(file.size() + 1));
     }},
    {"FileHeaderCutShort", [] { return Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}; }},
    {"InfoHeaderCutShort",
     [] {
         Bytes file = eightBitFile();
         file.resize(30);
         return file;
     }},
    {"ColourTableCutShort",
     [] {
         // This leaves 5 of the 16 table entries. The size field is set to the cut length, or the
         // file would be refused for being shorter than that field says.
         Bytes file = eightBitFile();
         file.resize(14 + 40 + 20);
         return withFileSizeField(file, static_cast<std::uint32_t>(file.size()));
     }},
    {"MoreThan256Colours", [] { return patched32(biClrUsedAt, 257); }},
    {"WidthZero", [] { return patched32(biWidthAt, 0); }},
    {"WidthBeyond32767", [] { return patched32(biWidthAt, 32768); }},
    {"HeightBeyond32767", [] { return patched32(biHeightAt, 40000); }},
    {"UnknownHeaderSize", [] { return patched32(14, 20); }},
    {"UnknownDepth",
     [] {
         Bytes file = eightBitFile();
         patch16(file, biBitCountAt, 2);
         return file;
     }},
    {"PixelBufferOver256MiB",
     [] {
         // Both sides are within 32767, so only their product is too large: 30000 * 30000 * 3 is
         // 2,700,000,000 bytes, which would not fit a signed 32-bit int either.
         Bytes file = bmpFile(trueColorImage(24));
         patch32(file, biWidthAt, 30000);
         patch32(file, biHeightAt, 30000);
         return file;
     }},
    {"DataOffsetBeyondTheFile", [] { return patched32(bfOffBitsAt, 100000); }},
};

class BmpRefusal : public ImagesTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(BmpRefusal, FailsAndKeepsNothing) {
    HWND window = makeWindow(64, 48);
    auto before = liveCounts();
    Picture picture{};
    std::string path = writePicture("bad.bmp", GetParam().file());
    EXPECT_EQ(loadBmpPicture(window, picture, path.c_str(), 0), -1);
    EXPECT_FALSE(picture.bitmap);
    // Released after a failure too: the loader may leave something in the picture for the caller
    // to free, but no bitmap.
    releasePicture(picture);
    EXPECT_EQ(liveCounts(), before);
}

INSTANTIATE_TEST_SUITE_P(Malformed, BmpRefusal, ::testing::ValuesIn(failCases),
                         [](const auto& info) { return std::string(info.param.name); });

class BmpHeader : public ImagesTest {};

TEST_F(BmpHeader, RecordsSizeDepthAndDeclaredColours) {
    Picture picture{};
    ASSERT_EQ(readBmpHeader(picture, writePicture("a.bmp", eightBitFile()).c_str()), 0);
    EXPECT_EQ(picture.width, W);
    EXPECT_EQ(picture.height, H);
    EXPECT_EQ(picture.bitCount, 8);
    EXPECT_EQ(picture.colorsUsed, 16);
    EXPECT_EQ(kernel::liveFiles(), 0);
}

// A core header carries no colour count, so the marker 77 must survive the header read.
TEST_F(BmpHeader, CoreFormLeavesTheColourCountAsItWas) {
    BmpImage image = indexedImage(4, 16, 0);
    image.headerSize = 12;
    Picture picture{};
    picture.colorsUsed = 77;
    ASSERT_EQ(readBmpHeader(picture, writePicture("core.bmp", bmpFile(image)).c_str()), 0);
    EXPECT_EQ(picture.bitCount, 4);
    EXPECT_EQ(picture.colorsUsed, 77);
}

TEST_F(BmpHeader, ACoreFormLoadLeavesNoStaleColourCount) {
    BmpImage image = indexedImage(4, 16, 0);
    image.headerSize = 12;
    HWND window = makeWindow(64, 48);
    Picture picture{};
    picture.colorsUsed = 77;
    ASSERT_EQ(loadBmpPicture(window, picture, writePicture("core.bmp", bmpFile(image)).c_str(), 0),
              0);
    // The full load, unlike readBmpHeader alone, clears the count; otherwise the 77 of an earlier
    // picture would pass for this one's.
    EXPECT_EQ(picture.colorsUsed, 0);
    releasePicture(picture);
}

TEST_F(BmpHeader, AMissingFileFails) {
    Picture picture{};
    EXPECT_EQ(readBmpHeader(picture, "C:\\NONE.BMP"), -1);
}

struct ExtensionCase {
    const char* name;
    int result;
};

void PrintTo(const ExtensionCase& c, std::ostream* out) {
    *out << c.name;
}

class PictureExtension : public ImagesTest, public ::testing::WithParamInterface<ExtensionCase> {};

TEST_P(PictureExtension, PicksTheDecoderByTheLastDotExactly) {
    HWND window = makeWindow(64, 48);
    std::string path = writePicture(GetParam().name, eightBitFile());
    Picture picture{};
    EXPECT_EQ(loadPicture(window, picture, path.c_str(), 1, 0), GetParam().result) << path;
    releasePicture(picture);
}

INSTANTIATE_TEST_SUITE_P(Names, PictureExtension,
                         ::testing::Values(ExtensionCase{"photo.bmp", 0},
                                           ExtensionCase{"PHOTO.BMP", -1},
                                           ExtensionCase{"photo", -1},
                                           ExtensionCase{"my.photo.bmp", 0},
                                           ExtensionCase{"photo.bmp.gif", -1}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 // A dot is not allowed in a test name.
                                 ch = ch == '.' ? '_' : ch;
                             }
                             return name;
                         });

class PictureLoad : public ImagesTest {};

TEST_F(PictureLoad, ReleasesWhatThePictureHeldFirst) {
    HWND window = makeWindow(64, 48);
    std::string path = writePicture("a.bmp", eightBitFile());
    Picture picture{};
    ASSERT_EQ(loadPicture(window, picture, path.c_str(), 1, 0), 0);
    // The second load must end at this same count; if it kept the first bitmap or palette, the
    // count would grow.
    auto loaded = liveCounts();
    ASSERT_EQ(loadPicture(window, picture, path.c_str(), 1, 0), 0);
    EXPECT_EQ(liveCounts(), loaded);
    // A refused extension still empties the picture, so there is nothing left to release at the
    // end.
    EXPECT_EQ(loadPicture(window, picture, "C:\\A.GIF", 1, 0), -1);
    EXPECT_FALSE(picture.bitmap);
    EXPECT_FALSE(picture.palette);
}

// successes is the number of calls that still work before the fault strikes: with 2, the third
// call fails.
struct FaultCase {
    const char* name;
    platform::Fault fault;
    int successes;
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

class PictureLoadFault : public ImagesTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(PictureLoadFault, FailsAndTheReleaseFreesEverything) {
    HWND window = makeWindow(64, 48);
    std::string path = writePicture("a.bmp", eightBitFile());
    auto before = liveCounts();
    // Armed after the window and the file are made, so that their calls do not use up the
    // successes.
    platform::failAfter(GetParam().fault, GetParam().successes);
    Picture picture{};
    EXPECT_EQ(loadPicture(window, picture, path.c_str(), 1, 0), -1);
    // Cleared before the release, so that neither it nor a later test meets the fault.
    platform::clearFaults();
    releasePicture(picture);
    EXPECT_EQ(liveCounts(), before);
}

// The numbers follow the order of calls inside loadPicture, where the reader comes before the fit:
// GetDC with 0 fails in the reader, with 1 in the fit. A change in how often a call is made moves
// the point of failure, and with too few calls the fault never strikes and the load succeeds,
// which fails the test.
INSTANTIATE_TEST_SUITE_P(
    Faults, PictureLoadFault,
    ::testing::Values(FaultCase{"ReaderContext", platform::Fault::GetDC, 0},
                      FaultCase{"FitContext", platform::Fault::GetDC, 1},
                      FaultCase{"ReaderMemoryContext", platform::Fault::CreateCompatibleDC, 0},
                      FaultCase{"FitFirstMemoryContext", platform::Fault::CreateCompatibleDC, 1},
                      FaultCase{"FitSecondMemoryContext", platform::Fault::CreateCompatibleDC, 2},
                      FaultCase{"ReaderBitmap", platform::Fault::CreateCompatibleBitmap, 0},
                      FaultCase{"FitBitmap", platform::Fault::CreateCompatibleBitmap, 1},
                      FaultCase{"Palette", platform::Fault::CreatePalette, 0},
                      FaultCase{"PaletteMemory", platform::Fault::LocalAlloc, 0},
                      FaultCase{"InfoBlock", platform::Fault::GlobalAlloc, 0},
                      FaultCase{"PixelBuffer", platform::Fault::GlobalAlloc, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
