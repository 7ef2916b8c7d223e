// Kernel state for tests: a fresh start and counts of live objects.
#pragma once

namespace kernel {

// Closes every file, frees every block and loaded resource, forgets the
// profile files and folders read, sets the current drive to C: and every
// current directory to its root, and returns the drive map to the default
// (made on first use) unless configureDrives follows.
void reset();

int liveGlobalBlocks();
int liveLocalBlocks();
int liveFiles();
int liveResources();

}  // namespace kernel
