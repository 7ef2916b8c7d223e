/*
 * Runs the transition routines on a headless window and compares the pixels on it with the block
 * colours of the picture. A routine returns 0 while there is more to draw, 1 when it has completed
 * and -1 when it could not get a device context. Progress lives in the shared transitionCursors,
 * so a start call comes before the steps, and tests reset the cursors where old state would
 * matter. The last test replays each call's plan pixel by pixel as a reference for the real
 * drawing.
 */
#include "engine/transitions.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

#include "platform/faults.h"
#include "platform/gdi/gdi_state.h"
#include "tests/engine/slideshow_screen.h"

namespace {

using slideshow_testing::blockColour;
using slideshow_testing::SlideshowScreen;
using Block = std::pair<int, int>;
using Blocks = std::set<Block>;
using Routine = std::int16_t (*)(HWND, const Picture&, std::int16_t);

// Calls routine in mode until it reports completion; the number of calls.
int callsUntilDone(Routine routine, HWND window, const Picture& picture, std::int16_t mode) {
    // Starts at 1 because the last call happens in the loop condition and is not counted in the
    // body. A result of -1 ends the loop just like 1 does, so callers that care compare the count.
    int calls = 1;
    while (routine(window, picture, mode) == 0 && calls < 100000) {
        ++calls;
    }
    return calls;
}

// The grid blocks whose corner pixel shows the block's own colour.
Blocks blocksShown(const SlideshowScreen& screen, const Picture& picture) {
    std::vector<std::uint32_t> shown =
        screen.region(picture.x, picture.y, picture.width, picture.height);
    Blocks blocks;
    for (int row = 0; row < picture.height; row += blockSize) {
        for (int column = 0; column < picture.width; column += blockSize) {
            // One pixel is enough to tell blocks apart here: blue and green differ for each block
            // column and row until they wrap at 256 blocks, far beyond the 80 x 60 blocks of the
            // largest picture.
            if (shown[row * picture.width + column] == blockColour(column, row)) {
                blocks.insert({column, row});
            }
        }
    }
    return blocks;
}

// The blocks of a grid of lastColumn x lastRow that satisfy a rule.
Blocks gridBlocks(int lastColumn, int lastRow, const std::function<bool(int, int)>& rule) {
    // lastColumn and lastRow are corners of the last blocks and belong to the grid, so 632 and 472
    // describe a 640 x 480 picture.
    Blocks blocks;
    for (int x = 0; x <= lastColumn; x += blockSize) {
        for (int y = 0; y <= lastRow; y += blockSize) {
            if (rule(x, y)) {
                blocks.insert({x, y});
            }
        }
    }
    return blocks;
}

// Every pixel of the picture in its block's colour, at its position.
bool showsWholePicture(const SlideshowScreen& screen, const Picture& picture) {
    std::vector<std::uint32_t> shown =
        screen.region(picture.x, picture.y, picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // blockColour divides by 8 itself, so it gives the right colour for any pixel of a
            // block and not just for its corner.
            if (shown[y * picture.width + x] != blockColour(x, y)) {
                return false;
            }
        }
    }
    return true;
}

// Paints the window black, a colour that no block has, so blocks left over from an earlier effect
// cannot count as drawn. 4096 exceeds each window size used in these tests and the rest is
// clipped.
void clearScreen(HWND window) {
    HDC dc = GetDC(window);
    PatBlt(dc, 0, 0, 4096, 4096, BLACKNESS);
    ReleaseDC(window, dc);
}

// Members are initialised in the order they are declared: the picture is made with the screen's
// window, so screen has to come first.
class TransitionsTest : public ::testing::Test {
  protected:
    SlideshowScreen screen{640, 480};
    HWND window = screen.window();
    Picture picture = screen.blockPicture(640, 480, 0, 0);

    // The cursors are global and would otherwise carry progress over from the previous test.
    void SetUp() override { transitionCursors.reset(); }
    void TearDown() override {
        // Faults are cleared before the picture is released, so that one still armed reaches
        // neither the release nor the next test.
        platform::clearFaults();
        releasePicture(picture);
    }
};

