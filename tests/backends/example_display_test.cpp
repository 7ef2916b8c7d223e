// The example program on the SDL backend, on an X server of the test's own.
#include <gtest/gtest.h>

#include <cstdlib>

#include "backends/headless/screenshot.h"
#include "tests/backends/example/example_layout.h"
#include "tests/e2e/harness.h"
#include "tests/support/temp_root.h"

namespace {

TEST(ExampleOnDisplay, ShowsItsDrawingFullScreenAndEndsOnAKey) {
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
        if (!e2e::installed(tool))
            GTEST_SKIP() << tool << " is not installed (scripts/setup.sh)";
    }
    constexpr int kWidth = 320, kHeight = 240;
    e2e::VirtualDisplay display(kWidth, kHeight);
    ASSERT_TRUE(display.running());
    // SDL 2 leaves blocks of libdbus and of the X libraries behind at exit,
    // which a sanitizer build would count against the program.
    const std::vector<std::string> environment = {
        "DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy", "LSAN_OPTIONS=detect_leaks=0"};
    e2e::Process program({EXAMPLE_BINARY}, environment);
    ASSERT_TRUE(program.started());

    testing_support::TempRoot folder;
    const std::string file = (folder.path() / "screen.png").string();
    headless::Screenshot screen;
    bool shown = false;
    // The program starts in its own time, so the screen is captured until the bar's colour shows
    // at (160, 235); the bar covers rows 220 to 239. With 150 attempts and a pause of 100 after
    // each miss, a slow start is tolerated but a blank screen still fails.
    for (int attempt = 0; attempt < 150 && !shown; ++attempt) {
        shown = e2e::captureDisplay(display.name(), file, screen) &&
                screen.at(kWidth / 2, kHeight - 5) == example::screenPixel(example::kBarColour);
        if (!shown)
            e2e::pause(100);
    }
    ASSERT_TRUE(shown) << "the example's drawing never reached the X screen";
    ASSERT_EQ(screen.width, kWidth);
    // At (315, 5) the point lies above the square's top row, 40, so it is blue however far the
    // square has moved.
    EXPECT_EQ(screen.at(kWidth - 5, 5), example::screenPixel(example::kBackgroundColour));
    EXPECT_EQ(screen.at(5, kHeight - 1), example::screenPixel(example::kBarColour));
    // The timer runs in real time here, so the square's position at the capture is unknown; its
    // pixels are counted over the whole screen instead.
    int text = 0, square = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            text += screen.at(x, y) == example::screenPixel(example::kTextColour);
            square += screen.at(x, y) == example::screenPixel(example::kSquareColour);
        }
    }
    // Only a lower limit, since the number of white pixels depends on the font.
    EXPECT_GT(text, 20);
    // Exactly 40 * 40 = 1600: the square stays whole on the screen, and the text starts at row
    // 100, below the square's last row, 79.
    EXPECT_EQ(square, example::kSquareSize * example::kSquareSize);

    ASSERT_EQ(e2e::runProgram({"xdotool", "key", "Escape"}, environment).exitCode, 0);
    EXPECT_EQ(program.waitForExit(10000), 0);
}

}  // namespace
