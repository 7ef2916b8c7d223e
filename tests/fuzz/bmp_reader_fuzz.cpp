// Feeds arbitrary bytes to the BMP reader as C:\FUZZ.BMP and loads them into
// a fitted picture: nothing may crash, read out of bounds or stay allocated.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "backends/headless/headless_backend.h"
#include "engine/saver_state.h"
#include "images/bmp_reader.h"
#include "images/load_picture.h"
#include "platform/gdi/gdi_state.h"
#include "platform/kernel/drive_view.h"
#include "platform/kernel/kernel_state.h"
#include "platform/platform.h"
#include "platform/win.h"

namespace {

// Pictures larger than this are skipped: the fuzzer looks for faults in the
// reading, not for the memory a legitimately huge picture takes.
constexpr long maxFuzzedPixels = 1L << 22;

struct FuzzWorld {
    std::filesystem::path picture;
    headless::HeadlessBackend backend{640, 480, 0};
    HWND window;
};

LRESULT fuzzWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

FuzzWorld& world() {
    static FuzzWorld* made = [] {
        auto* w = new FuzzWorld;
        std::string root =
            (std::filesystem::temp_directory_path() / "vantelle-fuzz-XXXXXX").string();
        if (mkdtemp(root.data()) == nullptr) {
            std::abort();
        }
        std::filesystem::create_directories(std::filesystem::path(root) / "c");
        w->picture = std::filesystem::path(root) / "c" / "fuzz.bmp";
        platform::start(w->backend);
        kernel::configureDrives(root);
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = fuzzWindowProc;
        windowClass.lpszClassName = "FuzzWindow";
        RegisterClass(&windowClass);
        w->window = CreateWindow("FuzzWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, HWND{},
                                 HMENU{}, HINSTANCE{}, nullptr);
        return w;
    }();
    return *made;
}

int liveTotal() {
    return gdi::liveObjects(gdi::ObjectKind::Context) + gdi::liveObjects(gdi::ObjectKind::Bitmap) +
           gdi::liveObjects(gdi::ObjectKind::Palette) + kernel::liveGlobalBlocks() +
           kernel::liveLocalBlocks() + kernel::liveFiles();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzWorld& w = world();
    std::ofstream(w.picture, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Picture picture{};
    if (readBmpHeader(picture, "C:\\FUZZ.BMP") == 0 &&
        long{picture.width} * picture.height > maxFuzzedPixels) {
        return 0;
    }
    int before = liveTotal();
    saver.sequencerBusy = size % 2 != 0;
    loadPicture(w.window, picture, "C:\\FUZZ.BMP", 1, 0);
    releasePicture(picture);
    if (liveTotal() != before) {
        std::abort();
    }
    return 0;
}