TEST_F(TransitionsTest, FullScreenPictureTakesTheKnownNumberOfStepsAndEndsWhole) {
    const struct {
        const char* name;
        Routine routine;
        int steps;  // calls after the start call
    } cases[] = {
        {"Horizontal Crush", horizontalCrush, 39},  // 40 with the start call's own step
        {"Vertical Crush", verticalCrush, 29},
        {"Explode", explodeRings, 39},
        {"Implode", implodeRings, 30},
    };
    for (const auto& c : cases) {
        clearScreen(window);
        EXPECT_EQ(c.routine(window, picture, transitionStart), 0) << c.name;
        // Only the calls after the start are counted. Implode keeps all 30 of its rings for them,
        // because its start draws nothing, while explode has already drawn one of its 40.
        EXPECT_EQ(callsUntilDone(c.routine, window, picture, transitionStep), c.steps) << c.name;
        EXPECT_TRUE(showsWholePicture(screen, picture)) << c.name;
    }

    clearScreen(window);
    EXPECT_EQ(diagonalWipe(window, picture, transitionStart), 0);
    // Completion of the first half covers just the bands from the top edge; the caller then has to
    // change the mode to get the other 59 bands.
    EXPECT_EQ(callsUntilDone(diagonalWipe, window, picture, transitionStep), 80);
    EXPECT_EQ(callsUntilDone(diagonalWipe, window, picture, transitionSecondHalf), 59);
    EXPECT_TRUE(showsWholePicture(screen, picture));
}

// Explode starts with the 3 x 3 blocks around (312, 232), columns 304 to 320 and rows 224 to 240,
// and each step widens this by one block on every side. For implode, x % 632 == 0 holds in this
// grid for columns 0 and 632 only, which together with rows 0 and 472 gives the outer ring.
TEST_F(TransitionsTest, FirstCallsReachTheScreenInTheirPattern) {
    const struct {
        const char* name;
        Routine routine;
        Blocks afterStart;
        Blocks afterFirstStep;
    } cases[] = {
        {"Horizontal Crush", horizontalCrush,
         gridBlocks(632, 472, [](int x, int) { return x == 0 || x == 632; }),
         gridBlocks(632, 472, [](int x, int) { return x <= 8 || x >= 624; })},
        {"Vertical Crush", verticalCrush,
         gridBlocks(632, 472, [](int, int y) { return y == 0 || y == 472; }),
         gridBlocks(632, 472, [](int, int y) { return y <= 8 || y >= 464; })},
        {"Diagonal", diagonalWipe, {}, {{0, 0}}},
        {"Explode", explodeRings,
         gridBlocks(632, 472,
                    [](int x, int y) { return x >= 304 && x <= 320 && y >= 224 && y <= 240; }),
         gridBlocks(632, 472,
                    [](int x, int y) { return x >= 296 && x <= 328 && y >= 216 && y <= 248; })},
        {"Implode",
         implodeRings,
         {},
         gridBlocks(632, 472, [](int x, int y) { return x % 632 == 0 || y % 472 == 0; })},
    };
    for (const auto& c : cases) {
        clearScreen(window);
        c.routine(window, picture, transitionStart);
        EXPECT_EQ(blocksShown(screen, picture), c.afterStart) << c.name;
        c.routine(window, picture, transitionStep);
        EXPECT_EQ(blocksShown(screen, picture), c.afterFirstStep) << c.name;
    }
    clearScreen(window);
    diagonalWipe(window, picture, transitionStart);
    callsUntilDone(diagonalWipe, window, picture, transitionStep);
    diagonalWipe(window, picture, transitionSecondHalf);
    // The 80 top bands cover column + row up to 632, and the first band of the second half adds
    // the sum 640.
    EXPECT_EQ(blocksShown(screen, picture),
              gridBlocks(632, 472, [](int x, int y) { return x + y <= 640; }));
}

