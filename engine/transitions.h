// The transition effects: a picture drawn onto a window block by block, one
// step per call, so that the sequencer can spread it over timer ticks. Run
// over a blackened copy, the same routines remove the picture again.
//
// Modes: 0 starts a transition, any other value takes a step (diagonalWipe:
// 1 a band on the top edge, 2 a band on the right edge). Results: 0 while
// steps remain, 1 when complete, -1 when no device or memory context could
// be had (nothing drawn; callers take it as complete). Only one transition
// runs at a time; each routine keeps its own cursors between calls.
#pragma once

#include <cstdint>

#include "engine/transition_steps.h"
#include "images/picture.h"
#include "platform/win.h"

struct TransitionCursors {
    HorizontalCrushCursors horizontalCrush;
    VerticalCrushCursors verticalCrush;
    DiagonalCursors diagonal;
    RingCursors explode;
    RingCursors implode;

    void reset();
};

extern TransitionCursors transitionCursors;

constexpr std::int16_t transitionStart = 0;
constexpr std::int16_t transitionStep = 1;
constexpr std::int16_t transitionSecondHalf = 2;  // diagonalWipe's bands on the right edge

// The whole picture at its position in one copy; used for effect "None",
// the logo and the preview.
void plainCopy(HWND window, const Picture& picture);

std::int16_t horizontalCrush(HWND window, const Picture& picture, std::int16_t mode);
std::int16_t verticalCrush(HWND window, const Picture& picture, std::int16_t mode);
// Its start draws nothing.
std::int16_t diagonalWipe(HWND window, const Picture& picture, std::int16_t mode);
// Its start draws the centre block and the first ring, and sets its cursors
// only once it has its contexts.
std::int16_t explodeRings(HWND window, const Picture& picture, std::int16_t mode);
// Its start draws nothing and needs no device context; it returns 0.
std::int16_t implodeRings(HWND window, const Picture& picture, std::int16_t mode);
