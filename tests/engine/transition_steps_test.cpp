/*
 * Checks the transitions' block plans as plain data, with no window or drawing. transcriptOf
 * starts an effect's cursors, then asks for one step after another, each into a cleared plan,
 * until a step returns nonzero. The cursors carry the progress from step to step, so they have to
 * be started first. The tests compare the recorded blocks with lists built by column, row and
 * joined, or check how many calls were made and which grid blocks they covered.
 */
#include "engine/transition_steps.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace {

using Block = std::pair<int, int>;  // column, row of the block's corner
using Blocks = std::vector<Block>;

// Expands each run into its blocks, in drawing order and with duplicates kept, since several tests
// compare exact sequences. A run from (0, 0) with count 3, columnStep 8 and rowStep 0 becomes (0,
// 0), (8, 0), (16, 0).
Blocks blocksOf(const BlockPlan& plan) {
    Blocks blocks;
    for (int r = 0; r < plan.runCount; ++r) {
        const BlockRun& run = plan.runs[r];
        for (int i = 0; i < run.count; ++i) {
            blocks.emplace_back(run.column + i * run.columnStep, run.row + i * run.rowStep);
        }
    }
    return blocks;
}

enum class Effect { HorizontalCrush, VerticalCrush, Diagonal, Explode, Implode };

// Every call a whole transition makes, as the sequencer makes them: the
// start call, then steps until one reports completion.
struct Transcript {
    std::vector<Blocks> calls;  // calls[0] is the start call
    int secondHalfFrom = 0;     // Diagonal: index of the first right-edge step
};

void stepUntilDone(Transcript& transcript, const std::function<int(BlockPlan&)>& step) {
    for (int guard = 0; guard < 100000; ++guard) {
        BlockPlan plan{};
        int done = step(plan);
        // The plan is recorded before done is looked at, because the step that reports completion
        // may draw blocks too.
        transcript.calls.push_back(blocksOf(plan));
        if (done) {
            return;
        }
    }
    // Reached only after 100000 steps without completion, so a broken planner fails the test
    // instead of hanging it.
    ADD_FAILURE() << "transition never completes";
}

Transcript transcriptOf(Effect effect, int width, int height) {
    Transcript t;
    BlockPlan start{};
    switch (effect) {
        case Effect::HorizontalCrush: {
            HorizontalCrushCursors c{};
            startHorizontalCrush(c, width, height);
            // A crush draws its first pair of lines in the start call itself. If that already
            // completes the picture, no step may follow, or the transcript would gain blocks
            // outside the picture.
            int done = planHorizontalCrushStep(c, start);
            t.calls.push_back(blocksOf(start));
            if (!done) {
                stepUntilDone(t, [&](BlockPlan& p) { return planHorizontalCrushStep(c, p); });
            }
            break;
        }
        case Effect::VerticalCrush: {
            VerticalCrushCursors c{};
            startVerticalCrush(c, width, height);
            int done = planVerticalCrushStep(c, start);
            t.calls.push_back(blocksOf(start));
            if (!done) {
                stepUntilDone(t, [&](BlockPlan& p) { return planVerticalCrushStep(c, p); });
            }
            break;
        }
        case Effect::Diagonal: {
            DiagonalCursors c{};
            startDiagonal(c, width, height);
            // The diagonal's start draws nothing; the empty entry keeps calls[0] as the start call
            // and the first band at calls[1].
            t.calls.push_back({});
            stepUntilDone(t, [&](BlockPlan& p) { return planDiagonalTopStep(c, p); });
            t.secondHalfFrom = static_cast<int>(t.calls.size());
            // The second half goes on with the same cursors, so it has to come after the first
            // half has completed.
            stepUntilDone(t, [&](BlockPlan& p) { return planDiagonalRightStep(c, p); });
            break;
        }
        case Effect::Explode: {
            RingCursors c{};
            // startExplode and the first step fill the same plan, so calls[0] holds the centre
            // block together with the ring around it.
            startExplode(c, width, height, start);
            int done = planExplodeStep(c, start);
            t.calls.push_back(blocksOf(start));
            if (!done) {
                stepUntilDone(t, [&](BlockPlan& p) { return planExplodeStep(c, p); });
            }
            break;
        }
        case Effect::Implode: {
            RingCursors c{};
            startImplode(c, width, height);
            // As with the diagonal, an empty entry stands for a start that only sets cursors.
            t.calls.push_back({});
            stepUntilDone(t, [&](BlockPlan& p) { return planImplodeStep(c, p); });
            break;
        }
    }
    return t;
}

