// Reading back what the expanders made, for the imaging tests.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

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

// Little-endian fields of a packed DIB or a palette the libraries wrote.
inline std::uint32_t dwordAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

inline std::uint16_t wordAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

inline const std::uint8_t* bytesOf(const std::string& file) {
    return reinterpret_cast<const std::uint8_t*>(file.data());
}

}  // namespace picture_checks
