/*
 * Hands a saver's wrong-password count and remaining wait to the backend, and reads them back from
 * it.
 */
#include "platform/backend.h"
#include "platform/kernel/kernel.h"

void KeepPasswordDelay(UINT wrongInARow, DWORD msLeft) {
    if (platform::Backend* backend = platform::backend())
        backend->keepPasswordDelay(wrongInARow, msLeft);
}

BOOL KeptPasswordDelay(UINT* wrongInARow, DWORD* msLeft) {
    platform::Backend* backend = platform::backend();
    unsigned count = 0;
    std::uint32_t left = 0;
    // The pointers are tested before the backend is asked, and the caller's values change only on
    // TRUE.
    if (backend == nullptr || wrongInARow == nullptr || msLeft == nullptr ||
        !backend->keptPasswordDelay(count, left))
        return FALSE;
    *wrongInARow = static_cast<UINT>(count);
    *msLeft = left;
    return TRUE;
}