// The blocks of one block column from top to bottom. lastRow is the corner of the last block,
// itself included, not a height: column(0, 472) gives 60 blocks.
Blocks column(int x, int lastRow) {
    Blocks blocks;
    for (int y = 0; y <= lastRow; y += blockSize) {
        blocks.emplace_back(x, y);
    }
    return blocks;
}

Blocks row(int y, int lastColumn) {
    Blocks blocks;
    for (int x = 0; x <= lastColumn; x += blockSize) {
        blocks.emplace_back(x, y);
    }
    return blocks;
}

// The order of the arguments matters, because the result is compared as a sequence: a is drawn
// before b.
Blocks joined(Blocks a, const Blocks& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Effect allEffects[] = {Effect::HorizontalCrush, Effect::VerticalCrush, Effect::Diagonal,
                             Effect::Explode, Effect::Implode};

}  // namespace

// 645 gives 640 because a ninth-of-a-row remainder still needs a block: pixels 640 to 644 lie in
// it. An exact multiple such as 640 gives 632. An extent of 0 gives -8, so a loop from 0 up to the
// last block does not run at all.
TEST(TransitionGrid, LastBlockStartsBelowTheEdge) {
    const struct {
        int extent;
        int last;
    } cases[] = {{640, 632}, {645, 640}, {8, 0}, {1, 0}, {9, 8}, {0, -8}, {32767, 32760}};
    for (const auto& c : cases) {
        EXPECT_EQ(lastBlockStart(c.extent), c.last) << c.extent;
    }
}

// The picture has 80 block columns and 60 block rows. The crushes draw two lines a call, giving 40
// and 30 calls. The diagonal has 80 + 60 - 1 = 139 bands, 80 starting on the top edge and 59 on
// the right. Explode needs 40 rings to get from column 312 to 632, and implode 60 / 2 = 30 rings
// after its empty start.
TEST(TransitionSteps, FullScreenPictureTakesTheKnownNumberOfCalls) {
    const struct {
        Effect effect;
        int calls;  // the start call included
    } cases[] = {{Effect::HorizontalCrush, 40},
                 {Effect::VerticalCrush, 30},
                 {Effect::Diagonal, 1 + 80 + 59},
                 {Effect::Explode, 40},
                 {Effect::Implode, 1 + 30}};
    for (const auto& c : cases) {
        Transcript t = transcriptOf(c.effect, 640, 480);
        EXPECT_EQ(static_cast<int>(t.calls.size()), c.calls) << static_cast<int>(c.effect);
    }
    EXPECT_EQ(transcriptOf(Effect::Diagonal, 640, 480).secondHalfFrom, 1 + 80);
}

TEST(TransitionSteps, EveryBlockOfTheGridIsDrawnAndNothingOutsideIt) {
    const std::pair<int, int> sizes[] = {{640, 480}, {645, 7}, {8, 8},   {1, 1},
                                         {17, 9},    {24, 40}, {9, 200}, {200, 9}};
    for (Effect effect : allEffects) {
        for (auto [width, height] : sizes) {
            int lastColumn = lastBlockStart(width);
            int lastRow = lastBlockStart(height);
            // A set drops repeats, so this test is about coverage alone; blocks drawn twice are
            // allowed here. Comparing whole sets catches both a missing block and one outside the
            // grid, which matters for narrow sizes such as 9 x 200, where a ring soon passes two
            // of the edges.
            std::set<Block> drawn;
            for (const Blocks& call : transcriptOf(effect, width, height).calls) {
                drawn.insert(call.begin(), call.end());
            }
            std::set<Block> grid;
            for (int x = 0; x <= lastColumn; x += blockSize) {
                for (int y = 0; y <= lastRow; y += blockSize) {
                    grid.insert({x, y});
                }
            }
            EXPECT_EQ(drawn, grid) << static_cast<int>(effect) << ": " << width << " x " << height;
        }
    }
}

