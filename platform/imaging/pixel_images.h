// The in-memory images the two libraries pass between decoding, colour
// reduction and packing: rows top-down, no padding.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace imaging {

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    friend bool operator==(Rgb, Rgb) = default;
};

// Three bytes a pixel (red, green, blue), or one when `grey`. The samples
// are left unset when allocated, so that a file which claims a large picture
// and then fails costs only the rows it really decoded.
struct DecodedImage {
    int width = 0;
    int height = 0;
    bool grey = false;
    std::unique_ptr<std::uint8_t[]> samples;

    std::size_t sampleCount() const {
        return static_cast<std::size_t>(width) * height * (grey ? 1 : 3);
    }
    void allocate() { samples = std::make_unique_for_overwrite<std::uint8_t[]>(sampleCount()); }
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