TEST(Transitions, PictureIsDrawnAtItsPositionAndNothingPastItsBitmap) {
    SlideshowScreen screen{700, 40};
    // At (20, 10) the picture covers columns 20 to 664 and rows 10 to 22. Its last blocks start at
    // 640 and 8 and end at 648 and 16, 3 pixels beyond the 645 x 13 bitmap both ways.
    Picture picture = screen.blockPicture(645, 13, 20, 10);
    horizontalCrush(screen.window(), picture, transitionStart);
    while (horizontalCrush(screen.window(), picture, transitionStep) == 0) {
    }
    EXPECT_TRUE(showsWholePicture(screen, picture));
    // The last block column and row reach 3 pixels past the picture.
    EXPECT_EQ(screen.region(665, 10, 3, 16), std::vector<std::uint32_t>(3 * 16, 0));
    EXPECT_EQ(screen.region(20, 23, 648, 3), std::vector<std::uint32_t>(648 * 3, 0));
    EXPECT_EQ(screen.pixel(19, 10), 0u);
    EXPECT_EQ(screen.pixel(20, 10), blockColour(0, 0));
    // The picture's last pixel: 664 - 20 = 644 and 22 - 10 = 12.
    EXPECT_EQ(screen.pixel(664, 22), blockColour(644, 12));
    releasePicture(picture);

    // One block: the start completes, and the step after it reads only
    // beside the bitmap, so nothing around the picture changes.
    Picture block = screen.blockPicture(8, 8, 680, 28);
    EXPECT_EQ(horizontalCrush(screen.window(), block, transitionStart), 1);
    EXPECT_EQ(horizontalCrush(screen.window(), block, transitionStep), 1);
    // The strip begins 16 pixels left of the block at 680, so the block takes up x from 16 to 23.
    // The extra step plans blocks at -8 and 8, which are x 8 to 15 and 24 to 31 of the strip, and
    // these must stay black.
    std::vector<std::uint32_t> around = screen.region(664, 28, 36, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 36; ++x) {
            bool inside = x >= 16 && x < 24;
            EXPECT_EQ(around[y * 36 + x], inside ? blockColour(x - 16, y) : 0u) << x << "," << y;
        }
    }
    releasePicture(block);
}

TEST_F(TransitionsTest, PlainCopyDrawsTheWholePictureAtOnce) {
    Picture small = screen.blockPicture(24, 16, 100, 50);
    plainCopy(window, small);
    EXPECT_TRUE(showsWholePicture(screen, small));
    // The picture covers columns 100 to 123, so 99 and 124 are its neighbours on either side.
    EXPECT_EQ(screen.pixel(99, 50), 0u);
    EXPECT_EQ(screen.pixel(124, 50), 0u);
    releasePicture(small);
}

// These starts set their cursors before they ask for a context. A failed start therefore still
// counts as started, and a failed step does not move the cursors, so the next working step draws
// the first lines, band or ring. Explode behaves differently and has its own test below.
TEST_F(TransitionsTest, WithoutADeviceContextNothingIsDrawnAndStartedCursorsSurvive) {
    const struct {
        const char* name;
        Routine routine;
        std::int16_t startResult;
        Blocks afterNextStep;
    } cases[] = {
        {"Horizontal Crush", horizontalCrush, -1,
         gridBlocks(632, 472, [](int x, int) { return x == 0 || x == 632; })},
        {"Vertical Crush", verticalCrush, -1,
         gridBlocks(632, 472, [](int, int y) { return y == 0 || y == 472; })},
        {"Diagonal", diagonalWipe, -1, {{0, 0}}},
        {"Implode", implodeRings, 0,  // its start asks for no context
         gridBlocks(632, 472, [](int x, int y) { return x % 632 == 0 || y % 472 == 0; })},
    };
    for (const auto& c : cases) {
        clearScreen(window);
        // With a count of 0 the very next GetDC fails, and the following ones too, until the
        // faults are cleared. That is why the step after the start returns -1 as well.
        platform::failAfter(platform::Fault::GetDC, 0);
        EXPECT_EQ(c.routine(window, picture, transitionStart), c.startResult) << c.name;
        EXPECT_EQ(c.routine(window, picture, transitionStep), -1) << c.name;
        // Has to come before blocksShown, which itself reads the screen through GetDC. With the
        // fault still armed it would find no surface, return zeros and let the check for an empty
        // screen pass without looking.
        platform::clearFaults();
        EXPECT_TRUE(blocksShown(screen, picture).empty()) << c.name;
        c.routine(window, picture, transitionStep);
        EXPECT_EQ(blocksShown(screen, picture), c.afterNextStep) << c.name;
    }
}

