// The in-memory images the two libraries pass between decoding, colour
// reduction and packing: rows top-down, no padding.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace imaging {

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    friend bool operator==(Rgb, Rgb) = default;
};

// Three bytes a pixel (red, green, blue), or one when `grey`.
struct DecodedImage {
    int width = 0;
    int height = 0;
    bool grey = false;
    std::vector<std::uint8_t> samples;
};

// One palette index a pixel; entries past `colours` are black.
struct IndexedImage {
    int width = 0;
    int height = 0;
    int colours = 0;
    std::array<Rgb, 256> palette{};
    std::vector<std::uint8_t> indices;
};

}  // namespace imaging
