/*
 * Starts the kernel afresh by running the eight resets of module_resets.h one after another.
 */
#include "platform/kernel/kernel_state.h"

#include "platform/kernel/module_resets.h"

namespace kernel {

void reset() {
    closeAllFiles();
    resetMemory();
    resetDrives();
    resetErrorMode();
    resetProfiles();
    resetFolders();
    resetClock();
    releaseSaverLocks();
}

}  // namespace kernel
