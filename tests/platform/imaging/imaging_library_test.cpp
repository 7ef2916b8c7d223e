/*
 * Checks the picture calls an application makes: expanding and querying JPEG files, and querying
 * and expanding PNG files. Tests write files under the fixture's root, call the library with DOS
 * paths, and read the returned global memory block as a packed device-independent bitmap. Failures
 * must give a nonzero result or status and no block. The fixture counts global blocks and open
 * files around each test, so whatever a test receives it must free.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "picture_checks.h"
#include "platform/faults.h"
#include "platform/imaging/imaging.h"
#include "platform/kernel/kernel.h"
#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/picture_files.h"

namespace {

using picture_checks::dwordAt;

// The bytes are copied while the block is locked, since the pointer is good only until the unlock.
// The length is the block's own size, which lets tests check it exactly. The caller still has to
// free the block.
std::vector<std::uint8_t> contentsOf(HGLOBAL block) {
    const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(block));
    std::vector<std::uint8_t> out(bytes, bytes + GlobalSize(block));
    GlobalUnlock(block);
    return out;
}

std::string photoJpeg(int width, int height) {
    return picture_files::makeJpeg(width, height, picture_files::gradientPhoto(width, height));
}

std::string photoPng(int width, int height) {
    picture_files::PngPicture picture{width, height, PNG_COLOR_TYPE_RGB, 8, {}, {}, {}, false};
    for (std::uint8_t sample : picture_files::gradientPhoto(width, height)) {
        picture.samples.push_back(sample);
    }
    return picture_files::makePng(picture);
}

class ImagingLibraryTest : public KernelTest {
  protected:
    void SetUp() override {
        KernelTest::SetUp();
        // The count is taken after the kernel's own set-up, so blocks made there are not held
        // against the test.
        blocksAtStart = kernel::liveGlobalBlocks();
    }
    void TearDown() override {
        // These checks must come before the base class tears the kernel down. A test that forgets
        // to free a block fails here.
        EXPECT_EQ(kernel::liveGlobalBlocks(), blocksAtStart);
        EXPECT_EQ(kernel::liveFiles(), 0);
        KernelTest::TearDown();
    }

    // The first three words are bits per pixel, number of colours and options. Words 3 and 4 stay
    // zero, which asks for the picture's own size. Status starts as a value other than 0, so a 0
    // afterwards shows that the call wrote it.
    HGLOBAL expandJpeg(const char* path, WORD options, WORD& status) {
        WORD parameters[10] = {8, 256, options, 0, 0, 0, 0, 0, 0, 0};
        status = 0xBEEF;
        return PICEXPANDJPEGTODIB(path, parameters, &status);
    }

    int blocksAtStart = 0;
};

constexpr WORD forScreen = JPEG_OPTION_SCREEN;
constexpr WORD forPreview = JPEG_OPTION_SCREEN | JPEG_OPTION_PREVIEW;

}  // namespace

TEST_F(ImagingLibraryTest, JpegExpandsToAPacked8BitDibWithZeroStatus) {
    root.writeFile("c/pics/photo.jpg", photoJpeg(101, 50));
    WORD status;
    const HGLOBAL block = expandJpeg("C:\\PICS\\PHOTO.JPG", forScreen, status);
    ASSERT_TRUE(block);
    EXPECT_EQ(status, 0);
    const std::vector<std::uint8_t> dib = contentsOf(block);
    // Header, 256 colours of four bytes, then the rows, each padded to a multiple of 4: 101 pixels
    // take 104 bytes. That makes 6264 bytes in all.
    ASSERT_EQ(dib.size(), 40u + 1024u + 104u * 50u);
    // Offsets in the bitmap header: its own size at 0, width at 4, height at 8, bits per pixel at
    // 14, compression at 16 and colours used at 32.
    EXPECT_EQ(dwordAt(dib, 0), 40u);
    EXPECT_EQ(dwordAt(dib, 4), 101u);
    EXPECT_EQ(dwordAt(dib, 8), 50u);
    EXPECT_EQ(dib[14], 8);
    EXPECT_EQ(dwordAt(dib, 16), 0u);
    EXPECT_EQ(dwordAt(dib, 32), 256u);
    // GlobalFree gives back a null handle when it succeeds.
    EXPECT_EQ(GlobalFree(block), HGLOBAL());
}

TEST_F(ImagingLibraryTest, JpgAndPicFilesOfTheSameDataExpandIdentically) {
    const std::string data = photoJpeg(64, 48);
    root.writeFile("c/a.jpg", data);
    root.writeFile("c/a.pic", data);
    WORD jpgStatus, picStatus;
    const HGLOBAL jpg = expandJpeg("C:\\A.JPG", forScreen, jpgStatus);
    const HGLOBAL pic = expandJpeg("C:\\A.PIC", forScreen, picStatus);
    ASSERT_TRUE(jpg);
    ASSERT_TRUE(pic);
    EXPECT_EQ(jpgStatus, picStatus);
    EXPECT_EQ(contentsOf(jpg), contentsOf(pic));
    GlobalFree(jpg);
    GlobalFree(pic);
}

TEST_F(ImagingLibraryTest, PreviewOptionDecodesAtAReducedScale) {
    root.writeFile("c/big.jpg", photoJpeg(1024, 768));
    WORD status;
    const HGLOBAL block = expandJpeg("C:\\BIG.JPG", forPreview, status);
    ASSERT_TRUE(block);
    EXPECT_EQ(status, 0);
    const std::vector<std::uint8_t> dib = contentsOf(block);
    // A quarter of each side: 1024 x 768 becomes 256 x 192.
    EXPECT_EQ(dwordAt(dib, 4), 256u);
    EXPECT_EQ(dwordAt(dib, 8), 192u);
    GlobalFree(block);
}

// Words 3 and 4 ask for the picture at that size as shown, shrunk or
// enlarged; a zero side asks for its own size.
TEST_F(ImagingLibraryTest, SizeWordsGiveThePictureAtThatSizeAsShown) {
    root.writeFile("c/big.jpg", photoJpeg(400, 300));
    // Stored 64 x 32, shown 32 x 64 (turned a quarter).
    root.writeFile(
        "c/turned.jpg",
        picture_files::makeJpeg(64, 32, picture_files::gradientPhoto(64, 32), {.orientation = 6}));
    // The size is taken literally: 50 x 10 does not keep the proportions and 801 x 600 enlarges.
    // One zero side is enough to cancel the request, so 256 x 0 gives 400 x 300. The turned
    // picture's size is meant after turning.
    const struct {
        const char* path;
        WORD wantedWidth, wantedHeight;
        DWORD width, height;
    } cases[] = {
        {"C:\\BIG.JPG", 256, 192, 256, 192}, {"C:\\BIG.JPG", 50, 10, 50, 10},
        {"C:\\BIG.JPG", 400, 300, 400, 300}, {"C:\\BIG.JPG", 801, 600, 801, 600},
        {"C:\\BIG.JPG", 256, 0, 400, 300},   {"C:\\TURNED.JPG", 8, 20, 8, 20},
    };
    for (const auto& c : cases) {
        // The words not listed are set to zero.
        WORD parameters[10] = {8, 256, forScreen, c.wantedWidth, c.wantedHeight};
        WORD status = 0xBEEF;
        const HGLOBAL block = PICEXPANDJPEGTODIB(c.path, parameters, &status);
        ASSERT_TRUE(block) << c.path << " " << c.wantedWidth << "x" << c.wantedHeight;
        EXPECT_EQ(status, 0);
        const std::vector<std::uint8_t> dib = contentsOf(block);
        EXPECT_EQ(dwordAt(dib, 4), c.width)
            << c.path << " " << c.wantedWidth << "x" << c.wantedHeight;
        EXPECT_EQ(dwordAt(dib, 8), c.height)
            << c.path << " " << c.wantedWidth << "x" << c.wantedHeight;
        GlobalFree(block);
    }
}

TEST_F(ImagingLibraryTest, JpegQueryGivesTheSizeAsShown) {
    const std::string good = photoJpeg(64, 48);
    root.writeFile("c/good.jpg", good);
    root.writeFile(
        "c/turned.jpg",
        picture_files::makeJpeg(64, 32, picture_files::gradientPhoto(64, 32), {.orientation = 8}));
    // One column more than 8192 x 8192, which must be refused.
    root.writeFile("c/huge.jpg", picture_files::withJpegSize(good, 8193, 8192));
    root.writeFile("c/png.jpg", photoPng(8, 8));
    const struct {
        const char* path;
        int result;
        WORD width, height;
    } cases[] = {
        {"C:\\GOOD.JPG", 0, 64, 48}, {"C:\\TURNED.JPG", 0, 32, 64}, {"C:\\HUGE.JPG", -1, 0, 0},
        {"C:\\PNG.JPG", -1, 0, 0},   {"C:\\NONE.JPG", -1, 0, 0},
    };
    for (const auto& c : cases) {
        // Both start at zero, so the failing cases show that no size is left behind, though not
        // whether the call wrote the zeros itself.
        WORD width = 0, height = 0;
        EXPECT_EQ(PICQUERYJPEG(c.path, &width, &height), c.result) << c.path;
        EXPECT_EQ(width, c.width) << c.path;
        EXPECT_EQ(height, c.height) << c.path;
    }
    EXPECT_EQ(kernel::liveFiles(), 0);
}

TEST_F(ImagingLibraryTest, JpegFailuresGiveANonzeroStatusAndNoBlock) {
    const std::string good = photoJpeg(64, 48);
    root.writeFile("c/good.jpg", good);
    root.writeFile("c/empty.jpg", "");
    root.writeFile("c/cut.jpg", good.substr(0, good.size() / 2));
    root.writeFile("c/huge.jpg", picture_files::withJpegSize(good, 20000, 20000));
    root.writeFile("c/png.jpg", photoPng(8, 8));
    const struct {
        const char* name;
        const char* path;
        WORD words[3];
        bool allocationFails;
    } cases[] = {
        {"missing file", "C:\\NONE.JPG", {8, 256, forScreen}, false},
        {"missing drive", "Q:\\GOOD.JPG", {8, 256, forScreen}, false},
        {"empty file", "C:\\EMPTY.JPG", {8, 256, forScreen}, false},
        {"cut file", "C:\\CUT.JPG", {8, 256, forScreen}, false},
        {"cut file for the preview", "C:\\CUT.JPG", {8, 256, forPreview}, false},
        {"over the size limit", "C:\\HUGE.JPG", {8, 256, forScreen}, false},
        {"a png", "C:\\PNG.JPG", {8, 256, forScreen}, false},
        {"24 bits asked for", "C:\\GOOD.JPG", {24, 0, forScreen}, false},
        {"16 colours asked for", "C:\\GOOD.JPG", {8, 16, forScreen}, false},
        {"no memory block", "C:\\GOOD.JPG", {8, 256, forScreen}, true},
    };
    for (const auto& c : cases) {
        // A fault set for one case must not carry over into the next.
        platform::clearFaults();
        if (c.allocationFails) {
            platform::failAfter(platform::Fault::GlobalAlloc, 0);
        }
        WORD parameters[10] = {c.words[0], c.words[1], c.words[2]};
        // Here status starts at 0, the opposite of expandJpeg, so that a nonzero value shows the
        // call reported the failure.
        WORD status = 0;
        EXPECT_FALSE(PICEXPANDJPEGTODIB(c.path, parameters, &status)) << c.name;
        EXPECT_NE(status, 0) << c.name;
        // Counting after each case names the one that leaked; the check in TearDown could tell
        // only that some case did.
        EXPECT_EQ(kernel::liveGlobalBlocks(), blocksAtStart) << c.name;
        EXPECT_EQ(kernel::liveFiles(), 0) << c.name;
    }
    WORD status = 0;
    EXPECT_FALSE(PICEXPANDJPEGTODIB(nullptr, nullptr, &status));
    EXPECT_NE(status, 0);
    WORD parameters[10] = {8, 256, forScreen};
    // Only the returned handle is checked here, since status still holds a nonzero value from the
    // call before.
    EXPECT_FALSE(PICEXPANDJPEGTODIB(nullptr, parameters, &status));
}

TEST_F(ImagingLibraryTest, QueryAcceptsAReadablePngAndDescribesIt) {
    root.writeFile("c/photo.imj", photoPng(300, 200));
    std::uint8_t information[20];
    // The filling shows which bytes the call wrote: a 0 in byte 19 cannot be left over.
    std::memset(information, 0xAA, sizeof information);
    EXPECT_EQ(IMAGE_QUERY("C:\\PHOTO.IMJ", information), 0);
    // Sizes are stored low byte first: 300 is 44 + 1 * 256.
    EXPECT_EQ(information[0] | information[1] << 8, 300);
    EXPECT_EQ(information[4] | information[5] << 8, 200);
    EXPECT_EQ(information[8], 8);
    EXPECT_EQ(information[19], 0);
    // The description is optional; without a buffer the call still tells whether the file is
    // readable.
    EXPECT_EQ(IMAGE_QUERY("C:\\PHOTO.IMJ", nullptr), 0);
}

TEST_F(ImagingLibraryTest, QueryRefusesWhatIsNotAReadablePng) {
    const std::string good = photoPng(16, 16);
    root.writeFile("c/jpeg.imj", photoJpeg(16, 16));
    // Twenty bytes hold the PNG signature, the first chunk's length and type, and the width, but
    // end before the height.
    root.writeFile("c/cut.imj", good.substr(0, 20));
    root.writeFile("c/huge.imj", picture_files::withPngSize(good, 20000, 20000));
    root.writeFile("c/empty.imj", "");
    for (const char* path :
         {"C:\\JPEG.IMJ", "C:\\CUT.IMJ", "C:\\HUGE.IMJ", "C:\\EMPTY.IMJ", "C:\\NONE.IMJ"}) {
        EXPECT_NE(IMAGE_QUERY(path, nullptr), 0) << path;
    }
    EXPECT_NE(IMAGE_QUERY(nullptr, nullptr), 0);
}

TEST_F(ImagingLibraryTest, ExpandFillsTheLogicalPaletteWithTheBlocksColours) {
    root.writeFile("c/photo.imj", photoPng(33, 20));
    // Two bytes of version, two of count and 256 entries of four bytes make 1028. The call is told
    // the size in units of four bytes, hence 257.
    std::vector<std::uint8_t> palette(1028, 0xAA);
    HGLOBAL block;
    ASSERT_EQ(IMAGE_EXPAND_MEM("C:\\PHOTO.IMJ", &block, 0, 0, palette.data(), 257, 2, 0, 0), 0);
    ASSERT_TRUE(block);
    const std::vector<std::uint8_t> dib = contentsOf(block);
    // Rows of 33 pixels are padded to 36 bytes.
    ASSERT_EQ(dib.size(), 40u + 1024u + 36u * 20u);
    EXPECT_EQ(dwordAt(dib, 4), 33u);
    EXPECT_EQ(dwordAt(dib, 8), 20u);
    EXPECT_EQ(palette[0] | palette[1] << 8, 0x300);
    EXPECT_EQ(palette[2] | palette[3] << 8, 256);
    for (int i = 0; i < 256; ++i) {
        // The two tables order their bytes differently: a palette entry is red, green, blue,
        // flags, while the bitmap's table is blue, green, red, reserved. Copying one straight over
        // the other would swap red and blue.
        const std::uint8_t* entry = &palette[4 + i * 4];
        const std::uint8_t* table = &dib[40 + i * 4];
        ASSERT_EQ(entry[0], table[2]) << i;  // red
        ASSERT_EQ(entry[1], table[1]) << i;
        ASSERT_EQ(entry[2], table[0]) << i;  // blue
        ASSERT_EQ(entry[3], 0) << i;
    }
    GlobalFree(block);
}

TEST_F(ImagingLibraryTest, ExpandFailuresLeaveNoBlock) {
    const std::string good = photoPng(16, 16);
    root.writeFile("c/good.imj", good);
    // A PNG's closing chunk takes 12 bytes, so losing 30 also removes 18 bytes of what comes
    // before it.
    root.writeFile("c/cut.imj", good.substr(0, good.size() - 30));
    root.writeFile("c/huge.imj", picture_files::withPngSize(good, 20000, 20000));
    const struct {
        const char* name;
        const char* path;
        int paletteUnits;
        bool allocationFails;
    } cases[] = {
        {"missing file", "C:\\NONE.IMJ", 257, false},
        {"cut in the picture data", "C:\\CUT.IMJ", 257, false},
        {"over the size limit", "C:\\HUGE.IMJ", 257, false},
        {"palette buffer too small", "C:\\GOOD.IMJ", 256, false},
        {"no memory block", "C:\\GOOD.IMJ", 257, true},
    };
    for (const auto& c : cases) {
        platform::clearFaults();
        if (c.allocationFails) {
            platform::failAfter(platform::Fault::GlobalAlloc, 0);
        }
        std::vector<std::uint8_t> palette(1028, 0);
        // The handle starts as something other than null, so finding it null afterwards shows that
        // a failing call clears it.
        HGLOBAL block(7);
        EXPECT_NE(IMAGE_EXPAND_MEM(c.path, &block, 0, 0, palette.data(), c.paletteUnits, 2, 0, 0),
                  0)
            << c.name;
        EXPECT_FALSE(block) << c.name;
        EXPECT_EQ(kernel::liveGlobalBlocks(), blocksAtStart) << c.name;
    }
    std::vector<std::uint8_t> palette(1028, 0);
    // A place for the handle and a palette buffer are both required, even when the file is good.
    EXPECT_NE(IMAGE_EXPAND_MEM("C:\\GOOD.IMJ", nullptr, 0, 0, palette.data(), 257, 2, 0, 0), 0);
    HGLOBAL block;
    EXPECT_NE(IMAGE_EXPAND_MEM("C:\\GOOD.IMJ", &block, 0, 0, nullptr, 257, 2, 0, 0), 0);
}
