/*
 * Checks what releasePicture deletes, what it clears and what it leaves alone, and how
 * colorCountOf arrives at a colour table's size. The release tests make real GDI objects and
 * follow them through the platform's live object counts. GDI is reset around each of them, which
 * is why they can compare against absolute numbers such as 1.
 */
#include "images/picture.h"

#include <gtest/gtest.h>

#include "platform/gdi/gdi_state.h"
#include "platform/win.h"

namespace {

int live(gdi::ObjectKind kind) {
    return gdi::liveObjects(kind);
}

class PictureRelease : public ::testing::Test {
  protected:
    void SetUp() override { gdi::reset(); }
    void TearDown() override { gdi::reset(); }

    // A loaded picture: a palette, a bitmap, a size and a position.
    Picture loadedPicture() {
        Picture picture{};
        // The smallest useful palette: version 0x300 with a single entry.
        LOGPALETTE logPalette{0x300, 1, {{1, 2, 3, 0}}};
        picture.palette = CreatePalette(&logPalette);
        HDC dc = CreateCompatibleDC(HDC{});
        picture.bitmap = CreateCompatibleBitmap(dc, 4, 3);
        DeleteDC(dc);
        picture.width = 4;
        picture.height = 3;
        // Neither coordinate is zero, so a release that cleared the position would be noticed.
        picture.x = -7;
        picture.y = 9;
        return picture;
    }
};

TEST_F(PictureRelease, DeletesThePaletteAndTheBitmapAndKeepsSizeAndPosition) {
    Picture picture = loadedPicture();
    ASSERT_EQ(live(gdi::ObjectKind::Bitmap), 1);
    ASSERT_EQ(live(gdi::ObjectKind::Palette), 1);

    releasePicture(picture);

    EXPECT_EQ(live(gdi::ObjectKind::Bitmap), 0);
    EXPECT_EQ(live(gdi::ObjectKind::Palette), 0);
    EXPECT_FALSE(picture.bitmap);
    EXPECT_FALSE(picture.palette);
    EXPECT_EQ(picture.width, 4);
    EXPECT_EQ(picture.height, 3);
    EXPECT_EQ(picture.x, -7);
    EXPECT_EQ(picture.y, 9);
}

TEST_F(PictureRelease, ASecondReleaseDeletesNothingMore) {
    Picture picture = loadedPicture();
    // The second picture makes an extra deletion visible: two bitmaps are live, the first release
    // leaves one, and the repeated release must still leave one.
    Picture other = loadedPicture();
    releasePicture(picture);
    releasePicture(picture);
    EXPECT_EQ(live(gdi::ObjectKind::Bitmap), 1);
    EXPECT_EQ(live(gdi::ObjectKind::Palette), 1);
    releasePicture(other);
}

TEST_F(PictureRelease, GivesThePanelContextItsFirstBitmapBackAndKeepsTheContext) {
    Picture panel = loadedPicture();
    panel.dc = CreateCompatibleDC(HDC{});
    // SelectObject returns the bitmap the context started with. The release needs it to push the
    // panel's bitmap out of the context, since GDI does not delete a bitmap that is still
    // selected.
    panel.savedBitmap = HBITMAP(SelectObject(panel.dc, panel.bitmap));

    releasePicture(panel);

    EXPECT_FALSE(panel.dc);
    EXPECT_FALSE(panel.savedBitmap);
    // The bitmap could be deleted, so it was no longer selected.
    EXPECT_EQ(live(gdi::ObjectKind::Bitmap), 0);
    // The Picture merely forgets the context; the context itself lives on.
    EXPECT_EQ(live(gdi::ObjectKind::Context), 1);
}

// With no declared count the depth decides, so 4 bits give 1 << 4 = 16 colours. A declared count
// wins at 8 bits or fewer, while 24 and 32 bits have no table, even when 256 colours are declared.
struct ColorCountCase {
    int bitCount;
    int colorsUsed;
    int count;
};

void PrintTo(const ColorCountCase& c, std::ostream* out) {
    *out << c.bitCount << " bits, " << c.colorsUsed << " used";
}

class ColorCount : public ::testing::TestWithParam<ColorCountCase> {};

TEST_P(ColorCount, FollowsTheDeclaredCountOrTheDepth) {
    const ColorCountCase& c = GetParam();
    EXPECT_EQ(colorCountOf(c.bitCount, c.colorsUsed), c.count);
}

INSTANTIATE_TEST_SUITE_P(Depths, ColorCount,
                         ::testing::Values(ColorCountCase{1, 0, 2}, ColorCountCase{4, 0, 16},
                                           ColorCountCase{8, 0, 256}, ColorCountCase{8, 16, 16},
                                           ColorCountCase{4, 3, 3}, ColorCountCase{24, 0, 0},
                                           ColorCountCase{24, 256, 0}, ColorCountCase{32, 0, 0}));

}  // namespace
