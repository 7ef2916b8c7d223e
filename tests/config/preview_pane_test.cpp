// The preview pane of the configuration dialog, drawn into the real pane
// (control 209 of its template): its frame, the thumbnail's size and place,
// and what it remembers for Apply Wallpaper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "config/preview_pane.h"
#include "platform/faults.h"
#include "resources/dialog_templates.h"
#include "settings/settings_store.h"
#include "tests/config/config_fixture.h"
#include "tests/support/picture_files.h"

namespace {

using namespace config_testing;

constexpr std::uint32_t highlight = 0xFFFF00;  // the test's own button colours,
constexpr std::uint32_t shadow = 0x000080;     // so that no edge passes for another
constexpr std::uint32_t grey = 0xC0C0C0;
constexpr std::uint32_t white = 0xFFFFFF;
constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t red = 0xFF0000;

class PreviewPaneTest : public ConfigTest {
  protected:
    PreviewPaneTest() {
        const int indexes[] = {COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
        const COLORREF colours[] = {RGB(0xFF, 0xFF, 0x00), RGB(0x00, 0x00, 0x80)};
        SetSysColors(2, indexes, colours);
        pane = GetDlgItem(openDialog(), 209);
        GetClientRect(pane, &client);
        copyText(settings.imageDirectory, "C:\\PICS");
    }

    // Draws the pane as the dialog's paint does: the pane paints itself first.
    void draw(const char* name) {
        InvalidateRect(pane, nullptr, TRUE);
        UpdateWindow(pane);
        drawPreview(pane, name);
        platform.runFor(50);
    }
    std::uint32_t at(int x, int y) { return windowPixel(pane, x, y); }
    // The smallest rectangle holding every pixel of that colour.
    struct Box {
        int left, top, right, bottom;
    };
    Box boxOf(std::uint32_t colour) {
        Box box{client.right, client.bottom, 0, 0};
        for (int y = 0; y < client.bottom; ++y) {
            for (int x = 0; x < client.right; ++x) {
                if (at(x, y) == colour) {
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
                }
            }
        }
        return box;
    }

    HWND pane;
    RECT client{};
};

TEST_F(PreviewPaneTest, TheFrameIsThreeRaisedEdgesAGreyBandAndASunkenEdgeAroundBlack) {
    draw("");
    const int w = client.right;
    const int h = client.bottom;
    ASSERT_GT(w, 40);
    ASSERT_GT(h, 40);
    // From each edge inwards, through the middle of the pane. The column and
    // row just inside the sunken edge's far sides keep the pane's own white.
    const std::uint32_t nearSide[] = {highlight, highlight, highlight, grey,   grey, grey,
                                      grey,      grey,      grey,      shadow, black};
    const std::uint32_t farSide[] = {shadow, shadow, shadow,    grey,  grey, grey,
                                     grey,   grey,   highlight, white, black};
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(at(i, h / 2), nearSide[i]) << "left, " << i;
        EXPECT_EQ(at(w / 2, i), nearSide[i]) << "top, " << i;
        EXPECT_EQ(at(w - 1 - i, h / 2), farSide[i]) << "right, " << i;
        EXPECT_EQ(at(w / 2, h - 1 - i), farSide[i]) << "bottom, " << i;
    }
    // The raised edges' shadow owns the far corners.
    EXPECT_EQ(at(0, 0), highlight);
    EXPECT_EQ(at(w - 1, 0), shadow);
    EXPECT_EQ(at(0, h - 1), shadow);
    EXPECT_EQ(boxOf(black).left, 10);
    EXPECT_EQ(boxOf(black).bottom, h - 10);
    EXPECT_STREQ(previewPane.previewedFile, "");

