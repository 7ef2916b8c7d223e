// The platform layer as a whole: starting a run on a backend, and a fresh
// start of every module for tests.
#pragma once

#include "platform/backend.h"

namespace platform {

// Every module as at the start of a run on the current backend (at its DPI;
// kBaseDpi without one): no windows, files, blocks, drawing objects, timers,
// sound or saver locks, the default drives, and no injected faults.
void reset();

// Makes backend the layer's backend, then resets every module, so those that
// read the screen's size read this backend's.
void start(Backend& backend);

constexpr int kBaseDpi = 96;  // what every size of the layer is given for
// The backend's logical DPI, read at each start and reset (kBaseDpi without
// a backend), held to what fonts can be made at.
int logicalDpi();
// Pixels given at kBaseDpi, at the logical DPI.
int scaledForDpi(int pixels);

}  // namespace platform
