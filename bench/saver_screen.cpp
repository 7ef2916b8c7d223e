/*
 * Sets up the screen that pictures are loaded onto: start brings up the platform and drives,
 * resets the shared saver and settings state and opens the window, while writeFile and hostPath
 * map names on C: to the host's "c" folder.
 */
#include "bench/saver_screen.h"

#include <fstream>

#include "engine/saver_state.h"
#include "platform/kernel/drive_view.h"
#include "platform/platform.h"
#include "settings/settings_store.h"
#include "tests/support/plain_window.h"

// ownRoot_ is declared before root_, so its path exists when root_ copies it.
SaverScreen::SaverScreen()
    : ownRoot_(std::make_unique<testing_support::TempRoot>()), root_(ownRoot_->path()) {}

SaverScreen::SaverScreen(std::filesystem::path root) : root_(std::move(root)) {}

HWND SaverScreen::start() {
    platform::start(backend_);
    kernel::configureDrives(root_.string());
    saver.reset();
    settings.reset();
    // Both flags follow the resets, so they hold whatever those leave.
    saver.sequencerBusy = 1;
    settings.fullScreen = 1;
    return testing_support::createPlainWindow(width, height);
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
