// A fresh platform for the image tests (the headless platform with drive C:
// in a temporary folder) and fresh program modules, windows of a given
// client size, and a bitmap's pixels read back through a surface.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/headless_platform.h"

namespace images_testing {

using testing_support::Bytes;
using testing_support::Rgb;

constexpr std::uint32_t xrgb(Rgb c) {
    return static_cast<std::uint32_t>(c.red) << 16 | static_cast<std::uint32_t>(c.green) << 8 |
           c.blue;
}

// Live objects of every kind the image code takes.
struct LiveCounts {
    int contexts;
    int bitmaps;
    int palettes;
    int globalBlocks;
    int localBlocks;
    int files;
    int resources;
    friend bool operator==(const LiveCounts&, const LiveCounts&) = default;
};
LiveCounts liveCounts();
void PrintTo(const LiveCounts& counts, std::ostream* out);

class ImagesTest : public ::testing::Test {
  protected:
    ImagesTest();
    ~ImagesTest() override;

    // A visible popup window whose client area is width x height.
    HWND makeWindow(int width, int height);
    // Writes the bytes as C:\NAME and returns that DOS path.
    std::string writePicture(const std::string& name, const Bytes& bytes);

    testing_support::HeadlessPlatform platform{1024, 768};
};

// The bitmap's pixels (XRGB, top row first), copied out through a surface.
std::vector<std::uint32_t> bitmapPixels(HBITMAP bitmap, int width, int height);

// The entries of a palette, none for a zero handle.
std::vector<PALETTEENTRY> paletteEntries(HPALETTE palette);

}  // namespace images_testing