TEST(TransitionSteps, CrushesDrawOuterLinesFirst) {
    Transcript horizontal = transcriptOf(Effect::HorizontalCrush, 640, 480);
    // The right column comes before the left one, and each call moves both 8 pixels inwards. The
    // vertical crush below takes the top row before the bottom one and ends on the middle pair,
    // 232 and 240.
    EXPECT_EQ(horizontal.calls[0], joined(column(632, 472), column(0, 472)));
    EXPECT_EQ(horizontal.calls[1], joined(column(624, 472), column(8, 472)));

    Transcript vertical = transcriptOf(Effect::VerticalCrush, 640, 480);
    EXPECT_EQ(vertical.calls[0], joined(row(0, 632), row(472, 632)));
    EXPECT_EQ(vertical.calls.back(), joined(row(232, 632), row(240, 632)));

    // 645 pixels wide: the last block column starts at 640 and reaches past the edge.
    EXPECT_EQ(transcriptOf(Effect::HorizontalCrush, 645, 16).calls[0],
              joined(column(640, 8), column(0, 8)));
}

// Columns 0, 8 and 16: the first call draws 16 and 0, then both cursors meet on 8 and each draws
// it. With five rows the pairs are 0 and 32, 8 and 24, then 16 twice.
TEST(TransitionSteps, OddLineCountDrawsTheMiddleLineTwiceLast) {
    Transcript horizontal = transcriptOf(Effect::HorizontalCrush, 24, 8);  // three columns
    ASSERT_EQ(horizontal.calls.size(), 2u);
    EXPECT_EQ(horizontal.calls[1], (Blocks{{8, 0}, {8, 0}}));

    Transcript vertical = transcriptOf(Effect::VerticalCrush, 8, 40);  // five rows
    ASSERT_EQ(vertical.calls.size(), 3u);
    EXPECT_EQ(vertical.calls[2], (Blocks{{0, 16}, {0, 16}}));
}

TEST(TransitionSteps, DiagonalBandsRunDownAndLeft) {
    Transcript t = transcriptOf(Effect::Diagonal, 640, 480);
    EXPECT_TRUE(t.calls[0].empty());
    EXPECT_EQ(t.calls[1], (Blocks{{0, 0}}));
    EXPECT_EQ(t.calls[2], (Blocks{{8, 0}, {0, 8}}));
    // Along a band column + row stays constant. The 80 top bands end at sum 632, so the first
    // right band has sum 640: it starts at (632, 8) and reaches the bottom row at 640 - 472 = 168.
    Blocks firstRightBand = t.calls[t.secondHalfFrom];
    EXPECT_EQ(firstRightBand.front(), Block(632, 8));
    EXPECT_EQ(firstRightBand.back(), Block(168, 472));  // the band leaves at the bottom edge
    EXPECT_EQ(t.calls.back(), (Blocks{{632, 472}}));
}

TEST(TransitionSteps, ExplodeGrowsRingsClockwiseFromTheTop) {
    Transcript full = transcriptOf(Effect::Explode, 640, 480);
    // With an even number of lines the centre is the left and upper one of the middle blocks: 632
    // / 2 = 316 lies in the block at 312, and 472 / 2 = 236 in the one at 232.
    EXPECT_EQ(full.calls[0].front(), Block(312, 232));

    Transcript t = transcriptOf(Effect::Explode, 40, 40);  // five by five blocks
    ASSERT_EQ(t.calls.size(), 2u);
    EXPECT_EQ(
        t.calls[0],
        (Blocks{
            {16, 16}, {16, 8}, {24, 8}, {24, 16}, {24, 24}, {16, 24}, {8, 24}, {8, 16}, {8, 8}}));
    // 25 blocks less the 9 of the first call leave 16. A ring starts one block right of its top
    // left corner and ends on that corner.
    EXPECT_EQ(t.calls[1].size(), 16u);  // the outer ring
    EXPECT_EQ(t.calls[1].front(), Block(8, 0));
    EXPECT_EQ(t.calls[1].back(), Block(0, 0));
}

