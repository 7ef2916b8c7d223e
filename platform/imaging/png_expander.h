// Reads a PNG held in memory: its header alone, or the whole picture reduced
// to 8 bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/imaging/pixel_images.h"

namespace imaging {

struct PngHeader {
    std::uint32_t width;
    std::uint32_t height;
    std::uint8_t bitDepth;
    std::uint8_t colourType;
};

// The header of a PNG that libpng accepts up to its first image data and
// whose size is inside the limits; nothing otherwise.
std::optional<PngHeader> readPngHeader(const std::uint8_t* data, std::size_t size);

// Any colour type and depth; transparency is composed over black. With a
// width and height, resampled to that size in full colour before it is
// reduced to 256 colours.
std::optional<IndexedImage> expandPng(const std::uint8_t* data, std::size_t size, int width = 0,
                                      int height = 0);

}  // namespace imaging
