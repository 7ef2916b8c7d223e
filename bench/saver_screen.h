// A 1920 x 1080 headless saver screen with one full-screen popup window, set
// for the saver's fit (a sequencer step, "full screen"), and drive C: in a
// host folder: what the benchmarks of loadPicture load onto.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "backends/headless/headless_backend.h"
#include "platform/win.h"
#include "tests/support/temp_root.h"

class SaverScreen {
  public:
    static constexpr int width = 1920;
    static constexpr int height = 1080;

    // Drive C: in a new temporary folder, removed with the screen.
    SaverScreen();
    // The drive folders of an existing root (its "c" is C:), kept.
    explicit SaverScreen(std::filesystem::path root);
    SaverScreen(const SaverScreen&) = delete;
    SaverScreen& operator=(const SaverScreen&) = delete;

    // Starts the platform afresh on this screen and its drives and returns
    // the new window; other benchmarks start their own platform in between.
    HWND start();

    // Writes C:\<name> unless it is there and returns its DOS path.
    std::string writeFile(const std::string& name, std::string_view bytes);
    std::filesystem::path hostPath(const std::string& name) const;
    const std::filesystem::path& root() const { return root_; }

  private:
    headless::HeadlessBackend backend_{width, height, 0};
    std::unique_ptr<testing_support::TempRoot> ownRoot_;  // none when the root is another's
    std::filesystem::path root_;
};
