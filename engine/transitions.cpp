/*
 * Draws the transitions on the window, one step per call. A routine picks its cursors from
 * transitionCursors, sets them up when the mode is transitionStart, and passes a planner to
 * drawStep, which opens a frame, lets the planner fill a plan, copies those blocks from the
 * picture's bitmap and closes the frame. The same routines serve reveal and removal: once the
 * bitmap has been blackened, copying its blocks wipes the picture away.
 */
#include "engine/transitions.h"

#include <vector>

// Holds the progress between calls, since a routine returns after one step; calls in modes other
// than transitionStart go on from what is stored here.
TransitionCursors transitionCursors;

void TransitionCursors::reset() {
    *this = TransitionCursors{};
}

namespace {

constexpr std::int16_t stepsRemain = 0;
// Non-zero like a finished step, so the slide sequencer's tests take it as the end of the pattern
// and move to the next state.
constexpr std::int16_t noContext = -1;

// What a drawing call holds from getting the window's context to giving it
// back: the picture's palette realised on both contexts, its bitmap
// selected into a memory context.
struct DrawingFrame {
    HWND window;
    HDC screen;
    HDC memory;
    HPALETTE screenPalette;
    HPALETTE memoryPalette;
    HBITMAP memoryBitmap;
    bool hasPicture;  // the picture's bitmap is selected; without it nothing is copied
};

bool openFrame(HWND window, const Picture& picture, DrawingFrame& frame) {
    // Clears the handles, so that closeFrame puts back only what was really replaced.
    frame = DrawingFrame{};
    frame.window = window;
    frame.screen = GetDC(window);
    if (!frame.screen) {
        return false;
    }
    frame.memory = CreateCompatibleDC(frame.screen);
    if (!frame.memory) {
        ReleaseDC(window, frame.screen);
        return false;
    }
    // A palette has to be selected before it can be realised, and the previous one is kept for
    // closeFrame.
    frame.memoryPalette = SelectPalette(frame.memory, picture.palette, FALSE);
    RealizePalette(frame.memory);
    frame.screenPalette = SelectPalette(frame.screen, picture.palette, FALSE);
    RealizePalette(frame.screen);
    SetStretchBltMode(frame.memory, COLORONCOLOR);
    SetStretchBltMode(frame.screen, COLORONCOLOR);
    frame.memoryBitmap = HBITMAP(SelectObject(frame.memory, picture.bitmap));
    // A bitmap that cannot be selected does not fail the frame: drawing is skipped, but the
    // planner still moves the cursors, so the transition runs to its end.
    frame.hasPicture = static_cast<bool>(frame.memoryBitmap);
    return true;
}

void closeFrame(DrawingFrame& frame) {
    // The bitmap has to leave this context, because it can be selected into only one at a time and
    // blackenPicture selects it into its own.
    if (frame.hasPicture) {
        SelectObject(frame.memory, frame.memoryBitmap);
    }
    if (frame.memoryPalette) {
        SelectPalette(frame.memory, frame.memoryPalette, FALSE);
    }
    DeleteDC(frame.memory);
    if (frame.screenPalette) {
        SelectPalette(frame.screen, frame.screenPalette, FALSE);
    }
    ReleaseDC(frame.window, frame.screen);
}

// A run along a row or a column is one strip and takes one copy; a band's
// blocks touch only at their corners and take one each.
void addCopies(std::vector<BLOCKCOPY>& copies, const Picture& picture, const BlockRun& run) {
    if (run.columnStep != 0 && run.rowStep != 0) {
        int column = run.column;
        int row = run.row;
        for (int i = 0; i < run.count; ++i) {
            copies.push_back(
                BLOCKCOPY{picture.x + column, picture.y + row, blockSize, blockSize, column, row});
            column += run.columnStep;
            row += run.rowStep;
        }
        return;
    }
    // A run that goes left or up is turned round to start at its top-left block: from column 16,
    // three blocks leftwards, span is 16, the strip starts at column 0 and is 24 wide. A centre
    // block has both steps 0 and stays 8 x 8.
    const int span = (run.count - 1) * blockSize;
    const int column = run.columnStep < 0 ? run.column - span : run.column;
    const int row = run.rowStep < 0 ? run.row - span : run.row;
    const int width = run.columnStep != 0 ? span + blockSize : blockSize;
    const int height = run.rowStep != 0 ? span + blockSize : blockSize;
    // The destination is shifted by the picture's position in the window; the source counts from
    // the bitmap's own corner.
    copies.push_back(BLOCKCOPY{picture.x + column, picture.y + row, width, height, column, row});
}

void drawPlan(const DrawingFrame& frame, const Picture& picture, const BlockPlan& plan) {
    if (!frame.hasPicture) {
        return;
    }
    std::vector<BLOCKCOPY> copies;
    for (int r = 0; r < plan.runCount; ++r) {
        addCopies(copies, picture, plan.runs[r]);
    }
    BitBltBlocks(frame.screen, frame.memory, copies.data(), static_cast<int>(copies.size()));
}

// Draws one planned step: the planner runs only once the contexts are had,
// so a failed call leaves the cursors where they were.
template <class Planner>
std::int16_t drawStep(HWND window, const Picture& picture, Planner plan) {
    DrawingFrame frame;
    if (!openFrame(window, picture, frame)) {
        return noContext;
    }
    // Must start zeroed, since the planner appends at runCount.
    BlockPlan blocks{};
    std::int16_t result = static_cast<std::int16_t>(plan(blocks));
    drawPlan(frame, picture, blocks);
    closeFrame(frame);
    return result;
}

}  // namespace

