// The program's own artwork, drawn in code: the logo (bitmap 102), the icon
// (icon 100) and the built-in chime (the "Sound" wave).
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/bmp_writer.h"

namespace artwork {

using testing_support::Bytes;
using testing_support::Rgb;

constexpr int logoWidth = 359;
constexpr int logoHeight = 105;
constexpr int logoColorCount = 126;

// The logo as colour indices, rows from the top, and its colour table:
// "Vantelle" in a colour gradient on black (index 0).
struct IndexedImage {
    int width;
    int height;
    std::vector<std::uint8_t> indices;  // width * height, top row first
    std::vector<Rgb> colors;
};
IndexedImage drawLogo();

// 8-bit run-length encoding of an image, bottom row first, ending with the
// end-of-bitmap mark: encoded runs for repeats, absolute runs otherwise.
Bytes encodeRle8(const IndexedImage& image);

// Packed DIB of the logo: 8 bits, run-length encoded, 126 colours.
Bytes logoBitmap();
// Icon image: a 32 x 32, 4-bit packed DIB of doubled height, the colour
// rows followed by an all-opaque 1-bit mask.
Bytes programIcon();
// RIFF WAVE, PCM 22050 Hz, 8 bits, mono, 8820 data bytes: a soft chime.
Bytes chimeSound();

}  // namespace artwork
