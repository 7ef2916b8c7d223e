// Writes Windows bitmap files and packed device-independent bitmaps in any
// of the header forms, for test fixtures, sample pictures and artwork.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace testing_support {

using Bytes = std::vector<std::uint8_t>;

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct BmpImage {
    int width = 1;
    int height = 1;  // negative: the rows are stored top-down
    int bitCount = 8;
    std::uint32_t compression = 0;
    int headerSize = 40;  // 12 (core form), 40, 108 or 124
    std::uint32_t colorsUsed = 0;
    std::vector<Rgb> colors;           // the colour table, written as stored
    std::vector<std::uint32_t> masks;  // bit fields: after a 40-byte header, else inside it
    std::uint32_t pixelsPerMetre = 2834;
    int gapBeforePixels = 0;  // bytes between the colour table and the pixels
    Bytes pixels;             // the pixel data exactly as stored
};

// Header, masks and colour table, then the pixel data.
Bytes packedDib(const BmpImage& image);
// The 14-byte file header (its size and data offset true) and the packed DIB.
Bytes bmpFile(const BmpImage& image);

// Stored rows, padded to 4 bytes, in file order (the bottom row first unless
// topDown). value(x, y) with y counted from the top gives a colour index, or
// 0xRRGGBB for 24 and 32 bits, or the raw 16-bit value for 16 bits.
Bytes packRows(int width, int height, int bitCount, bool topDown,
               const std::function<std::uint32_t(int x, int y)>& value);

// A 24-bit bitmap file of one colour, 0xRRGGBB.
Bytes solidBmpFile(int width, int height, std::uint32_t colour);

// A palette of count entries running smoothly through the colours.
std::vector<Rgb> gradientColors(int count, Rgb from, Rgb to);

// Writes the bytes as a host file; false when that fails.
bool writeBytes(const std::filesystem::path& path, const Bytes& bytes);

// Appends a little-endian field.
void put16(Bytes& bytes, std::uint32_t value);
void put32(Bytes& bytes, std::uint32_t value);

// Overwrites a little-endian field of a file, for malformed fixtures.
void patch32(Bytes& bytes, std::size_t offset, std::uint32_t value);
void patch16(Bytes& bytes, std::size_t offset, std::uint16_t value);

}  // namespace testing_support
