// The largest bitmap the drawing layer makes, which the imaging libraries
// also hold their pictures to, so that nothing is decoded that could not be
// shown.
#pragma once

namespace gdi {

// Coordinates are 16-bit.
constexpr int maxBitmapSide = 32767;
// Larger bitmaps are refused rather than risking the host's memory: 64
// megapixels, four times a big photo.
constexpr long long maxBitmapPixels = 64LL * 1024 * 1024;

}  // namespace gdi
