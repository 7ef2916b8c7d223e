// Expands a JPEG held in memory to an upright 8-bit picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/imaging/pixel_images.h"

namespace imaging {

// Colour, greyscale and CMYK (plain or Adobe-inverted) JPEGs. Anything libjpeg
// cannot read without a complaint, and any picture over the limits, gives
// nothing. A preview is decoded at a reduced scale and reduced in one fast
// pass.
std::optional<IndexedImage> expandJpeg(const std::uint8_t* data, std::size_t size, bool forPreview);

// The smallest of libjpeg's scales, in eighths, at which the picture's longer
// side still has at least 256 pixels (8 when even the full size is shorter).
int previewScaleEighths(int width, int height);

}  // namespace imaging
