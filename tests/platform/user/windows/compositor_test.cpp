/*
 * Checks which parts of the screen the compositor hands to the backend after drawing. A recording
 * backend notes the changed rectangles of each present and passes them on, so that both the
 * rectangles and the resulting pixels can be tested. Each test draws into one plain window, calls
 * composeAndPresent and compares what was recorded.
 */
#include "platform/user/windows/compositor.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "platform/platform.h"
#include "platform/win.h"
#include "tests/support/plain_window.h"

namespace {

using Sides = std::tuple<int, int, int, int>;

// A headless screen that keeps the rectangles of each present.
class PresentRecorder : public headless::HeadlessBackend {
  public:
    using HeadlessBackend::HeadlessBackend;
    void present(const std::uint32_t* pixels, int width, int height,
                 const std::vector<RECT>& changed) override {
        std::vector<Sides> sides;
        for (const RECT& r : changed) {
            sides.emplace_back(r.left, r.top, r.right, r.bottom);
        }
        presents.push_back(sides);
        // Passed on to the base so that pixel() can read the presented picture.
        HeadlessBackend::present(pixels, width, height, changed);
    }
    std::vector<std::vector<Sides>> presents;
};

class CompositorTest : public ::testing::Test {
  protected:
    CompositorTest() {
        platform::start(screen);
        window = testing_support::createPlainWindow(320, 240);
        // Presents a wholly black window once and forgets that record, so each test starts from a
        // known picture and an empty list.
        fill(0, 0, 320, 240, BLACKNESS);
        user::composeAndPresent();
        screen.presents.clear();
    }
    // The window goes while the platform still runs, and the backend is detached before the screen
    // member it points to is destroyed.
    ~CompositorTest() override {
        DestroyWindow(window);
        platform::reset();
        platform::setBackend(nullptr);
    }

    void fill(int x, int y, int width, int height, DWORD rop) {
        HDC dc = GetDC(window);
        PatBlt(dc, x, y, width, height, rop);
        ReleaseDC(window, dc);
    }

    PresentRecorder screen{320, 240, 0};
    HWND window{};
};

TEST_F(CompositorTest, TwoColumnsFarApartArePresentedAloneAndNothingBetween) {
    fill(312, 0, 8, 240, WHITENESS);
    fill(0, 0, 8, 240, WHITENESS);
    user::composeAndPresent();
    ASSERT_EQ(screen.presents.size(), 1u);
    // In the order drawn, right column first. One box around both would have been the full 320
    // pixels wide.
    EXPECT_EQ(screen.presents[0], (std::vector<Sides>{{312, 0, 320, 240}, {0, 0, 8, 240}}));
    EXPECT_EQ(screen.pixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(screen.pixel(319, 239), 0xFFFFFFu);
    EXPECT_EQ(screen.pixel(8, 0), 0u);
}

TEST_F(CompositorTest, WhatIsDrawnAgainTheSameIsNotPresented) {
    // Black over black: drawing alone does not lead to a present, only a changed pixel does.
    fill(0, 0, 320, 240, BLACKNESS);
    user::composeAndPresent();
    EXPECT_TRUE(screen.presents.empty());

    // Of a box drawn again, only the rows that now differ.
    fill(10, 20, 30, 5, WHITENESS);
    user::composeAndPresent();
    fill(10, 20, 30, 10, WHITENESS);
    user::composeAndPresent();
    ASSERT_EQ(screen.presents.size(), 2u);
    // The second box covers rows 20 to 29, but 20 to 24 were white already. That leaves 25 to 29,
    // written with an exclusive bottom of 30.
    EXPECT_EQ(screen.presents[1], (std::vector<Sides>{{10, 25, 40, 30}}));
    EXPECT_EQ(screen.pixel(39, 29), 0xFFFFFFu);
    EXPECT_EQ(screen.pixel(40, 29), 0u);
}

}  // namespace
