// Expands a JPEG held in memory to an upright 8-bit picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/imaging/pixel_images.h"

namespace imaging {

// A picture's size as shown (upright). As the size wanted of a decode, zero
// sides ask for the full size.
struct ShownSize {
    int width = 0;
    int height = 0;
};

// Colour, greyscale and CMYK (plain or Adobe-inverted) JPEGs. Anything libjpeg
// cannot read without a complaint, and any picture over the limits, gives
// nothing. A preview is decoded at a reduced scale and reduced in one fast
// pass; otherwise the picture is decoded at the smallest of libjpeg's scales
// that still covers `cover`.
std::optional<IndexedImage> expandJpeg(const std::uint8_t* data, std::size_t size, bool forPreview,
                                       ShownSize cover = {});

// The picture's size as shown (upright), from its headers alone.
std::optional<ShownSize> jpegShownSize(const std::uint8_t* data, std::size_t size);

// The smallest of libjpeg's scales, in eighths, at which the picture's longer
// side still has at least 256 pixels (8 when even the full size is shorter).
int previewScaleEighths(int width, int height);

// The smallest of libjpeg's scales, in eighths, at which a width x height
// picture is still coverWidth x coverHeight or larger; 8 when no smaller one
// is, or when a cover side is not positive.
int coverScaleEighths(int width, int height, int coverWidth, int coverHeight);

}  // namespace imaging