TEST_F(TransitionsTest, ExplodeSetsItsCursorsOnlyOnceItHasItsContexts) {
    platform::failAfter(platform::Fault::CreateCompatibleDC, 0);
    EXPECT_EQ(explodeRings(window, picture, transitionStart), -1);
    platform::clearFaults();
    // Still 0 from the reset in SetUp: the failed start left no trace, so explode has to be
    // started again before it can be stepped.
    EXPECT_EQ(transitionCursors.explode.lastColumn, 0);
    EXPECT_EQ(transitionCursors.explode.right, 0);
    EXPECT_TRUE(blocksShown(screen, picture).empty());

    EXPECT_EQ(explodeRings(window, picture, transitionStart), 0);
    EXPECT_EQ(transitionCursors.explode.lastColumn, 632);
}

TEST_F(TransitionsTest, EachDrawingCallRealisesThePaletteOnBothContextsAndKeepsNothing) {
    // The baselines are taken after the fixture has made its picture, so that picture's own bitmap
    // and palette are included and must still be there at the end.
    const int contexts = gdi::liveObjects(gdi::ObjectKind::Context);
    const int bitmaps = gdi::liveObjects(gdi::ObjectKind::Bitmap);
    const int palettes = gdi::liveObjects(gdi::ObjectKind::Palette);

    int before = gdi::realizeCount();
    horizontalCrush(window, picture, transitionStart);
    // One realisation for the window's context and one for the memory context that holds the
    // bitmap. Implode's start asks for no context and so realises nothing.
    EXPECT_EQ(gdi::realizeCount() - before, 2);
    before = gdi::realizeCount();
    implodeRings(window, picture, transitionStart);
    EXPECT_EQ(gdi::realizeCount() - before, 0);
    before = gdi::realizeCount();
    plainCopy(window, picture);
    EXPECT_EQ(gdi::realizeCount() - before, 2);

    for (Routine routine : {horizontalCrush, verticalCrush, explodeRings, implodeRings}) {
        routine(window, picture, transitionStart);
        callsUntilDone(routine, window, picture, transitionStep);
    }
    // The failing path is part of the count as well: whatever a call has obtained before
    // CreateCompatibleDC fails must be given back before it returns -1.
    platform::failAfter(platform::Fault::CreateCompatibleDC, 0);
    EXPECT_EQ(verticalCrush(window, picture, transitionStep), -1);
    platform::clearFaults();

    EXPECT_EQ(gdi::liveObjects(gdi::ObjectKind::Context), contexts);
    EXPECT_EQ(gdi::liveObjects(gdi::ObjectKind::Bitmap), bitmaps);
    EXPECT_EQ(gdi::liveObjects(gdi::ObjectKind::Palette), palettes);
    // Deleting a palette fails while a context still has it selected, so success shows that the
    // routines put the old palettes back.
    EXPECT_TRUE(DeleteObject(picture.palette));  // selected nowhere
    // Cleared so that releasePicture in TearDown does not get the handle that was just deleted.
    picture.palette = HPALETTE();
}

TEST_F(TransitionsTest, PictureWithoutABitmapDrawsNothingAndStillCompletes) {
    Picture empty{};
    empty.width = 16;
    empty.height = 16;
    // 16 pixels are two block columns, which the start draws as one pair, so it reports completion
    // at once even though there is no bitmap to copy from.
    EXPECT_EQ(horizontalCrush(window, empty, transitionStart), 1);
    plainCopy(window, empty);
    EXPECT_EQ(screen.region(0, 0, 16, 16), std::vector<std::uint32_t>(16 * 16, 0));
}

}  // namespace

