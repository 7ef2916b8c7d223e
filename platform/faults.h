// Fault injection for tests: a call can be told to fail after a number of
// successes.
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
    ProfileWrite
};

void failAfter(Fault fault, int successes);
void clearFaults();
bool injectFailure(Fault fault);

}  // namespace platform
