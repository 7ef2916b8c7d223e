/*
 * Checks that loadLogoPicture turns the program's logo resource into the same pixels, palette and
 * position that the artwork code defines. The fixture installs the resources first, then each test
 * loads the logo for a window and compares it with artwork::drawLogo or with fixed coordinates.
 * Loaded logos are released at the end, and two of the tests compare live object counts to show
 * that nothing stays behind, whether the load worked or failed.
 */
#include "images/logo_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/faults.h"
#include "resources/artwork.h"
#include "resources/program_resources.h"
#include "tests/images/images_fixture.h"
#include "tools/artwork/program_artwork.h"

namespace {

using images_testing::ImagesTest;
using images_testing::liveCounts;
using images_testing::xrgb;

class Logo : public ImagesTest {
  protected:
    // The logo is looked up by its resource id, so the resources must be in place before a test
    // body runs.
    void SetUp() override {
        ImagesTest::SetUp();
        installProgramResources();
    }
};

TEST_F(Logo, DecodesItsRunsToTheDrawnPixels) {
    HWND window = makeWindow(640, 480);
    Picture logo{};
    ASSERT_EQ(loadLogoPicture(window, logoBitmapId, logo), 0);
    ASSERT_EQ(logo.width, artwork::logoWidth);
    ASSERT_EQ(logo.height, artwork::logoHeight);
    EXPECT_EQ(logo.bitCount, 8);
    EXPECT_EQ(logo.colorsUsed, artwork::logoColorCount);

    artwork::IndexedImage drawn = artwork::drawLogo();
    std::vector<std::uint32_t> expected;
    // The drawing stores one colour index per pixel; looking each up gives the XRGB values in the
    // row order that bitmapPixels returns.
    for (std::uint8_t index : drawn.indices) {
        expected.push_back(xrgb(drawn.colors[index]));
    }
    ASSERT_TRUE(logo.bitmap);
    EXPECT_EQ(images_testing::bitmapPixels(logo.bitmap, logo.width, logo.height), expected);
    releasePicture(logo);
}

TEST_F(Logo, PaletteHoldsTheLogoColoursThenBlack) {
    HWND window = makeWindow(640, 480);
    Picture logo{};
    ASSERT_EQ(loadLogoPicture(window, logoBitmapId, logo), 0);
    std::vector<PALETTEENTRY> entries = images_testing::paletteEntries(logo.palette);
    ASSERT_EQ(entries.size(), 256u);
    std::vector<images_testing::Rgb> colors = artwork::drawLogo().colors;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The palette has 256 entries whatever the logo uses; those past its own colours must be
        // black, which is what an empty Rgb stands for.
        images_testing::Rgb expected = i < colors.size() ? colors[i] : images_testing::Rgb{};
        EXPECT_EQ((images_testing::Rgb{entries[i].peRed, entries[i].peGreen, entries[i].peBlue}),
                  expected)
            << "entry " << i;
    }
    releasePicture(logo);
}

// A client size and the top left corner expected for it. Centring moves the corner by half of what
// the client gains: from 640 to 800 wide x goes from 140 to 220, and from 480 to 600 high y goes
// from 187 to 247.
struct ScreenCase {
    int width;
    int height;
    int x;
    int y;
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height;
}

class LogoPlacement : public Logo, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(LogoPlacement, IsCentredAtItsOwnSize) {
    const ScreenCase& c = GetParam();
    HWND window = makeWindow(c.width, c.height);
    auto before = liveCounts();
    Picture logo{};
    ASSERT_EQ(loadLogoPicture(window, logoBitmapId, logo), 0);
    EXPECT_EQ(logo.x, c.x);
    EXPECT_EQ(logo.y, c.y);
    releasePicture(logo);
    EXPECT_EQ(liveCounts(), before);
}

INSTANTIATE_TEST_SUITE_P(Screens, LogoPlacement,
                         ::testing::Values(ScreenCase{640, 480, 140, 187},
                                           ScreenCase{800, 600, 220, 247},
                                           ScreenCase{1024, 768, 332, 331}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_F(Logo, FailuresKeepNothing) {
    HWND window = makeWindow(640, 480);
    auto before = liveCounts();
    Picture logo{};
    // No bitmap resource has this id, so the load fails without any fault armed.
    EXPECT_EQ(loadLogoPicture(window, 999, logo), -1);
    for (platform::Fault fault :
         {platform::Fault::GetDC, platform::Fault::CreatePalette, platform::Fault::LocalAlloc}) {
        platform::failAfter(fault, 0);
        EXPECT_EQ(loadLogoPicture(window, logoBitmapId, logo), -1);
        platform::clearFaults();
        // A failed load may leave handles in logo; after this release the counts must be back
        // where they began, and the same Picture serves the next round.
        releasePicture(logo);
        EXPECT_EQ(liveCounts(), before);
    }
}

}  // namespace
