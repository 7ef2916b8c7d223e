// Feeds arbitrary bytes to the BMP reader as C:\INPUT.bmp and loads them into
// a fitted picture: nothing may crash, read out of bounds or stay allocated.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "backends/headless/headless_backend.h"
#include "engine/saver_state.h"
#include "fuzz_drive.h"
#include "images/bmp_reader.h"
#include "images/load_picture.h"
#include "platform/gdi/gdi_state.h"
#include "platform/kernel/kernel_state.h"
#include "platform/platform.h"
#include "platform/win.h"

namespace {

// Pictures larger than this are skipped: the fuzzer looks for faults in the
// reading, not for the memory a legitimately huge picture takes.
constexpr long maxFuzzedPixels = 1L << 22;

LRESULT fuzzWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// A 640 x 480 headless screen with one window the pictures are made for.
HWND fuzzWindow() {
    static HWND window = [] {
        static headless::HeadlessBackend backend{640, 480, 0};
        platform::start(backend);
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = fuzzWindowProc;
        windowClass.lpszClassName = "FuzzWindow";
        RegisterClass(&windowClass);
        return CreateWindow("FuzzWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, HWND{},
                            HMENU{}, HINSTANCE{}, nullptr);
    }();
    return window;
}

int liveDrawingObjects() {
    return gdi::liveObjects(gdi::ObjectKind::Context) + gdi::liveObjects(gdi::ObjectKind::Bitmap) +
           gdi::liveObjects(gdi::ObjectKind::Palette);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HWND window = fuzzWindow();
    const char* path = fuzz_drive::writeInput(data, size, "bmp");
    Picture picture{};
    if (readBmpHeader(picture, path) == 0 &&
        long{picture.width} * picture.height > maxFuzzedPixels) {
        return 0;
    }
    int objects = liveDrawingObjects();
    saver.sequencerBusy = size % 2 != 0;  // the saver's fit or the preview's
    loadPicture(window, picture, path, 1, 0);
    releasePicture(picture);
    fuzz_drive::expectNothingLeft();
    if (liveDrawingObjects() != objects || kernel::liveLocalBlocks() != 0) {
        std::fprintf(stderr, "a drawing object or a local block was left behind\n");
        std::abort();
    }
    return 0;
}
