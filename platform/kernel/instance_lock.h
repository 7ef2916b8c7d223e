// The previous-instance test of saver runs: one saver per user and display.
#pragma once

#include <string>

namespace kernel {

// Takes the lock of this display, held until the process ends. False when
// another process holds it; true when it cannot be made at all, so a broken
// data folder never keeps the saver from starting.
bool acquireSaverLock(const std::string& displayName);

}  // namespace kernel
