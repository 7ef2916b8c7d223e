// Screenshots of a 32-bit XRGB screen: PNG, or binary PPM when the file name
// ends in ".ppm".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace headless {

// Writes width x height pixels (0x00RRGGBB, rows top to bottom). On failure
// error names the file and the reason, in one line.
bool writeScreenshot(const std::string& file, const std::uint32_t* pixels, int width, int height,
                     std::string& error);

// Reads a screenshot written by writeScreenshot back into XRGB pixels.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    // 0 outside it, so a shot that failed to load fails a test, not the run.
    std::uint32_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return 0;
        }
        return pixels[static_cast<std::size_t>(y) * width + x];
    }
};
bool readScreenshot(const std::string& file, Screenshot& out, std::string& error);

}  // namespace headless