TEST(TransitionSteps, ImplodeDrawsEachRingClockwiseFromItsTopLeft) {
    Transcript t = transcriptOf(Effect::Implode, 24, 24);  // three by three blocks
    ASSERT_EQ(t.calls.size(), 3u);
    EXPECT_EQ(t.calls[1],
              (Blocks{{0, 0}, {8, 0}, {16, 0}, {16, 8}, {16, 16}, {8, 16}, {0, 16}, {0, 8}}));
    EXPECT_EQ(t.calls[2], (Blocks{{8, 8}}));
}

// Sizes below 8 still fill one block. The diagonal's right half has no band to draw when there is
// a single row, yet it still takes one call to report completion.
TEST(TransitionSteps, OneBlockPictureCompletesAtOnce) {
    for (auto [width, height] : {std::pair{8, 8}, std::pair{1, 1}, std::pair{5, 8}}) {
        EXPECT_EQ(transcriptOf(Effect::HorizontalCrush, width, height).calls.size(), 1u);
        EXPECT_EQ(transcriptOf(Effect::VerticalCrush, width, height).calls.size(), 1u);
        EXPECT_EQ(transcriptOf(Effect::Explode, width, height).calls.size(), 1u);
        Transcript diagonal = transcriptOf(Effect::Diagonal, width, height);
        EXPECT_EQ(diagonal.calls.size(), 3u);  // start, one band per half
        EXPECT_EQ(diagonal.calls[1], (Blocks{{0, 0}}));
        EXPECT_TRUE(diagonal.calls[2].empty());
        EXPECT_EQ(transcriptOf(Effect::Implode, width, height).calls.size(), 2u);
    }
}

// After the only step on an 8 x 8 picture the crush cursors have passed each other, from 0 to -8
// and from 0 to 8. Another step still reports completion and plans blocks there, so whoever draws
// them has to clip. Explode plans nothing in the same situation.
TEST(TransitionSteps, CrushStepAfterCompletionDrawsOutsideThePicture) {
    HorizontalCrushCursors c{};
    startHorizontalCrush(c, 8, 8);
    BlockPlan plan{};
    ASSERT_EQ(planHorizontalCrushStep(c, plan), 1);
    BlockPlan extra{};
    EXPECT_EQ(planHorizontalCrushStep(c, extra), 1);
    EXPECT_EQ(blocksOf(extra), (Blocks{{-8, 0}, {8, 0}}));  // both beside the picture

    RingCursors rings{};
    BlockPlan start{};
    startExplode(rings, 8, 8, start);
    ASSERT_EQ(planExplodeStep(rings, start), 1);
    BlockPlan none{};
    EXPECT_EQ(planExplodeStep(rings, none), 1);
    EXPECT_EQ(none.runCount, 0);
}

// 32767 is the largest width an int16_t can hold. Its last block starts at 32760, which makes 4096
// columns and, at two a call, 2048 calls. The cursors must get through this without wrapping
// around.
TEST(TransitionSteps, WidestPictureStillCompletes) {
    HorizontalCrushCursors c{};
    startHorizontalCrush(c, 32767, 8);
    // Starts at 1 because the call that ends the loop never reaches the increment.
    int calls = 1;
    BlockPlan plan{};
    while (!planHorizontalCrushStep(c, plan) && calls < 5000) {
        plan = BlockPlan{};
        ++calls;
    }
    EXPECT_EQ(calls, 2048);
}