    // A change of the system colours shows at the next paint.
    const int index = COLOR_BTNHIGHLIGHT;
    const COLORREF green = RGB(0, 0xFF, 0);
    SetSysColors(1, &index, &green);
    draw("");
    EXPECT_EQ(at(1, h / 2), 0x00FF00u);
}

TEST_F(PreviewPaneTest, ALargePictureIsScaledDownIntoTheInteriorAndCentred) {
    writeBmp("c/pics/wide.bmp", 400, 100, red);
    draw("wide.bmp");
    const Box box = boxOf(red);
    const int interiorWidth = client.right - 20;
    const int interiorHeight = client.bottom - 20;
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.right, client.right - 10);
    EXPECT_LT(box.bottom - box.top, interiorHeight);
    EXPECT_EQ(box.bottom - box.top, 100 * interiorWidth / 400);
    EXPECT_LE(std::abs((box.top - 10) - (client.bottom - 10 - box.bottom)), 1);
    EXPECT_STREQ(previewPane.previewedFile, "wide.bmp");
}

TEST_F(PreviewPaneTest, ASmallPictureKeepsItsSizeAndIsCentred) {
    writeBmp("c/pics/small.bmp", 16, 12, red);
    draw("small.bmp");
    const Box box = boxOf(red);
    const int left = 10 + (client.right - 20 - 16) / 2;
    const int top = 10 + (client.bottom - 20 - 12) / 2;
    EXPECT_EQ(box.left, left);
    EXPECT_EQ(box.top, top);
    EXPECT_EQ(box.right - box.left, 16);
    EXPECT_EQ(box.bottom - box.top, 12);
}

// A JPEG of one-pixel red and green stripes a little wider than the
// interior: the preview resamples it in full colour to the interior's
// width, so it shows olive, their mean, where dropped columns would stripe.
TEST_F(PreviewPaneTest, AShrunkJpegIsResampledToItsMeanColour) {
    const int interiorWidth = client.right - 20;
    const int width = interiorWidth * 15 / 14 / 2 * 2;
    const int height = width / 2;
    platform.root().writeFile(
        "c/pics/stripes.jpg",
        picture_files::makeJpeg(width, height, picture_files::redGreenStripes(width, height),
                                {.quality = 100, .fullChroma = true}));
    draw("stripes.jpg");
    int olive = 0;
    const int shownHeight = height * interiorWidth / width;
    const int top = 10 + (client.bottom - 20 - shownHeight) / 2;
    for (int y = top + 2; y < top + shownHeight - 2; ++y) {
        for (int x = 12; x < client.right - 12; ++x) {
            const std::uint32_t pixel = at(x, y);
            const int r = pixel >> 16 & 0xFF, g = pixel >> 8 & 0xFF, b = pixel & 0xFF;
            olive += std::abs(r - 128) <= 40 && std::abs(g - 128) <= 40 && b <= 40 ? 1 : 0;
        }
    }
    EXPECT_GT(olive, (shownHeight - 4) * (interiorWidth - 4) * 95 / 100);
}

TEST_F(PreviewPaneTest, AFailedLoadLeavesTheInteriorBlackAndStillNamesTheFile) {
    const LiveCounts before = liveCounts();
    platform.root().writeFile("c/pics/broken.bmp", "BM not a bitmap");
    for (const char* name : {"broken.bmp", "missing.jpg", "notes.txt", "PHOTO.BMP"}) {
        draw(name);
        EXPECT_EQ(at(client.right / 2, client.bottom / 2), black) << name;
        EXPECT_STREQ(previewPane.previewedFile, name);
    }
    EXPECT_EQ(liveCounts(), before);
}

TEST_F(PreviewPaneTest, WithoutADeviceContextNothingIsDrawnAndTheNameStays) {
    writeBmp("c/pics/small.bmp", 16, 12, red);
    draw("small.bmp");
    platform::failAfter(platform::Fault::GetDC, 0);
    drawPreview(pane, "other.bmp");
    platform::clearFaults();
    EXPECT_STREQ(previewPane.previewedFile, "small.bmp");
}

}  // namespace
