/*
 * Checks the 3D control look in two parts: when it is switched on, and which pixels its edges
 * draw. The look needs both a registration and automatic subclassing, and registrations are
 * counted, so it lasts until the last one is taken back. The drawing test paints on the headless
 * screen and probes single pixels.
 */
#include <gtest/gtest.h>

#include "platform/ctl3d/ctl3d_look.h"
#include "platform/win.h"
#include "tests/support/headless_platform.h"

namespace {

class Ctl3dTest : public ::testing::Test {
  protected:
    testing_support::HeadlessPlatform platform{64, 48};
};

TEST_F(Ctl3dTest, TheLookAppliesWhileRegisteredWithAutomaticSubclassing) {
    EXPECT_FALSE(Ctl3dAutoSubclass(HINSTANCE())) << "nothing registered";
    EXPECT_FALSE(Ctl3dUnregister(HINSTANCE()));
    EXPECT_TRUE(Ctl3dRegister(HINSTANCE()));
    EXPECT_FALSE(ctl3d::lookActive()) << "registered, not yet subclassing";
    EXPECT_TRUE(Ctl3dRegister(HINSTANCE()));
    EXPECT_TRUE(Ctl3dAutoSubclass(HINSTANCE()));
    EXPECT_TRUE(ctl3d::lookActive());
    EXPECT_EQ(ctl3d::registrations(), 2);

    EXPECT_TRUE(Ctl3dUnregister(HINSTANCE()));
    EXPECT_TRUE(ctl3d::lookActive()) << "one registration still stands";
    EXPECT_TRUE(Ctl3dUnregister(HINSTANCE()));
    EXPECT_FALSE(ctl3d::lookActive());
    EXPECT_TRUE(Ctl3dRegister(HINSTANCE()));
    EXPECT_FALSE(ctl3d::lookActive()) << "subclassing ends with the last registration";
    EXPECT_TRUE(Ctl3dColorChange());
}

// COLORREF keeps red in the low byte while the screen keeps it in bits 16 to 23, so red and blue
// change places: 0x0000FF becomes 0xFF0000.
std::uint32_t screenColour(int index) {
    const COLORREF colour = GetSysColor(index);
    return (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

TEST_F(Ctl3dTest, RaisedAndSunkenEdgesAreLitFromTheTopLeft) {
    const HDC dc = GetDC(HWND());
    const RECT raised{0, 0, 10, 10};
    const RECT sunken{20, 0, 30, 10};
    // The faces go first because the edges are drawn over them; filling later would wipe the edges
    // out.
    ctl3d::fillFace(dc, raised);
    ctl3d::fillFace(dc, sunken);
    ctl3d::drawRaisedEdge(dc, raised);
    ctl3d::drawSunkenEdge(dc, sunken);
    ReleaseDC(HWND(), dc);
    platform.runFor(0);

    struct Probe {
        int x, y;
        std::uint32_t colour;
    };
    // Right and bottom are exclusive, so the last pixel of the raised box is 9,9. Its edges are
    // two pixels deep all round, whereas the sunken box has a single lit line at the lower right
    // and shows plain face at 28,8.
    const Probe probes[] = {
        {0, 0, screenColour(COLOR_BTNHIGHLIGHT)},
        {1, 1, screenColour(COLOR_BTNHIGHLIGHT)},
        {9, 9, 0x000000},
        {8, 8, screenColour(COLOR_BTNSHADOW)},
        {5, 5, screenColour(COLOR_BTNFACE)},
        {20, 0, screenColour(COLOR_BTNSHADOW)},
        {21, 1, 0x000000},
        {29, 9, screenColour(COLOR_BTNHIGHLIGHT)},
        {28, 8, screenColour(COLOR_BTNFACE)},
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(platform.screenPixel(probe.x, probe.y), probe.colour)
            << probe.x << "," << probe.y;
    }
}

}  // namespace
