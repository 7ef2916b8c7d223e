// The camera's orientation tag, and turning a picture so that it shows upright.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/imaging/pixel_images.h"

namespace imaging {

// The orientation (1 to 8) recorded in the body of an APP1 marker (from
// "Exif\0\0" on); 1 when there is none or the data are malformed.
int exifOrientation(const std::uint8_t* data, std::size_t size);

// Mirrors and turns the picture as orientation `orientation` asks; 5 to 8
// swap its width and height. Other values leave it as it is.
void applyOrientation(IndexedImage& image, int orientation);

}  // namespace imaging
