// A fresh drawing layer per test, and small bitmaps shown as text so that a
// pixel mismatch prints the actual and the expected picture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "backends/headless/screenshot.h"
#include "platform/faults.h"
#include "platform/gdi/gdi_state.h"
#include "platform/gdi/objects.h"
#include "platform/win.h"
#include "tests/platform/gdi/memory_bitmap.h"

class GdiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gdi::reset();
        platform::clearFaults();
    }
    void TearDown() override { platform::clearFaults(); }
};

inline std::vector<std::uint32_t>& pixelsOf(HBITMAP bitmap) {
    return gdi::find<gdi::BitmapObject>(bitmap.value())->pixels;
}

inline int widthOf(HBITMAP bitmap) {
    return gdi::find<gdi::BitmapObject>(bitmap.value())->width;
}

// Pixels as rows of characters, one per pixel, through a legend of colours
// (XRGB); a colour missing from the legend shows as '?'.
inline std::string art(const std::vector<std::uint32_t>& pixels, int width,
                       const std::map<std::uint32_t, char>& legend) {
    std::string text;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        auto found = legend.find(pixels[i]);
        text += found == legend.end() ? '?' : found->second;
        if ((i + 1) % width == 0) {
            text += '\n';
        }
    }
    return text;
}

inline std::string art(HBITMAP bitmap, const std::map<std::uint32_t, char>& legend) {
    return art(pixelsOf(bitmap), widthOf(bitmap), legend);
}

// Rows joined with newlines, for expected pictures.
inline std::string rows(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

// Fails when two bitmaps differ, writing both as PNG files to look at.
inline void expectSamePixels(HBITMAP actual, HBITMAP expected, const std::string& name) {
    if (pixelsOf(actual) == pixelsOf(expected)) {
        return;
    }
    std::string stem = ::testing::TempDir() + name;
    std::string error;
    const auto* bitmap = gdi::find<gdi::BitmapObject>(actual.value());
    const auto* wanted = gdi::find<gdi::BitmapObject>(expected.value());
    headless::writeScreenshot(stem + "_actual.png", bitmap->pixels.data(), bitmap->width,
                              bitmap->height, error);
    headless::writeScreenshot(stem + "_expected.png", wanted->pixels.data(), wanted->width,
                              wanted->height, error);
    ADD_FAILURE() << name << ": the pixels differ; see " << stem << "_actual.png and " << stem
                  << "_expected.png";
}
