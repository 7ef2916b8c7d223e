// Each kernel module's part of kernel::reset().
#pragma once

namespace kernel {

void resetDrives();
void closeAllFiles();
void resetMemory();
void resetErrorMode();
void resetProfiles();
void resetFolders();
void resetClock();
void releaseSaverLocks();

}  // namespace kernel