// Copies the whole picture at once and uses no cursors. Called after blackenPicture, it clears the
// picture's area.
void plainCopy(HWND window, const Picture& picture) {
    DrawingFrame frame;
    if (!openFrame(window, picture, frame)) {
        return;
    }
    if (frame.hasPicture) {
        BitBlt(frame.screen, picture.x, picture.y, picture.width, picture.height, frame.memory, 0,
               0, SRCCOPY);
    }
    closeFrame(frame);
}

std::int16_t horizontalCrush(HWND window, const Picture& picture, std::int16_t mode) {
    HorizontalCrushCursors& cursors = transitionCursors.horizontalCrush;
    // A start call goes on to draw the first pair of columns as well.
    if (mode == transitionStart) {
        startHorizontalCrush(cursors, picture.width, picture.height);
    }
    return drawStep(window, picture,
                    [&](BlockPlan& plan) { return planHorizontalCrushStep(cursors, plan); });
}

std::int16_t verticalCrush(HWND window, const Picture& picture, std::int16_t mode) {
    VerticalCrushCursors& cursors = transitionCursors.verticalCrush;
    if (mode == transitionStart) {
        startVerticalCrush(cursors, picture.width, picture.height);
    }
    return drawStep(window, picture,
                    [&](BlockPlan& plan) { return planVerticalCrushStep(cursors, plan); });
}

std::int16_t diagonalWipe(HWND window, const Picture& picture, std::int16_t mode) {
    DiagonalCursors& cursors = transitionCursors.diagonal;
    if (mode == transitionStart) {
        startDiagonal(cursors, picture.width, picture.height);
    }
    return drawStep(window, picture, [&](BlockPlan& plan) {
        // Each half reports its own end, and the sequencer then changes the mode. A start call
        // reaches neither branch: it sets the cursors, draws nothing and returns 0.
        if (mode == transitionStep) {
            return planDiagonalTopStep(cursors, plan);
        }
        if (mode == transitionSecondHalf) {
            return planDiagonalRightStep(cursors, plan);
        }
        return 0;
    });
}

std::int16_t explodeRings(HWND window, const Picture& picture, std::int16_t mode) {
    RingCursors& cursors = transitionCursors.explode;
    return drawStep(window, picture, [&](BlockPlan& plan) {
        // The start runs inside the planner because it appends the centre block to the plan. The
        // first ring follows in the same call, so this plan can hold five runs, the most it has
        // room for.
        if (mode == transitionStart) {
            startExplode(cursors, picture.width, picture.height, plan);
        }
        return planExplodeStep(cursors, plan);
    });
}

std::int16_t implodeRings(HWND window, const Picture& picture, std::int16_t mode) {
    RingCursors& cursors = transitionCursors.implode;
    // Start only sets the cursors; the outermost ring is drawn by the next call. The removal of an
    // exploded picture also comes through here.
    if (mode == transitionStart) {
        startImplode(cursors, picture.width, picture.height);
        return stepsRemain;
    }
    return drawStep(window, picture,
                    [&](BlockPlan& plan) { return planImplodeStep(cursors, plan); });
}
