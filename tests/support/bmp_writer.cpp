/*
 * Builds bitmap bytes in memory in the order they are stored. packRows turns a pixel function into
 * padded rows, packedDib puts the header, masks, colours and gap before them, and bmpFile sets the
 * file header in front of that. The fields of a BmpImage are written as given and not checked
 * against each other, so a header may disagree with its pixels.
 */
#include "tests/support/bmp_writer.h"

#include <cstddef>
#include <fstream>

namespace testing_support {

namespace {

constexpr int fileHeaderSize = 14;

// Width and height have 16 bits here, so larger values lose their upper half: 70000 is stored as
// 4464. Masks have no place in this form and are not written.
void putCoreHeader(Bytes& bytes, const BmpImage& image) {
    put32(bytes, 12);
    put16(bytes, static_cast<std::uint32_t>(image.width));
    put16(bytes, static_cast<std::uint32_t>(image.height));
    put16(bytes, 1);
    put16(bytes, static_cast<std::uint32_t>(image.bitCount));
}

void putInfoHeader(Bytes& bytes, const BmpImage& image) {
    put32(bytes, static_cast<std::uint32_t>(image.headerSize));
    put32(bytes, static_cast<std::uint32_t>(image.width));
    // A negative height keeps its bit pattern: -2 becomes 0xFFFFFFFE, which means top-down rows.
    put32(bytes, static_cast<std::uint32_t>(image.height));
    put16(bytes, 1);
    put16(bytes, static_cast<std::uint32_t>(image.bitCount));
    put32(bytes, image.compression);
    put32(bytes, image.compression == 0 ? 0 : static_cast<std::uint32_t>(image.pixels.size()));
    put32(bytes, image.pixelsPerMetre);
    put32(bytes, image.pixelsPerMetre);
    put32(bytes, image.colorsUsed);
    put32(bytes, image.colorsUsed);
    if (image.headerSize > 40) {
        for (std::size_t i = 0; i < 4; ++i) {
            put32(bytes, i < image.masks.size() ? image.masks[i] : 0);
        }
        // The 40 bytes of fields and 16 of masks are written by now; the rest up to headerSize is
        // zero, 52 bytes for 108 and 68 for 124. The sum works out to headerSize because bytes was
        // empty at the start.
        bytes.resize(bytes.size() - 40 - 16 + static_cast<std::size_t>(image.headerSize), 0);
    } else {
        for (std::uint32_t mask : image.masks) {
            put32(bytes, mask);
        }
    }
}

// Rounds the bits up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, giving 3 units or 12
// bytes.
std::size_t storedRowBytes(int width, int bitCount) {
    return (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
}

// Pixels below 8 bits are ORed in, so the row must start at zero and value must fit bitCount, or
// it spills into its neighbour.
void putPixel(std::uint8_t* row, int x, int bitCount, std::uint32_t value) {
    switch (bitCount) {
        case 1:
        case 4: {
            int perByte = 8 / bitCount;
            // The leftmost pixel takes the highest bits: at 4 bits, x = 0 is shifted by 4 and x =
            // 1 by 0.
            int shift = (perByte - 1 - x % perByte) * bitCount;
            row[x / perByte] |= static_cast<std::uint8_t>(value << shift);
            break;
        }
        case 8:
            row[x] = static_cast<std::uint8_t>(value);
            break;
        case 16:
            row[2 * x] = static_cast<std::uint8_t>(value);
            row[2 * x + 1] = static_cast<std::uint8_t>(value >> 8);
            break;
        default: {
            int size = bitCount / 8;
            row[size * x] = static_cast<std::uint8_t>(value);            // blue
            row[size * x + 1] = static_cast<std::uint8_t>(value >> 8);   // green
            row[size * x + 2] = static_cast<std::uint8_t>(value >> 16);  // red
            break;
        }
    }
}

}  // namespace

Bytes packedDib(const BmpImage& image) {
    Bytes bytes;
    if (image.headerSize == 12) {
        putCoreHeader(bytes, image);
    } else {
        putInfoHeader(bytes, image);
    }
    for (const Rgb& color : image.colors) {
        bytes.push_back(color.blue);
        bytes.push_back(color.green);
        bytes.push_back(color.red);
        if (image.headerSize != 12) {
            bytes.push_back(0);
        }
    }
    bytes.resize(bytes.size() + static_cast<std::size_t>(image.gapBeforePixels), 0);
    bytes.insert(bytes.end(), image.pixels.begin(), image.pixels.end());
    return bytes;
}

Bytes bmpFile(const BmpImage& image) {
    Bytes dib = packedDib(image);
    // Counting back from the end takes in masks, colours and gap alike; a 1 by 1 picture of 24
    // bits has its 4 pixel bytes at 14 + 44 - 4 = 54.
    std::size_t pixelsAt = fileHeaderSize + dib.size() - image.pixels.size();
    Bytes bytes;
    bytes.push_back('B');
    bytes.push_back('M');
    put32(bytes, static_cast<std::uint32_t>(fileHeaderSize + dib.size()));
    put32(bytes, 0);
    put32(bytes, static_cast<std::uint32_t>(pixelsAt));
    bytes.insert(bytes.end(), dib.begin(), dib.end());
    return bytes;
}

Bytes packRows(int width, int height, int bitCount, bool topDown,
               const std::function<std::uint32_t(int x, int y)>& value) {
    std::size_t rowBytes = storedRowBytes(width, bitCount);
    // height must not be negative here; topDown chooses the row order instead.
    Bytes bytes(rowBytes * static_cast<std::size_t>(height), 0);
    for (int stored = 0; stored < height; ++stored) {
        int y = topDown ? stored : height - 1 - stored;
        std::uint8_t* row = bytes.data() + rowBytes * static_cast<std::size_t>(stored);
        for (int x = 0; x < width; ++x) {
            putPixel(row, x, bitCount, value(x, y));
        }
    }
    return bytes;
}

Bytes solidBmpFile(int width, int height, std::uint32_t colour) {
    BmpImage image;
    image.width = width;
    image.height = height;
    image.bitCount = 24;
    image.pixels = packRows(width, height, 24, false, [colour](int, int) { return colour; });
    return bmpFile(image);
}

std::vector<Rgb> gradientColors(int count, Rgb from, Rgb to) {
    std::vector<Rgb> colors;
    for (int i = 0; i < count; ++i) {
        // A single colour would divide by zero, so the span is at least 1. Differences are taken
        // as int, so falling channels work: 200 to 100 over 3 entries has 150 in the middle.
        int span = count > 1 ? count - 1 : 1;
        auto mix = [&](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>(a + (b - a) * i / span);
        };
        colors.push_back(
            {mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue)});
    }
    return colors;
}

bool writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

void put16(Bytes& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(Bytes& bytes, std::uint32_t value) {
    put16(bytes, value & 0xFFFF);
    put16(bytes, value >> 16);
}

void patch32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    patch16(bytes, offset, static_cast<std::uint16_t>(value));
    patch16(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

void patch16(Bytes& bytes, std::size_t offset, std::uint16_t value) {
    // at() throws past the end, so a patch cannot lengthen the file.
    bytes.at(offset) = static_cast<std::uint8_t>(value);
    bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace testing_support
