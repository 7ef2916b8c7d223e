/*
 * Keeps the run's DPI and resets the modules together; start sets the backend first because reset
 * reads the DPI from it.
 */
#include "platform/platform.h"

#include <algorithm>

#include "platform/ctl3d/ctl3d_look.h"
#include "platform/faults.h"
#include "platform/gdi/gdi_state.h"
#include "platform/kernel/kernel_state.h"
#include "platform/sound/sound_state.h"
#include "platform/user/user_state.h"

namespace platform {

namespace {

int dpi = kBaseDpi;

int dpiOf(Backend* backend) {
    return backend != nullptr ? std::clamp(backend->logicalDpi(), kBaseDpi / 2, kBaseDpi * 5)
                              : kBaseDpi;
}

}  // namespace

void reset() {
    dpi = dpiOf(backend());
    sound::reset();
    user::reset();
    gdi::reset();
    kernel::reset();
    ctl3d::reset();
    clearFaults();
}

void start(Backend& backend) {
    setBackend(&backend);
    reset();
}

int logicalDpi() {
    return dpi;
}

int scaledForDpi(int pixels) {
    // Half of kBaseDpi is added to round to the nearest: 10 pixels at 120 DPI give (1200 + 48) /
    // 96 = 13.
    return (pixels * dpi + kBaseDpi / 2) / kBaseDpi;
}

}  // namespace platform
