// A bitmap file's pixels for the host's programs: what SetDIBits makes of
// it, top row first; a file that is none, or is cut short in its headers or
// is beyond the limits, gives nothing and reads nothing past its end.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/dib_pixels.h"
#include "tests/support/bmp_writer.h"

namespace {

using testing_support::BmpImage;
using testing_support::Bytes;

std::string text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(BitmapFilePixels, AreTheRowsTopFirstWhateverTheFileOrder) {
    for (const bool topDown : {false, true}) {
        BmpImage image;
        image.width = 2;
        image.height = topDown ? -2 : 2;
        image.bitCount = 24;
        image.pixels = testing_support::packRows(2, 2, 24, topDown, [](int x, int y) {
            return static_cast<std::uint32_t>(0x102030 * (1 + x + 2 * y));
        });
        const auto bitmap = gdi::bitmapFilePixels(text(testing_support::bmpFile(image)));
        ASSERT_TRUE(bitmap) << topDown;
        EXPECT_EQ(bitmap->width, 2);
        EXPECT_EQ(bitmap->height, 2);
        EXPECT_EQ(bitmap->pixels,
                  (std::vector<std::uint32_t>{0x102030, 0x204060, 0x306090, 0x4080C0}))
            << topDown;
    }
}

TEST(BitmapFilePixels, NothingForWhatIsNoneOrIsCutOrTooLarge) {
    const std::string whole = text(testing_support::solidBmpFile(4, 4, 0xFF0000));
    std::string farOffset = whole;
    farOffset[10] = '\xFF';
    farOffset[11] = '\xFF';
    std::string huge = whole;  // 30000 x 30000 claimed
    for (const int at : {18, 22}) {
        huge[at] = '\x30';
        huge[at + 1] = '\x75';
    }
    for (const std::string& file : {std::string(), std::string("BM"), whole.substr(0, 20),
                                    std::string("PK") + whole.substr(2), farOffset, huge}) {
        EXPECT_FALSE(gdi::bitmapFilePixels(file)) << file.size();
    }
    EXPECT_TRUE(gdi::bitmapFilePixels(whole));
}

}  // namespace
