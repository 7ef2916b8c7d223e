/*
 * Starts the platform once on a headless backend, and counts live objects so that a run can be
 * compared with the count before it.
 */
#include "fuzz_window.h"

#include <cstdio>
#include <cstdlib>

#include "backends/headless/headless_backend.h"
#include "platform/gdi/gdi_state.h"
#include "platform/kernel/kernel_state.h"
#include "platform/platform.h"
#include "tests/support/plain_window.h"

namespace fuzz_window {
HWND window() {
    static HWND made = [] {
        // Static, so the backend outlives this lambda while the platform uses it.
        static headless::HeadlessBackend backend{640, 480, 0};
        platform::start(backend);
        return testing_support::createPlainWindow(640, 480);
    }();
    return made;
}

int liveDrawingObjects() {
    return gdi::liveObjects(gdi::ObjectKind::Context) + gdi::liveObjects(gdi::ObjectKind::Bitmap) +
           gdi::liveObjects(gdi::ObjectKind::Palette);
}

// Take `count` after window() so that startup objects are included.
void expectDrawingObjects(int count) {
    if (liveDrawingObjects() != count || kernel::liveLocalBlocks() != 0) {
        std::fprintf(stderr, "a drawing object or a local block was left behind\n");
        std::abort();
    }
}

}  // namespace fuzz_window