namespace {

// What a call in mode draws, planned on a copy of the cursors it starts from.
BlockPlan planOfCall(Routine routine, TransitionCursors cursors, const Picture& picture,
                     std::int16_t mode) {
    // cursors arrives by value, so planning here leaves the routine's own progress alone. The
    // branches follow the routines: a crush's start also plans its first step, explode's start
    // adds the centre and the first ring to one plan, and the starts of the diagonal and of
    // implode leave the plan empty.
    BlockPlan plan{};
    const bool start = mode == transitionStart;
    if (routine == horizontalCrush) {
        if (start) {
            startHorizontalCrush(cursors.horizontalCrush, picture.width, picture.height);
        }
        planHorizontalCrushStep(cursors.horizontalCrush, plan);
    } else if (routine == verticalCrush) {
        if (start) {
            startVerticalCrush(cursors.verticalCrush, picture.width, picture.height);
        }
        planVerticalCrushStep(cursors.verticalCrush, plan);
    } else if (routine == diagonalWipe) {
        if (mode == transitionStep) {
            planDiagonalTopStep(cursors.diagonal, plan);
        } else if (mode == transitionSecondHalf) {
            planDiagonalRightStep(cursors.diagonal, plan);
        }
    } else if (routine == explodeRings) {
        if (start) {
            startExplode(cursors.explode, picture.width, picture.height, plan);
        }
        planExplodeStep(cursors.explode, plan);
    } else if (!start) {
        planImplodeStep(cursors.implode, plan);
    }
    return plan;
}

// The screen after copying each block of plan in turn, pixel by pixel:
// only where the block lies on both the screen and the picture.
void copyBlocks(std::vector<std::uint32_t>& screen, int width, int height, const Picture& picture,
                const BlockPlan& plan) {
    for (int r = 0; r < plan.runCount; ++r) {
        const BlockRun& run = plan.runs[r];
        for (int i = 0; i < run.count; ++i) {
            const int column = run.column + i * run.columnStep;
            const int row = run.row + i * run.rowStep;
            for (int y = row; y < row + blockSize; ++y) {
                for (int x = column; x < column + blockSize; ++x) {
                    const int sx = picture.x + x, sy = picture.y + y;
                    // Clips twice, first to the picture's bitmap, then to the screen. With the
                    // picture at x = -5, its columns 0 to 4 fall off the left edge and column 5
                    // lands on screen column 0.
                    if (x >= 0 && y >= 0 && x < picture.width && y < picture.height && sx >= 0 &&
                        sy >= 0 && sx < width && sy < height) {
                        screen[sy * width + sx] = blockColour(x, y);
                    }
                }
            }
        }
    }
}

// Blocks reaching past the picture's bitmap, the picture past the screen's
// edges, odd numbers of block columns and rows: every call of every effect
// leaves the screen exactly as copying its blocks one by one would.
TEST(Transitions, EveryCallDrawsWhatCopyingItsBlocksOneByOneDraws) {
    constexpr int width = 88, height = 60;
    SlideshowScreen screen{width, height};
    // The picture hangs over the left edge by 5 pixels and over the bottom by 17 + 53 - 60 = 10.
    // Its last blocks, at 72 and 48, each reach 3 pixels past the bitmap.
    Picture picture = screen.blockPicture(77, 53, -5, 17);
    const struct {
        const char* name;
        Routine routine;
        std::int16_t firstMode, secondMode;
    } cases[] = {
        {"Horizontal Crush", horizontalCrush, transitionStep, transitionStep},
        {"Vertical Crush", verticalCrush, transitionStep, transitionStep},
        {"Diagonal", diagonalWipe, transitionStep, transitionSecondHalf},
        {"Explode", explodeRings, transitionStep, transitionStep},
        {"Implode", implodeRings, transitionStep, transitionStep},
    };
    for (const auto& c : cases) {
        // No fixture resets the cursors here, so each effect does it for itself.
        transitionCursors.reset();
        clearScreen(screen.window());
        std::vector<std::uint32_t> expected(width * height, 0);
        std::vector<std::int16_t> modes = {transitionStart};
        for (std::int16_t mode : {c.firstMode, c.secondMode}) {
            // 40 calls in each mode are more than any effect needs at this size; the diagonal's
            // first half, the longest, has 10 bands. The surplus calls check that nothing on the
            // screen changes after completion.
            for (int calls = 0; calls < 40; ++calls) {
                modes.push_back(mode);
            }
        }
        for (std::size_t call = 0; call < modes.size(); ++call) {
            // The plan has to be made before the routine runs, because the routine moves the
            // cursors on and the copy would then describe the following call.
            const BlockPlan plan = planOfCall(c.routine, transitionCursors, picture, modes[call]);
            c.routine(screen.window(), picture, modes[call]);
            copyBlocks(expected, width, height, picture, plan);
            // expected collects the blocks of all calls so far, so after one mismatch the later
            // comparisons would fail too; the assertion stops at the first one and names its call.
            ASSERT_EQ(screen.pixels(), expected) << c.name << ", call " << call;
        }
    }
    releasePicture(picture);
}

}  // namespace
