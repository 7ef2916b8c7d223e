// Failure injection for tests: a call of the layer that can fail in the
// field can be told to fail here, so the program's failure paths run.
#pragma once

namespace platform {

enum class Fault {
    GetDC,
    CreateCompatibleDC,
    CreateCompatibleBitmap,
    CreatePalette,
    GlobalAlloc,
    LocalAlloc,
    MakeProcInstance,
    RegisterClass,
    CreateWindow,
    SetTimer,
    ProfileWrite,  // a profile write stops after part of the new file is written
};

// The next `successes` calls of that kind succeed, then every one fails
// until clearFaults().
void failAfter(Fault fault, int successes);
void clearFaults();
// Called by the layer at the top of each call of that kind: true = fail it.
bool injectFailure(Fault fault);

}  // namespace platform
