// The block patterns of the transitions: where each one's cursors stand and
// which 8 x 8 blocks one step draws, in order. Pure arithmetic, so the
// patterns can be checked without a screen; transitions.cpp draws them.
//
// Cursors are pixel coordinates of block corners. They are kept wider than
// 16 bits so that a cursor one block past a 32767-pixel edge cannot wrap
// around and keep a transition from ever completing.
#pragma once

constexpr int blockSize = 8;

// Where the last block column (row) of an extent starts; when the extent is
// not a multiple of the block size, that block reaches past it.
int lastBlockStart(int extent);

// count blocks from (column, row), each one (columnStep, rowStep) on; the
// steps are 0 or plus or minus blockSize.
struct BlockRun {
    int column;
    int row;
    int columnStep;
    int rowStep;
    int count;
};

// What one call draws, in order: at most a centre block and four sides.
struct BlockPlan {
    int runCount;
    BlockRun runs[5];
};

struct HorizontalCrushCursors {
    int left;
    int right;
    int lastRow;
};

struct VerticalCrushCursors {
    int top;
    int bottom;
    int lastColumn;
};

struct DiagonalCursors {
    int topEdgeStart;    // column where the next band on the top edge starts
    int rightEdgeStart;  // row where the next band on the right edge starts
    int lastColumn;
    int lastRow;
};

struct RingCursors {
    int top;
    int bottom;
    int left;
    int right;
    int lastColumn;  // Explode only
    int lastRow;     // Explode only
};

// Each step function appends the blocks of one step to plan and returns 1
// when the transition is complete, else 0.

// Columns close in from both sides, the right one of each pair first.
void startHorizontalCrush(HorizontalCrushCursors& cursors, int width, int height);
int planHorizontalCrushStep(HorizontalCrushCursors& cursors, BlockPlan& plan);

// Rows close in from top and bottom, the top one of each pair first.
void startVerticalCrush(VerticalCrushCursors& cursors, int width, int height);
int planVerticalCrushStep(VerticalCrushCursors& cursors, BlockPlan& plan);

// One anti-diagonal band per step, going down and to the left: first the
// bands that start on the top edge, then those that start on the right edge.
void startDiagonal(DiagonalCursors& cursors, int width, int height);
int planDiagonalTopStep(DiagonalCursors& cursors, BlockPlan& plan);
int planDiagonalRightStep(DiagonalCursors& cursors, BlockPlan& plan);

// Rings grow from the centre block (rounded down to the grid), which start
// appends; each step grows the sides that have not reached their edge.
void startExplode(RingCursors& cursors, int width, int height, BlockPlan& plan);
int planExplodeStep(RingCursors& cursors, BlockPlan& plan);

// Rings close in from the edges, each drawn clockwise from its top-left.
void startImplode(RingCursors& cursors, int width, int height);
int planImplodeStep(RingCursors& cursors, BlockPlan& plan);
