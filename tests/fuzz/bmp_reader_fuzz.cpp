// Feeds arbitrary bytes to the BMP reader as C:\INPUT.bmp and loads them into
// a fitted picture: nothing may crash, read out of bounds or stay allocated.
#include <cstdint>

#include "engine/saver_state.h"
#include "fuzz_drive.h"
#include "fuzz_window.h"
#include "images/bmp_reader.h"
#include "images/load_picture.h"
#include "platform/win.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HWND window = fuzz_window::window();
    const char* path = fuzz_drive::writeInput(data, size, "bmp");
    Picture picture{};
    if (readBmpHeader(picture, path) == 0 &&
        long{picture.width} * picture.height > fuzz_window::maxFuzzedPixels) {
        return 0;
    }
    int objects = fuzz_window::liveDrawingObjects();
    saver.sequencerBusy = size % 2 != 0;  // the saver's fit or the preview's
    loadPicture(window, picture, path, 1, 0);
    releasePicture(picture);
    fuzz_drive::expectNothingLeft();
    fuzz_window::expectDrawingObjects(objects);
    return 0;
}
