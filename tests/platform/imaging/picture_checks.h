// Reading back what the expanders made, for the imaging tests.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>

#include "platform/imaging/pixel_images.h"

namespace imaging {
inline void PrintTo(Rgb colour, std::ostream* out) {
    *out << "rgb(" << int{colour.red} << ", " << int{colour.green} << ", " << int{colour.blue}
         << ")";
}
}  // namespace imaging

namespace picture_checks {

inline imaging::Rgb colourAt(const imaging::IndexedImage& image, int x, int y) {
    return image.palette[image.indices[static_cast<std::size_t>(y) * image.width + x]];
}

inline bool near(imaging::Rgb a, imaging::Rgb b, int tolerance) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

inline const std::uint8_t* bytesOf(const std::string& file) {
    return reinterpret_cast<const std::uint8_t*>(file.data());
}

}  // namespace picture_checks
