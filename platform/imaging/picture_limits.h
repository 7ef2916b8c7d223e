// What a picture may cost before anything is allocated for it.
#pragma once

#include <cstdint>

#include "platform/gdi/bitmap_limits.h"

namespace imaging {

// A picture becomes a bitmap, so it is held to the drawing layer's limits
// before it is decoded (the program keeps sizes in signed 16-bit fields).
constexpr std::uint64_t maxPixels = gdi::maxBitmapPixels;
constexpr std::uint32_t maxSide = gdi::maxBitmapSide;
constexpr std::uint64_t maxWorkingBytes = std::uint64_t{1} << 30;

// True when a width x height picture, decoded at bytesPerPixel with
// extraBytes already held (the file), stays inside the limits: the decoded
// samples, the index plane and the packed result all live at once.
inline bool pictureAllowed(std::uint64_t width, std::uint64_t height, unsigned bytesPerPixel,
                           std::uint64_t extraBytes) {
    if (width == 0 || height == 0 || width > maxSide || height > maxSide) {
        return false;
    }
    const std::uint64_t pixels = width * height;
    if (pixels > maxPixels) {
        return false;
    }
    const std::uint64_t packedRows = (width + 3) / 4 * 4 * height;
    return extraBytes + pixels * bytesPerPixel + pixels + packedRows <= maxWorkingBytes;
}

}  // namespace imaging
