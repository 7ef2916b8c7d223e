// The previous-instance test of saver runs: one saver per user and display.
#pragma once

#include <string>

namespace kernel {

// Takes the lock of this display, held until the process ends or the kernel
// is reset (platform::start does that before a run takes it). False when
// another process holds it; true when it cannot be made at all, so a broken
// data folder never keeps the saver from starting.
bool acquireSaverLock(const std::string& displayName);

// Whether a saver holds the lock of this display, this process or another.
// The test takes the lock for a moment; a saver starting in that moment
// would take it for a previous instance, so it is for the idle watcher,
// which asks only when it is about to start one itself.
bool saverLockHeld(const std::string& displayName);

// Lets go of the locks this process holds and removes their files, at the
// end of a run.
void releaseSaverLocks();

}  // namespace kernel
