/*
 * Tests the decoding of icon images and the drawing of system icons. The decoding tests build an
 * image in memory and look at single pixels, or spoil its size or header and expect a refusal. The
 * drawing test loads a stock icon, draws it on a white window and reads the screen.
 */
#include <cstring>

#include "platform/user/windows/icons.h"
#include "tests/platform/user/test_window.h"

namespace user_test {
namespace {

// A 32 x 32 icon image, 1 bit a pixel: colour 1 (red) on the right half,
// the left half masked out, as of old laid out bottom-up.
std::vector<BYTE> halfIcon() {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = 32;
    // Twice the icon's height, as the colour rows and the mask rows are counted together.
    header.biHeight = 64;
    header.biPlanes = 1;
    header.biBitCount = 1;
    std::vector<BYTE> data(sizeof header);
    std::memcpy(data.data(), &header, sizeof header);
    // RGBQUAD stores blue, green, red, so the second entry is pure red.
    const RGBQUAD colours[2] = {{0, 0, 0, 0}, {0, 0, 255, 0}};
    data.insert(data.end(), reinterpret_cast<const BYTE*>(colours),
                reinterpret_cast<const BYTE*>(colours) + sizeof colours);
    for (int row = 0; row < 32; ++row) {  // colour rows
        // Four bytes hold 32 pixels of one bit each: 16 of colour 0, then 16 of colour 1.
        data.insert(data.end(), {0x00, 0x00, 0xFF, 0xFF});
    }
    for (int row = 0; row < 32; ++row) {  // mask rows: 1 = transparent
        data.insert(data.end(), {0xFF, 0xFF, 0x00, 0x00});
    }
    return data;
}

TEST(IconDecoding, AnImageWithItsMaskGivesColoursAndHoles) {
    const std::vector<BYTE> data = halfIcon();
    const auto pixels = user::decodeIcon(data.data(), data.size());
    ASSERT_TRUE(pixels);
    // Row 5, column 3 lies in the masked left half and holds no colour; column 20 below lies in
    // the red half.
    EXPECT_FALSE((*pixels)[5 * 32 + 3]);
    EXPECT_EQ((*pixels)[5 * 32 + 20], RGB(255, 0, 0));
}

TEST(IconDecoding, MalformedDataIsRefused) {
    std::vector<BYTE> data = halfIcon();
    EXPECT_FALSE(user::decodeIcon(data.data(), data.size() - 1));  // a mask row short
    EXPECT_FALSE(user::decodeIcon(data.data(), 10));
    EXPECT_FALSE(user::decodeIcon(nullptr, 0));
    // The low byte of biHeight, after four bytes each of biSize and biWidth. It turns 64 into 48,
    // which leaves 24 rows for each half.
    data[8] = 48;  // biHeight: not a 32 x 32 icon
    EXPECT_FALSE(user::decodeIcon(data.data(), data.size()));
}

class IconTest : public UserTest {};

TEST_F(IconTest, SystemIconsDrawAndUnknownOnesAreRefused) {
    registerTestClass(CreateSolidBrush(RGB(255, 255, 255)), 0, "White");
    const HWND window = CreateWindow("White", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, HWND(),
                                     HMENU(), HINSTANCE(), nullptr);
    // Lets the window paint its white background first; a later erase would wipe out the icon.
    platform.runFor(0);
    const HICON stop = LoadIcon(HINSTANCE(), IDI_HAND);
    ASSERT_TRUE(stop);
    EXPECT_EQ(LoadIcon(HINSTANCE(), IDI_HAND), stop);
    EXPECT_FALSE(LoadIcon(HINSTANCE(), MAKEINTRESOURCE(1)));
    const HDC dc = GetDC(window);
    EXPECT_TRUE(DrawIcon(dc, 10, 10, stop));
    // A handle that no LoadIcon call here returned.
    EXPECT_FALSE(DrawIcon(dc, 10, 10, HICON(std::uint16_t{999})));
    ReleaseDC(window, dc);
    platform.runFor(0);
    EXPECT_EQ(platform.screenPixel(10, 10), 0xFFFFFFu);  // a corner outside the disc
    // Screen pixels have red in the high byte, unlike a COLORREF, where RGB(255, 0, 0) is
    // 0x0000FF.
    EXPECT_EQ(platform.screenPixel(10 + 4, 10 + 16), 0xFF0000u);
}

}  // namespace
}  // namespace user_test
