// A headless screen with one full-screen popup window for the slideshow's
// tests, drives in a temporary folder, a record of the sound requests,
// pictures made in code whose every 8 x 8 block has its own colour, and the
// window's pixels read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "images/picture.h"
#include "platform/win.h"
#include "tests/support/temp_root.h"

namespace slideshow_testing {

// The colour of the block whose corner is (column, row): blue counts block
// columns from 1, green block rows from 1, red is fixed, so no block is black.
constexpr std::uint32_t blockColour(int column, int row) {
    return 0x800000u | static_cast<std::uint32_t>((row / 8 + 1) & 0xFF) << 8 |
           static_cast<std::uint32_t>((column / 8 + 1) & 0xFF);
}

// A 24-bit Windows bitmap file of blockColour blocks.
std::string blockBitmapFile(int width, int height);

class RecordingBackend : public headless::HeadlessBackend {
  public:
    using HeadlessBackend::HeadlessBackend;
    void soundRequested(const platform::SoundRequest& request) override {
        requests.push_back(request);
    }
    std::vector<platform::SoundRequest> requests;
};

class SlideshowScreen {
  public:
    // startTime: local wall-clock time at virtual time 0.
    SlideshowScreen(int width, int height, std::time_t startTime = 0);
    ~SlideshowScreen();
    SlideshowScreen(const SlideshowScreen&) = delete;
    SlideshowScreen& operator=(const SlideshowScreen&) = delete;

    HWND window() const { return window_; }
    RecordingBackend& backend() { return backend_; }
    const testing_support::TempRoot& root() const { return root_; }

    // The window's client pixels, XRGB, row-major.
    std::vector<std::uint32_t> pixels() const;
    std::uint32_t pixel(int x, int y) const;
    // Pixels of a rectangle of the client area, row-major; 0 outside the screen.
    std::vector<std::uint32_t> region(int left, int top, int width, int height) const;

    // A picture of the given size at (x, y) whose blocks have blockColour,
    // with a palette of its own.
    Picture blockPicture(int width, int height, int x, int y) const;

  private:
    testing_support::TempRoot root_;
    RecordingBackend backend_;
    HWND window_;
};

}  // namespace slideshow_testing
