#include "bench/saver_screen.h"

#include <cstdlib>
#include <fstream>

#include "engine/saver_state.h"
#include "platform/kernel/drive_view.h"
#include "platform/platform.h"
#include "settings/settings_store.h"

namespace {

std::filesystem::path madeTemporaryRoot() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vantelle-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    std::filesystem::create_directories(std::filesystem::path(pattern) / "c");
    return pattern;
}

LRESULT benchWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

SaverScreen::SaverScreen() : root_(madeTemporaryRoot()), ownsRoot_(true) {}

SaverScreen::SaverScreen(std::filesystem::path root) : root_(std::move(root)), ownsRoot_(false) {}

SaverScreen::~SaverScreen() {
    if (ownsRoot_) {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
}

HWND SaverScreen::start() {
    platform::start(backend_);
    kernel::configureDrives(root_.string());
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = benchWindowProc;
    windowClass.lpszClassName = "BenchWindow";
    RegisterClass(&windowClass);
    saver.reset();
    settings.reset();
    saver.sequencerBusy = 1;
    settings.fullScreen = 1;
    return CreateWindow("BenchWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, HWND{},
                        HMENU{}, HINSTANCE{}, nullptr);
}

std::string SaverScreen::writeFile(const std::string& name, std::string_view bytes) {
    const std::filesystem::path host = hostPath(name);
    if (!std::filesystem::exists(host)) {
        std::ofstream(host, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    return "C:\\" + name;
}

std::filesystem::path SaverScreen::hostPath(const std::string& name) const {
    return root_ / "c" / name;
}
