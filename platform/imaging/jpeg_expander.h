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
// nothing. A picture wanted at a size (`cover`, as shown) is decoded at the
// smallest of libjpeg's scales that still covers it, resampled to exactly
// that size in full colour and only then reduced to 256 colours; without
// one, a preview is decoded at a reduced scale and reduced in one fast pass,
// any other picture at its full size.
std::optional<IndexedImage> expandJpeg(const std::uint8_t* data, std::size_t size, bool forPreview,
                                       ShownSize cover = {});

// The picture's size as shown (upright), from its headers alone.
std::optional<ShownSize> jpegShownSize(const std::uint8_t* data, std::size_t size);

// The smallest of libjpeg's scales, in eighths, at which the picture's longer
// side still has at least 256 pixels (8 when even the full size is shorter).
int previewScaleEighths(int width, int height);

// The smallest of libjpeg's scales 1/8, 2/8, 4/8 and 6/8 at which a width x
// height picture is still coverWidth x coverHeight or larger, in eighths; 8
// when none is, or when a cover side is not positive.
int coverScaleEighths(int width, int height, int coverWidth, int coverHeight);

}  // namespace imaging
