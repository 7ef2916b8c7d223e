// The packed 8-bit device-independent bitmap both libraries hand back: a
// 40-byte info header, 256 colour-table entries (blue, green, red, 0) and the
// rows bottom-up, each padded to a multiple of 4 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/imaging/pixel_images.h"

namespace imaging {

constexpr std::size_t dibHeaderSize = 40;
constexpr std::size_t dibColourTableSize = 256 * 4;

std::size_t packedDibRowBytes(int width);
std::size_t packedDibSize(int width, int height);

// Writes the bitmap into `out`, which holds packedDibSize() bytes.
void writePackedDib(const IndexedImage& image, std::uint8_t* out);

}  // namespace imaging
