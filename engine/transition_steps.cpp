/*
 * Turns a picture's size into runs of blocks, one step at a time. A start function lays the
 * cursors on the block grid; each call of the matching plan function queues runs through the add
 * helpers, moves the cursors and tells from them whether the pattern is finished. The caller keeps
 * the cursors between steps and passes a plan with a valid runCount, because addRun appends to it.
 */
#include "engine/transition_steps.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// Blocks on a line from `from` on by step while not past `to`.
int blocksFrom(int from, int to, int step) {
    // The end is inclusive: 0 to 16 gives 16 / 8 + 1 = 3 blocks. Without this test, abs would turn
    // a range already past its end into a positive count.
    bool empty = step > 0 ? from > to : from < to;
    return empty ? 0 : std::abs(to - from) / blockSize + 1;
}

void addRun(BlockPlan& plan, int column, int row, int columnStep, int rowStep, int count) {
    // Empty runs take no slot, and a full plan drops further runs instead of writing past the
    // array.
    if (count <= 0 || plan.runCount >= static_cast<int>(std::size(plan.runs))) {
        return;
    }
    plan.runs[plan.runCount++] = BlockRun{column, row, columnStep, rowStep, count};
}

// The blocks of a row from column `from` towards `to`, step +8 or -8.
void addRow(BlockPlan& plan, int row, int from, int to, int step) {
    addRun(plan, from, row, step, 0, blocksFrom(from, to, step));
}

void addColumn(BlockPlan& plan, int column, int from, int to, int step) {
    addRun(plan, column, from, 0, step, blocksFrom(from, to, step));
}

// A band from (column, row) going down and to the left while the column is
// at least 0 and the row at most lastRow.
void addBand(BlockPlan& plan, int column, int row, int lastRow) {
    if (column < 0 || row > lastRow) {
        return;
    }
    // The band stops at the left or bottom edge, whichever is nearer: from (16, 0) with lastRow 8,
    // min(2, 1) + 1 = 2 blocks, at (16, 0) and (8, 8).
    int count = std::min(column / blockSize, (lastRow - row) / blockSize) + 1;
    addRun(plan, column, row, -blockSize, blockSize, count);
}

// The grid's centre line rounded down to a block.
int centreBlockStart(int last) {
    // For last = 24, half is 12 and the result 8.
    int half = last / 2;
    return half - half % blockSize;
}

}  // namespace

int lastBlockStart(int extent) {
    // Rounds up to whole blocks, then goes back one: 20 gives 24 - 8 = 16, 16 gives 8, and 0 gives
    // -8.
    return (extent + blockSize - 1) / blockSize * blockSize - blockSize;
}

void startHorizontalCrush(HorizontalCrushCursors& cursors, int width, int height) {
    cursors.left = 0;
    cursors.right = lastBlockStart(width);
    cursors.lastRow = lastBlockStart(height);
}

int planHorizontalCrushStep(HorizontalCrushCursors& cursors, BlockPlan& plan) {
    addColumn(plan, cursors.right, 0, cursors.lastRow, blockSize);
    cursors.right -= blockSize;
    addColumn(plan, cursors.left, 0, cursors.lastRow, blockSize);
    cursors.left += blockSize;
    // Equal cursors are not yet the end: at width 24 both stand on column 8 after the first step,
    // and the second step draws that column, twice.
    return cursors.left > cursors.right;
}

void startVerticalCrush(VerticalCrushCursors& cursors, int width, int height) {
    cursors.top = 0;
    cursors.bottom = lastBlockStart(height);
    cursors.lastColumn = lastBlockStart(width);
}

int planVerticalCrushStep(VerticalCrushCursors& cursors, BlockPlan& plan) {
    addRow(plan, cursors.top, 0, cursors.lastColumn, blockSize);
    cursors.top += blockSize;
    addRow(plan, cursors.bottom, 0, cursors.lastColumn, blockSize);
    cursors.bottom -= blockSize;
    return cursors.top > cursors.bottom;
}

void startDiagonal(DiagonalCursors& cursors, int width, int height) {
    cursors.topEdgeStart = 0;
    // Row 0 of the last column belongs to the last top-edge band, so these bands begin one block
    // lower.
    cursors.rightEdgeStart = blockSize;
    cursors.lastColumn = lastBlockStart(width);
    cursors.lastRow = lastBlockStart(height);
}

int planDiagonalTopStep(DiagonalCursors& cursors, BlockPlan& plan) {
    addBand(plan, cursors.topEdgeStart, 0, cursors.lastRow);
    cursors.topEdgeStart += blockSize;
    return cursors.topEdgeStart > cursors.lastColumn;
}

int planDiagonalRightStep(DiagonalCursors& cursors, BlockPlan& plan) {
    addBand(plan, cursors.lastColumn, cursors.rightEdgeStart, cursors.lastRow);
    cursors.rightEdgeStart += blockSize;
    return cursors.rightEdgeStart > cursors.lastRow;
}

void startExplode(RingCursors& cursors, int width, int height, BlockPlan& plan) {
    cursors.lastColumn = lastBlockStart(width);
    cursors.lastRow = lastBlockStart(height);
    cursors.top = cursors.bottom = centreBlockStart(cursors.lastRow);
    cursors.left = cursors.right = centreBlockStart(cursors.lastColumn);
    addRun(plan, cursors.left, cursors.top, 0, 0, 1);
}

int planExplodeStep(RingCursors& cursors, BlockPlan& plan) {
    // Each side uses the cursors already moved by the sides before it, which is how the ring's
    // corners get covered.
    if (cursors.top > 0) {
        cursors.top -= blockSize;
        addRow(plan, cursors.top, cursors.left, cursors.right, blockSize);
    }
    if (cursors.right < cursors.lastColumn) {
        cursors.right += blockSize;
        addColumn(plan, cursors.right, cursors.top, cursors.bottom, blockSize);
    }
    if (cursors.bottom < cursors.lastRow) {
        cursors.bottom += blockSize;
        addRow(plan, cursors.bottom, cursors.right, cursors.left, -blockSize);
    }
    if (cursors.left > 0) {
        cursors.left -= blockSize;
        addColumn(plan, cursors.left, cursors.bottom, cursors.top, -blockSize);
    }
    // Top and left need no test: the centre is rounded down, so they are never farther from 0 than
    // bottom and right are from their last block.
    return cursors.bottom >= cursors.lastRow && cursors.right >= cursors.lastColumn;
}

void startImplode(RingCursors& cursors, int width, int height) {
    cursors.top = 0;
    cursors.left = 0;
    cursors.bottom = lastBlockStart(height);
    cursors.right = lastBlockStart(width);
}

int planImplodeStep(RingCursors& cursors, BlockPlan& plan) {
    addRow(plan, cursors.top, cursors.left, cursors.right, blockSize);
    // Moving each cursor before the next side is queued keeps corners from being drawn again. When
    // one row is left, top has now passed bottom and both column runs come out empty.
    cursors.top += blockSize;
    addColumn(plan, cursors.right, cursors.top, cursors.bottom, blockSize);
    cursors.right -= blockSize;
    addRow(plan, cursors.bottom, cursors.right, cursors.left, -blockSize);
    cursors.bottom -= blockSize;
    addColumn(plan, cursors.left, cursors.bottom, cursors.top, -blockSize);
    cursors.left += blockSize;
    return cursors.left > cursors.right || cursors.top > cursors.bottom;
}
