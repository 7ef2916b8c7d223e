// The headless screen the picture-loading targets draw on: 640 x 480 with
// one visible popup window, started on first use.
#pragma once

#include "platform/win.h"

namespace fuzz_window {

// Pictures larger than this are skipped: the fuzzer looks for faults in the
// reading, not for the memory a legitimately huge picture takes.
constexpr long maxFuzzedPixels = 1L << 22;

HWND window();

// Device contexts, bitmaps and palettes alive now.
int liveDrawingObjects();

// Aborts, so that libFuzzer keeps the input, when the live drawing objects
// are not back to `count` or a local block outlived the run.
void expectDrawingObjects(int count);

}  // namespace fuzz_window
